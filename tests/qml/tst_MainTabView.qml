import QtQuick 2.1
import QtQuick.Dialogs 1.2
import QtTest 1.0
import Project 1.0
import "qrc:/qml/qml/Kelvora/TabView"
import "qrc:/qml/qml/Kelvora/TabView/TabSync.js" as TabSync
import "TestHelpers.js" as Helpers

Item {
    id: top
    width: 1000
    height: 500

    Component {
        id: tabViewComponent
        MainTabView {
            width: 1000
            height: 500
        }
    }

    // A place outside the tab bar that takes the focus, as the main view does.
    MouseArea {
        id: elsewhere
        y: 480
        width: 100
        height: 20
        onPressed: elsewhere.forceActiveFocus()
    }

    TestCase {
        name: "MainTabView"
        when: windowShown

        function init() {
            ProjectModel.clearTimelines();
            wait(0);
        }

        function cleanup() {
            ProjectModel.resetProject();
        }

        function create() {
            var view = createTemporaryObject(tabViewComponent, top, {});
            verify(view !== null);
            waitForRendering(view);
            return view;
        }

        function named(root, name) {
            return Helpers.findFirst(root, function(item) { return item.objectName === name; });
        }

        function tab(view, index) {
            var found = named(view, "Tab" + index);
            verify(found !== null, "no tab " + index);
            return found;
        }

        function title(view, index) {
            return named(tab(view, index), "TabTitle");
        }

        function titles(view) {
            var list = [];
            for (var i = 0; i < view.count; ++i)
                list.push(title(view, i).text);
            return list;
        }

        function timelineNames() {
            var names = [];
            for (var i = 0; i < ProjectModel.timelines.length; ++i)
                names.push(ProjectModel.timelines[i].name);
            return names;
        }

        // The models the timeline tabs show, in tab order.
        function tabModels(view) {
            var models = [];
            for (var i = 1; i < view.count; ++i)
                models.push(view.getTab(i).timeline);
            return models;
        }

        function compareTabsWithProject(view) {
            var models = tabModels(view);
            compare(models.length, ProjectModel.timelines.length);
            for (var i = 0; i < models.length; ++i)
                verify(models[i] === ProjectModel.timelines[i], "tab " + (i + 1) + " is out of order");
        }

        function doubleClick(item) {
            mouseClick(item);
            mouseClick(item);
        }

        function typeText(text) {
            for (var i = 0; i < text.length; ++i)
                keyClick(text[i]);
        }

        function test_freshStart() {
            var view = create();
            compare(view.count, 2);
            compare(titles(view), ["Scene", "Timeline 1"]);
            compare(view.currentIndex, 1);
            verify(view.selectedTimeline === ProjectModel.timelines[0]);
            verify(Qt.colorEqual(title(view, 0).color, "#008CDF"));
            verify(Qt.colorEqual(title(view, 1).color, "black"));
            verify(!named(tab(view, 0), "TabCloseMark").visible);
            verify(named(tab(view, 1), "TabCloseMark").visible);
        }

        // Three timelines before the view: only the one shown gets its view at first.
        function test_viewsBuiltWhenFirstShown() {
            for (var n = 0; n < 3; ++n)
                ProjectModel.addTimeline();
            var view = createTemporaryObject(tabViewComponent, top, { addFirstTimeline: false });
            tryCompare(view, "count", 4);
            compare(view.currentIndex, 3);
            verify(view.getTab(3).item !== null);
            verify(view.getTab(3).item.model === ProjectModel.timelines[2]);
            compare([view.getTab(1).item, view.getTab(2).item], [null, null]);
            compareTabsWithProject(view);
            verify(view.selectedTimeline === ProjectModel.timelines[2]);

            // The model of a tab never shown is edited and undone as any other.
            ProjectModel.timelines[0].name = "Crypt";
            compare(title(view, 1).text, "Crypt");
            ProjectModel.undo();
            compare(ProjectModel.timelines[0].name, "Timeline 1");
            compare(title(view, 1).text, "Timeline 1");
            compare(view.getTab(1).item, null);

            view.currentIndex = 1;
            verify(view.getTab(1).item !== null, "built when chosen");
            verify(view.getTab(1).item.model === ProjectModel.timelines[0]);
            verify(view.selectedTimeline === ProjectModel.timelines[0]);
            compare(view.getTab(2).item, null);
            var built = view.getTab(1).item;
            view.currentIndex = 3;
            verify(view.getTab(1).item === built, "kept once built");
        }

        function test_addUpToSixteen() {
            var view = create();
            var button = named(view, "AddTimelineButton");
            for (var n = 2; n <= 16; ++n) {
                verify(button.visible, "hidden at " + (n - 1));
                mouseClick(button);
                compare(ProjectModel.timelines.length, n);
                compare(view.count, n + 1);
                compare(view.currentIndex, n, "the new tab is current");
                verify(view.selectedTimeline === ProjectModel.timelines[n - 1]);
            }
            verify(!button.visible);
            compareTabsWithProject(view);
        }

        function test_addButtonFollowsLastTab() {
            var view = create();
            var button = named(view, "AddTimelineButton");
            var last = tab(view, 1);
            var lastRight = last.mapToItem(view, last.width, 0).x;
            verify(Math.abs(button.mapToItem(view, 0, 0).x - lastRight) <= 2);
            mouseClick(button);
            last = tab(view, 2);
            lastRight = last.mapToItem(view, last.width, 0).x;
            verify(Math.abs(button.mapToItem(view, 0, 0).x - lastRight) <= 2);
        }

        // Deleting asks nothing, as for a track: Undo brings the timeline back.
        function test_removalNeedsNoAnswerAndUndoes() {
            var view = create();
            mouseClick(named(view, "AddTimelineButton"));
            var first = ProjectModel.timelines[0];
            ProjectModel.timelines[1].name = "Second";
            mouseClick(named(tab(view, 2), "TabCloseMark"));
            compare(ProjectModel.timelines.length, 1);
            compare(view.count, 2);
            verify(ProjectModel.timelines[0] === first);
            compareTabsWithProject(view);
            ProjectModel.undo();
            compare(timelineNames(), ["Timeline 1", "Second"]);
            compareTabsWithProject(view);
        }

        function test_closeMarkEmitsTimelineIndex() {
            var view = create();
            mouseClick(named(view, "AddTimelineButton"));
            var spy = createTemporaryQmlObject("import QtTest 1.0; SignalSpy {}", top);
            spy.target = view;
            spy.signalName = "removeTimeline";
            mouseClick(named(tab(view, 1), "TabCloseMark"));
            compare(spy.count, 1);
            compare(spy.signalArguments[0][0], 0);
            compare(timelineNames(), ["Timeline 2"]);
        }

        function test_clickSelectsAfterAMoment() {
            var view = create();
            compare(view.currentIndex, 1);
            mouseClick(named(tab(view, 0), "TabClickArea"));
            compare(view.currentIndex, 1, "a click waits for a possible second one");
            tryCompare(view, "currentIndex", 0, 1000);
            compare(view.selectedTimeline, null);
        }

        function test_rename_data() {
            return [
                { tag: "Return", byReturn: true },
                { tag: "click elsewhere", byReturn: false },
                { tag: "click on the ruler", onView: "TimeSlider", y: 5 },
                { tag: "click on the labels column", onView: "LabelsView", y: 100 },
                { tag: "click on another tab", onTab: 0 }
            ];
        }

        function test_rename(data) {
            var view = create();
            mouseClick(named(view, "AddTimelineButton"));
            compare(view.currentIndex, 2);
            var field = title(view, 1);
            verify(field.readOnly);
            doubleClick(named(tab(view, 1), "TabClickArea"));
            verify(!field.readOnly);
            verify(field.activeFocus);
            compare(field.selectedText, "Timeline 1");
            typeText("Crypt");
            compare(ProjectModel.timelines[0].name, "Timeline 1", "stored only at the end");
            if (data.byReturn)
                keyClick(Qt.Key_Return);
            else if (data.onView)
                mouseClick(named(view.getTab(2).item, data.onView), 150, data.y);
            else if (data.onTab !== undefined)
                mouseClick(named(tab(view, data.onTab), "TabClickArea"));
            else
                mousePress(elsewhere);
            compare(ProjectModel.timelines[0].name, "Crypt");
            compare(field.text, "Crypt");
            verify(field.readOnly);
            verify(!field.activeFocus);
            wait(300);
            compare(view.currentIndex, data.onTab !== undefined ? data.onTab : 2,
                    "a double click does not change the current tab");
            compare(ProjectModel.timelines[1].name, "Timeline 2");
        }

        function test_renameEscapeKeepsTheName() {
            var view = create();
            var field = title(view, 1);
            doubleClick(named(tab(view, 1), "TabClickArea"));
            typeText("Yard");
            keyClick(Qt.Key_Escape);
            compare(ProjectModel.timelines[0].name, "Timeline 1");
            compare(field.text, "Timeline 1");
            verify(field.readOnly);
        }

        function test_sceneTabCannotBeRenamed() {
            var view = create();
            var field = title(view, 0);
            doubleClick(named(tab(view, 0), "TabClickArea"));
            verify(field.readOnly);
            verify(!field.activeFocus);
            typeText("Foyer");
            compare(field.text, "Scene");
            wait(300);
            compare(view.currentIndex, 1);
        }

        function test_tabsFollowTheProject_data() {
            return [
                { tag: "remove the first", steps: ["add", "add", "remove 0"] },
                { tag: "remove the middle, add again", steps: ["add", "add", "remove 1", "add"] },
                { tag: "remove all", steps: ["add", "remove 1", "remove 0"] },
                { tag: "clear and add", steps: ["add", "clear", "add", "add"] },
                { tag: "load reordered", steps: ["add", "load"] }
            ];
        }

        function test_tabsFollowTheProject(data) {
            var view = create();
            for (var i = 0; i < data.steps.length; ++i) {
                var step = data.steps[i];
                if (step === "add") {
                    ProjectModel.addTimeline();
                } else if (step === "clear") {
                    ProjectModel.clearTimelines();
                } else if (step === "load") {
                    ProjectModel.filename = TestSupport.writeFile("order.zpr",
                        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project><Timelines>"
                        + "<Timeline Name=\"Yard\"/><Timeline Name=\"Crypt\"/>"
                        + "<Timeline Name=\"Hall\"/></Timelines></Project>");
                    ProjectModel.loadProject();
                    compare(timelineNames(), ["Yard", "Crypt", "Hall"]);
                } else {
                    ProjectModel.removeTimeline(Number(step.split(" ")[1]));
                }
                compareTabsWithProject(view);
            }
            var expected = ["Scene"].concat(timelineNames());
            compare(titles(view), expected);
            verify(view.currentIndex >= 0 && view.currentIndex < view.count);
        }

        function test_scrollButtons() {
            var view = create();
            view.width = 500;
            verify(view.allTabsVisible, "two tabs fit");
            verify(!named(view, "ScrollTabsLeftButton").visible);
            for (var n = 0; n < 4; ++n)
                ProjectModel.addTimeline();
            verify(!view.allTabsVisible);
            var left = named(view, "ScrollTabsLeftButton");
            var right = named(view, "ScrollTabsRightButton");
            verify(left.visible && right.visible);
            var row = view._tabRow;
            view.currentIndex = 0;
            view.tabX = 0;
            row.contentX = 0;
            // The right arrow brings the later tabs, the left one the earlier ones.
            mouseClick(right);
            compare(view.tabX, 157);
            tryCompare(row, "contentX", 157, 1000);
            mouseClick(left);
            compare(view.tabX, 0);
            tryCompare(row, "contentX", 0, 1000);
            mouseClick(left);
            compare(view.tabX, 0, "never before the first tab");
            for (var k = 0; k < 8; ++k) {
                mouseClick(right);
                tryCompare(row, "contentX", view.tabX, 1000);
            }
            compare(row.contentX, view.tabsWidth - row.width);
            verify(view.tabX <= view.tabsWidth - row.width, "never past the last tab");
        }

        function test_addComment_data() {
            return [
                { tag: "timeline tab", tabIndex: 1 },
                { tag: "scene tab", tabIndex: 0 }
            ];
        }

        function test_addComment(data) {
            var view = create();
            view.currentIndex = data.tabIndex;
            var holder = data.tabIndex === 0 ? ProjectModel : ProjectModel.timelines[0];
            var other = data.tabIndex === 0 ? ProjectModel.timelines[0] : ProjectModel;
            var before = holder.comments.length;
            var otherBefore = other.comments.length;
            view.addComment();
            compare(holder.comments.length, before + 1);
            compare(other.comments.length, otherBefore);
            var shown = view.getTab(data.tabIndex).item;
            compare(shown.comments.length, holder.comments.length);
            holder.removeComment(holder.comments[holder.comments.length - 1]);
        }

        function test_playMarksTheTab() {
            var view = create();
            var mark = named(tab(view, 1), "TabPlayingMark");
            compare(mark.opacity, 0);
            view.play();
            tryCompare(PlaybackMgr, "state", Playback.PLAYING, 3000);
            tryCompare(mark, "opacity", 1, 1000);
            compare(named(tab(view, 0), "TabPlayingMark").opacity, 0);
            PlaybackMgr.stop();
            tryCompare(mark, "opacity", 0, 1000);
        }

        // The synchronisation on its own, against a list standing in for the tab view.
        function test_synchronise_data() {
            return [
                { tag: "empty to three", tabs: [], timelines: ["a", "b", "c"], lastAdded: 2 },
                { tag: "nothing to do", tabs: ["a", "b"], timelines: ["a", "b"], lastAdded: -1 },
                { tag: "reversed", tabs: ["a", "b", "c"], timelines: ["c", "b", "a"], lastAdded: -1 },
                { tag: "one gone", tabs: ["a", "b", "c"], timelines: ["a", "c"], lastAdded: -1 },
                { tag: "replaced", tabs: ["a", "b"], timelines: ["x", "y"], lastAdded: 1 },
                { tag: "new in the middle", tabs: ["a", "c"], timelines: ["a", "b", "c"], lastAdded: 1 },
                { tag: "all gone", tabs: ["a", "b"], timelines: [], lastAdded: -1 }
            ];
        }

        function test_synchronise(data) {
            var objects = {};
            function object(name) {
                if (!objects[name])
                    objects[name] = { name: name };
                return objects[name];
            }
            var list = [{ name: "scene" }].concat(data.tabs.map(object));
            var created = 0;
            var fake = {
                count: function() { return list.length; },
                modelAt: function(i) { return list[i]; },
                remove: function(i) { list.splice(i, 1); },
                move: function(from, to) { list.splice(to, 0, list.splice(from, 1)[0]); },
                create: function(i, timeline) { list.splice(i, 0, timeline); ++created; return true; }
            };
            var timelines = data.timelines.map(object);
            compare(TabSync.synchronise(fake, timelines), data.lastAdded);
            compare(list.slice(1).map(function(o) { return o.name; }), data.timelines);
            compare(list[0].name, "scene");
            for (var i = 0; i < timelines.length; ++i)
                compare(TabSync.findTab(fake, timelines[i]), i + 1);
            compare(TabSync.findTab(fake, { name: "stranger" }), -1);
        }
    }
}

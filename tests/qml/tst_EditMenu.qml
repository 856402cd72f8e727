import QtQuick 2.5
import QtTest 1.1
import Project 1.0
import Controller 1.0
import "DialogFixture.js" as Fixture
import "TestHelpers.js" as Helpers

// Undo and redo in the real main window: the Edit menu's entries and their enabling, the
// shortcuts, and gestures of the tracks and the ruler undone one at a time.
Item {
    id: root

    width: 1600
    height: 1000

    property var window: null

    Component {
        id: textFieldComponent
        TextInput {
            width: 100
            height: 20
            text: "typed"
        }
    }

    TestCase {
        id: testCase
        name: "EditMenu"
        when: windowShown

        property var timeline: null

        function initTestCase() {
            TestSupport.restoreControllers();
            ProjectModel.clearTimelines();
            var component = Qt.createComponent("qrc:/qml/qml/Kelvora/main.qml");
            compare(component.status, Component.Ready, component.errorString());
            root.window = component.createObject(root, { width: root.width, height: root.height });
            verify(root.window !== null);
            // The first timeline of a fresh start is no step to undo.
            compare(ProjectModel.timelines.length, 1);
            verify(!ProjectModel.canUndo);
        }

        function init() {
            TestSupport.restoreControllers();
            ProjectModel.resetProject();
            wait(0);
            timeline = ProjectModel.timelines[0];
            root.window.forceActiveFocus();
        }

        function cleanup() {
            ProjectModel.state = ProjectModel.READY;
            ProjectModel.resetProject();
            wait(0);
        }

        function cleanupTestCase() {
            root.window.destroy();
            TestSupport.restoreControllers();
            ProjectModel.resetProject();
        }

        function item(name) {
            var found = findChild(root.window, name);
            verify(found !== null, "no item " + name);
            return found;
        }

        function view() {
            var tabs = item("TabView");
            return tabs.getTab(tabs.currentIndex).item;
        }

        function addTrack(connector) {
            timeline.addOutput(connector);
            var output = timeline.outputs[timeline.outputs.length - 1];
            output.isNew = false;
            var tracks = view().tracks.filter(function(t) { return t.model === output; });
            compare(tracks.length, 1);
            waitForRendering(tracks[0]);
            return tracks[0];
        }

        function cellX(cell) {
            var width = Math.floor(view().timeScale * 50);
            return cell * width + width / 2;
        }

        function values(output, from, count) {
            var list = [];
            for (var i = from; i < from + count; ++i)
                list.push(output.getValue(i));
            return list;
        }

        function repeated(value, count) {
            var list = [];
            for (var i = 0; i < count; ++i)
                list.push(value);
            return list;
        }

        function editEntry(index) {
            var menu = item("EditMenu");
            if (!menu.menu.visible)
                mouseClick(menu);
            verify(menu.menu.visible);
            var entries = [];
            var collect = function(node) {
                for (var i = 0; i < node.children.length; ++i) {
                    var child = node.children[i];
                    if (child.itemIndex !== undefined && child.itemClicked !== undefined)
                        entries.push(child);
                    collect(child);
                }
            };
            collect(menu.menu);
            var found = entries.filter(function(e) { return e.itemIndex === index; });
            compare(found.length, 1);
            return found[0];
        }

        function closeEditMenu() {
            var menu = item("EditMenu");
            if (menu.menu.visible)
                mouseClick(menu);
            verify(!menu.menu.visible);
        }

        // Paints cells 1 to 4 of the track with one drag.
        function paint(track) {
            var content = track.content;
            mousePress(content, cellX(1), 20);
            for (var cell = 1; cell <= 4; ++cell)
                mouseMove(content, cellX(cell), 20, -1, Qt.LeftButton);
            mouseRelease(content, cellX(4), 20);
        }

        function test_menuSitsBetweenFileAndHelp() {
            var file = item("FileMenu");
            var edit = item("EditMenu");
            var help = item("HelpMenu");
            compare(edit.text, "Edit");
            verify(file.x < edit.x);
            verify(edit.x < help.x);
            // Opening one closes the others.
            mouseClick(file);
            mouseClick(edit);
            verify(edit.menu.visible);
            verify(!file.menu.visible);
            mouseClick(help);
            verify(!edit.menu.visible);
            mouseClick(help);
        }

        function test_entriesNameTheStepAndFollowTheHistory() {
            var undo = editEntry(1);
            var redo = editEntry(2);
            compare(undo.text, "Undo");
            compare(redo.text, "Redo");
            verify(!undo.enabled);
            verify(!redo.enabled);
            closeEditMenu();

            timeline.name = "Intro";
            undo = editEntry(1);
            compare(undo.text, "Undo Rename Timeline");
            verify(undo.enabled);
            verify(!editEntry(2).enabled);
            mouseClick(undo);
            verify(!item("EditMenu").menu.visible);
            compare(timeline.name, "Timeline 1");

            redo = editEntry(2);
            compare(redo.text, "Redo Rename Timeline");
            verify(redo.enabled);
            verify(!editEntry(1).enabled);
            compare(editEntry(1).text, "Undo");
            mouseClick(redo);
            compare(timeline.name, "Intro");
        }

        function test_aDragPaintIsOneStep() {
            var track = addTrack(Fixture.RELAY_1);
            var output = track.model;
            paint(track);
            var painted = values(output, 0, 60);
            verify(painted.indexOf(1) >= 0);
            compare(ProjectModel.undoText, "Paint");

            keyClick(Qt.Key_Z, Qt.ControlModifier);
            compare(values(output, 0, 60), repeated(0, 60));
            // Undone in one: the step before it added the track.
            compare(ProjectModel.undoText, "Add Output");
            keyClick(Qt.Key_Y, Qt.ControlModifier);
            compare(values(output, 0, 60), painted);
            keyClick(Qt.Key_Z, Qt.ControlModifier);
            keyClick(Qt.Key_Z, Qt.ShiftModifier | Qt.ControlModifier);
            compare(values(output, 0, 60), painted);
        }

        function test_aDragOfTheEndHandleIsOneStep() {
            var handle = findChild(view(), "RangeHandle");
            verify(handle !== null);
            // The end of a longer timeline lies past the window's edge.
            timeline.rightRange = 6000;
            var before = timeline.rightRange;
            var track = addTrack(Fixture.DIGITAL_1);
            track.model.setValue(100, 1, 10);
            var start = handle.mapToItem(view(), 3, handle.height / 2);
            mousePress(view(), start.x, start.y);
            // Shorter than the painted slices, then longer again: the drag passes many lengths.
            var x = start.x;
            for (var i = 0; i < 12; ++i) {
                x -= 30;
                mouseMove(view(), x, start.y);
            }
            for (i = 0; i < 4; ++i) {
                x += 20;
                mouseMove(view(), x, start.y);
            }
            mouseRelease(view(), x, start.y);
            verify(timeline.rightRange < 5000, "range " + timeline.rightRange);
            compare(ProjectModel.undoText, "Timeline Length");
            ProjectModel.undo();
            compare(timeline.rightRange, before);
            compare(values(track.model, 95, 15), repeated(0, 5).concat(repeated(1, 10)));
            compare(ProjectModel.undoText, "Set Slices");
        }

        function test_aDragOfTheServoSliderIsOneStep() {
            var track = addTrack(Fixture.SERVO_1);
            var output = track.model;
            output.setValue(30, 10, 10);
            output.setSelected(30, true, 10);
            var panel = findChild(view(), "ServoHoverSlider");
            mouseMove(track.content, cellX(3), 20);
            mouseMove(track.content, cellX(3) + 2, 20);
            tryCompare(panel, "visible", true, 1000);
            var slider = panel.slider;
            var handle = Helpers.findFirst(slider, function(item) {
                return item.source !== undefined
                        && String(item.source).indexOf("slider-pointer") >= 0;
            });
            verify(handle !== null);
            var start = handle.mapToItem(root.window, handle.width / 2, handle.height / 2);
            mousePress(root.window, start.x, start.y);
            for (var dx = 5; dx <= 40; dx += 5)
                mouseMove(root.window, start.x + dx, start.y, -1, Qt.LeftButton);
            mouseRelease(root.window, start.x + 40, start.y);
            var moved = output.getValue(30);
            verify(moved > 10, "moved to " + moved);
            compare(values(output, 30, 10), repeated(moved, 10));
            compare(ProjectModel.undoText, "Move Servo");
            ProjectModel.undo();
            compare(values(output, 30, 10), repeated(10, 10));
            compare(ProjectModel.undoText, "Set Slices");
        }

        // Each drag of a bubble is one step with both coordinates.
        function test_eachCommentDragIsOneStep() {
            timeline.addComment(100, 100);
            var note = timeline.comments[timeline.comments.length - 1];
            var bubble = Helpers.findFirst(view(), function(item) {
                return item.model === note && item.xPos !== undefined;
            });
            verify(bubble !== null);
            waitForRendering(bubble);
            mouseDrag(bubble, 5, 5, 60, 30);
            var first = { x: note.x, y: note.y };
            verify(first.x !== 100 && first.y !== 100);
            mouseDrag(bubble, 5, 5, 40, 40);
            verify(note.x !== first.x && note.y !== first.y);
            compare(ProjectModel.undoText, "Move Comment");
            ProjectModel.undo();
            compare(note.x, first.x);
            compare(note.y, first.y);
            ProjectModel.undo();
            compare(note.x, 100);
            compare(note.y, 100);
            compare(ProjectModel.undoText, "Add Comment");
        }

        function test_aPressTakenAwayLeavesNothing() {
            var track = addTrack(Fixture.RELAY_1);
            var output = track.model;
            mousePress(track.content, cellX(1), 20);
            mouseMove(track.content, cellX(3), 20, -1, Qt.LeftButton);
            verify(values(output, 0, 60).indexOf(1) >= 0);
            // Another item takes the pointer: the area lets go without a release.
            var area = findChild(track.content, "SliceEditArea");
            area.visible = false;
            compare(values(output, 0, 60), repeated(0, 60));
            compare(ProjectModel.undoText, "Add Output");
            area.visible = true;
            mouseRelease(track.content, cellX(3), 20);
            compare(ProjectModel.undoText, "Add Output");
        }

        function test_aGestureCutShortStillEndsItsStep() {
            var track = addTrack(Fixture.DIGITAL_1);
            var output = track.model;
            mousePress(track.content, cellX(1), 20);
            mouseMove(track.content, cellX(2), 20, -1, Qt.LeftButton);
            // The track goes while the button is down.
            timeline.removeOutput(output);
            wait(0);
            timeline.name = "After";
            compare(ProjectModel.undoText, "Rename Timeline");
            ProjectModel.undo();
            compare(timeline.name, "Timeline 1");
            compare(timeline.outputs.length, 0);
            mouseRelease(root.window, 10, 10);
        }

        function test_shortcutsLeaveATextFieldItsOwnUndo() {
            timeline.name = "Intro";
            var field = createTemporaryObject(textFieldComponent, root.window);
            field.forceActiveFocus();
            verify(field.activeFocus);
            keyClick(Qt.Key_Z, Qt.ControlModifier);
            keyClick(Qt.Key_Y, Qt.ControlModifier);
            compare(timeline.name, "Intro");
            verify(ProjectModel.canUndo);
            root.window.forceActiveFocus();
            keyClick(Qt.Key_Z, Qt.ControlModifier);
            compare(timeline.name, "Timeline 1");
        }

        function test_undoGoesOnDuringADeployment() {
            timeline.name = "Intro";
            ProjectModel.state = ProjectModel.DEPLOYING;
            keyClick(Qt.Key_Z, Qt.ControlModifier);
            compare(timeline.name, "Timeline 1");
            keyClick(Qt.Key_Y, Qt.ControlModifier);
            compare(timeline.name, "Intro");
        }
    }
}

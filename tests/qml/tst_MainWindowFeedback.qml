import QtQuick 2.5
import QtTest 1.1
import QtQuick.Window 2.2
import Project 1.0
import Controller 1.0
import "TestHelpers.js" as Helpers

// What the real main window tells and offers the user: file names, notices, tool tips, the menu
// keys, comments and the deletion rule, with clicks and keys as a user gives them.
Item {
    id: root

    width: 1600
    height: 1000

    property var window: null

    TestCase {
        id: testCase
        name: "MainWindowFeedback"
        when: windowShown

        function item(name) {
            var found = findChild(root.window, name);
            verify(found !== null, "no item " + name);
            return found;
        }

        function focusWindow() {
            root.Window.window.requestActivate();
            root.window.forceActiveFocus();
            tryCompare(root.window, "activeFocus", true);
        }

        function noticeText() {
            tryCompare(item("QuietNotice"), "visible", true);
            return item("QuietNoticeText").text;
        }

        function menu(title) {
            return item("ContextMenu_" + title);
        }

        function shownTimelineView() {
            var tabs = item("TabView");
            return tabs.getTab(tabs.currentIndex).item;
        }

        function initTestCase() {
            TestSupport.setControllers("");
            ProjectModel.clearTimelines();
            var component = Qt.createComponent("qrc:/qml/qml/Kelvora/main.qml");
            compare(component.status, Component.Ready, component.errorString());
            root.window = component.createObject(root, { width: root.width, height: root.height });
            verify(root.window !== null);
        }

        function init() {
            TestSupport.setControllers("");
            ProjectModel.resetProject();
            wait(0);
            item("QuietNotice").opacity = 0;
            tryCompare(item("QuietNotice"), "visible", false);
            mouseMove(root, 1590, 990);
        }

        function cleanup() {
            ["File", "Edit", "Help"].forEach(function(title) { menu(title).visible = false; });
            ["NewProjectQuestion", "OpenProjectQuestion", "SaveDialog", "OpenDialog",
             "ErrorBox"].forEach(function(name) { item(name).close(); });
            var selection = findChild(root.window, "ControllerSelectionWindow");
            if (selection)
                selection.close();
        }

        function cleanupTestCase() {
            root.window.destroy();
            TestSupport.setControllers("");
            ProjectModel.resetProject();
        }

        // Typed without the extension, the name still gets it, so that Open lists the file.
        function test_saveAsGivesTheExtensionAndSaysSo() {
            root.window.saveFileAs(TestSupport.fileUrl("show1"));
            compare(ProjectModel.filename.slice(-10), "/show1.zpr");
            verify(TestSupport.readFile("show1.zpr").indexOf("<Project>") >= 0);
            compare(noticeText(), "Saved " + ProjectModel.filename);
        }

        // After New nothing can be lost: Open goes straight to its dialog, Save asks for a name.
        function test_newLeavesNothingToAskAbout() {
            root.window.saveFileAs(TestSupport.fileUrl("before new.zpr"));
            ProjectModel.timelines[0].name = "Changed";
            ProjectModel.saveProject();
            focusWindow();
            keyClick(Qt.Key_N, Qt.ControlModifier);
            verify(!item("NewProjectQuestion").shown);
            verify(!ProjectModel.saveDirty);
            keyClick(Qt.Key_O, Qt.ControlModifier);
            verify(!item("OpenProjectQuestion").shown);
            verify(item("OpenDialog").shown);
            item("OpenDialog").close();
            focusWindow();
            keyClick(Qt.Key_S, Qt.ControlModifier);
            verify(item("SaveDialog").shown);
        }

        function test_aFinishedDeploymentSaysSo() {
            TestSupport.setControllers(TestSupport.halvorn("Halvorn", true));
            ProjectModel.addTimeline();
            mouseClick(item("DeployButton"));
            tryCompare(ProjectModel, "deployDirty", false);
            compare(noticeText(), "Deployed to the controller");
        }

        // A preview deploys for itself: that is no news to the user.
        function test_aPreviewDeploysQuietly() {
            TestSupport.setControllers(TestSupport.halvorn("Halvorn", true));
            ProjectModel.addTimeline();
            ProjectModel.deployProject(true, true);
            compare(ProjectModel.state, ProjectModel.DEPLOYING);
            tryCompare(ProjectModel, "state", ProjectModel.READY);
            compare(ProjectModel.deployResult, ProjectModel.DEPLOY_SUCCEEDED);
            verify(!item("QuietNotice").visible);
        }

        function test_aSoundThatCannotPlaySaysSo() {
            ProjectModel.soundUnavailable("The sound of hello.wav cannot play: no sound server");
            compare(noticeText(), "The sound of hello.wav cannot play: no sound server");
        }

        function test_toolTipsNameTheActionAndItsKeys_data() {
            return [
                { tag: "New", button: "NewButton", tip: "New project (Ctrl+N)" },
                { tag: "Open", button: "OpenButton", tip: "Open project (Ctrl+O)" },
                { tag: "Save", button: "SaveButton", tip: "Save project (Ctrl+S)" },
                { tag: "Play", button: "PlayPauseButton", tip: "Play (Space)" },
                { tag: "Deploy without a controller", button: "DeployButton",
                  tip: "Deploy is off: No controller selected" },
            ];
        }

        function test_toolTipsNameTheActionAndItsKeys(data) {
            var button = item(data.button);
            var tip = data.button === "DeployButton"
                    ? item("DeployTip")
                    : Helpers.findFirst(button, function(c) { return c.objectName === "HoverTip"; });
            verify(tip !== null);
            verify(!tip.visible);
            mouseMove(button, button.width / 2, button.height / 2);
            tryCompare(tip, "visible", true, 2000);
            compare(tip.text, data.tip);
            mouseMove(root, 1590, 990);
            tryCompare(tip, "visible", false);
        }

        // The icon buttons away from the tool bar name their action as well.
        function test_everyIconButtonHasAToolTip() {
            TestSupport.setControllers(TestSupport.halvorn("Halvorn", true));
            var buttons = Helpers.findAll(root.window, function(c) {
                return c.toolTip !== undefined && c.normalState !== undefined && c.visible
                        && ["DeviceBoxExpander", "DeviceSettingsButton",
                            "SceneConfigButton"].indexOf(c.objectName) >= 0;
            });
            verify(buttons.length >= 2, "found " + buttons.length);
            buttons.forEach(function(b) { verify(b.toolTip.length > 0, b.objectName); });
        }

        function test_deployToolTipSaysWhyItIsOff_data() {
            return [
                { tag: "offline", online: false, change: true, playing: false,
                  tip: "Deploy is off: The controller is offline" },
                { tag: "nothing changed", online: true, change: false, playing: false,
                  tip: "Deploy is off: Nothing changed since the last deployment" },
                { tag: "playing", online: true, change: true, playing: true,
                  tip: "Deploy is off: Stop the preview first" },
                { tag: "ready", online: true, change: true, playing: false,
                  tip: "Send the project to the controller" },
            ];
        }

        function test_deployToolTipSaysWhyItIsOff(data) {
            TestSupport.setControllers(TestSupport.halvorn("Halvorn", data.online));
            if (data.change)
                ProjectModel.addTimeline();
            else
                TestSupport.markDeployed();
            if (data.playing) {
                item("TabView").play();
                tryCompare(PlaybackMgr, "state", Playback.PLAYING);
            }
            compare(item("DeployButton").toolTip, data.tip);
            compare(item("DeployButton").enabled, data.tip === "Send the project to the controller");
            PlaybackMgr.stop();
        }

        function test_menusShowTheirKeys() {
            menu("File").visible = true;
            var shortcuts = Helpers.findAll(menu("File"), function(c) {
                return c.objectName === "ContextItemShortcut" && c.visible;
            }).map(function(c) { return c.text; });
            compare(shortcuts, ["Ctrl+O", "Ctrl+N", "Ctrl+S", "Ctrl+Shift+S", "Ctrl+Q"]);
        }

        // Alt+letter and F10 open, the arrows move (Left/Right to the next menu), Return runs,
        // Escape closes.
        function test_menuKeyboardWalk() {
            focusWindow();
            keyClick(Qt.Key_F, Qt.AltModifier);
            verify(menu("File").visible);
            verify(menu("File").activeFocus);
            compare(menu("File").currentIndex, 0);
            keyClick(Qt.Key_Down);
            keyClick(Qt.Key_Down);
            compare(menu("File").currentIndex, 2);
            keyClick(Qt.Key_Up);
            compare(menu("File").currentIndex, 1);
            keyClick(Qt.Key_Right);
            verify(!menu("File").visible);
            verify(menu("Edit").visible);
            keyClick(Qt.Key_Right);
            verify(menu("Help").visible);
            keyClick(Qt.Key_Right);
            verify(menu("File").visible);
            keyClick(Qt.Key_Escape);
            verify(!menu("File").visible);

            focusWindow();
            keyClick(Qt.Key_H, Qt.AltModifier);
            verify(menu("Help").visible);
            keyClick(Qt.Key_Escape);
            verify(!menu("Help").visible);

            // F10, then Down past the separator to Save As, and Return.
            focusWindow();
            keyClick(Qt.Key_F10);
            verify(menu("File").visible);
            for (var i = 0; i < 3; ++i)
                keyClick(Qt.Key_Down);
            compare(menu("File").currentIndex, 3);
            keyClick(Qt.Key_Return);
            verify(!menu("File").visible);
            verify(item("SaveDialog").shown);
        }

        function test_editMenuSkipsWhatCannotBeDone() {
            focusWindow();
            keyClick(Qt.Key_E, Qt.AltModifier);
            compare(menu("Edit").currentIndex, -1, "nothing to undo or redo");
            keyClick(Qt.Key_Escape);
            ProjectModel.timelines[0].name = "Renamed";
            focusWindow();
            keyClick(Qt.Key_E, Qt.AltModifier);
            compare(menu("Edit").currentIndex, 0);
            keyClick(Qt.Key_Return);
            compare(ProjectModel.timelines[0].name, "Timeline 1");
        }

        function test_selectControllerWithoutTheMouse() {
            TestSupport.setControllers(TestSupport.halvorn("First", true) + ";"
                                       + TestSupport.halvorn("Second", true));
            ControllerList.SelectedIndex = 0;
            mouseClick(item("SelectControllerButton"));
            var selection = item("ControllerSelectionWindow");
            tryCompare(selection, "visible", true);
            var table = findChild(selection.contentItem, "ControllerTable");
            tryVerify(function() { return table.activeFocus; }, 2000);
            keyClick(Qt.Key_Down);
            keyClick(Qt.Key_Return);
            tryCompare(selection, "visible", false);
            compare(ControllerList.Selected.Name, "Second");
        }

        // A button of a dialog closed under the pointer does not come back looking hovered.
        function test_noStaleHoverOnADialogButton() {
            TestSupport.setControllers(TestSupport.halvorn("First", true));
            mouseClick(item("SelectControllerButton"));
            var selection = item("ControllerSelectionWindow");
            tryCompare(selection, "visible", true);
            var cancel = findChild(selection.contentItem, "CancelButton");
            var hover = findChild(cancel, "KelvoraButtonHover");
            mouseMove(cancel, 10, 10);
            verify(hover.visible);
            mouseClick(cancel, 10, 10);
            tryCompare(selection, "visible", false);
            mouseClick(item("SelectControllerButton"));
            tryCompare(selection, "visible", true);
            verify(!hover.visible);
        }

        // The end handle, wherever it stands, never hides a time of the ruler.
        function test_rulerLabelsLieOverTheEndHandle() {
            var view = shownTimelineView();
            var legend = findChild(view, "RulerLegend");
            var handle = findChild(view, "RangeHandle");
            verify(legend !== null && handle !== null);
            var layer = handle;
            while (layer.parent !== legend.parent)
                layer = layer.parent;
            verify(legend.z > layer.z);
        }

        // New shows the controller's own names again.
        function test_newRestoresTheTileNames() {
            TestSupport.setControllers(TestSupport.halvorn("Halvorn", true));
            var output = ControllerList.Selected.Outputs[0];
            var original = output.name;
            var tile = Helpers.findFirst(item("OutputDevicesPanel"), function(c) {
                return c.objectName === "DeviceName" && c.text === original;
            });
            verify(tile !== null, "no tile named " + original);
            output.name = "Fog machine";
            compare(tile.text, "Fog machine");
            focusWindow();
            keyClick(Qt.Key_N, Qt.ControlModifier);
            if (item("NewProjectQuestion").shown)
                item("NewProjectQuestion").get().accept();
            compare(output.name, original);
            compare(tile.text, original);
        }

        function test_newCommentTakesTypingAndUndoLeavesTheKeyboard() {
            var timeline = ProjectModel.timelines[0];
            focusWindow();
            mouseClick(item("AddCommentButton"));
            compare(timeline.comments.length, 1);
            tryVerify(function() {
                var focused = root.Window.activeFocusItem;
                return focused !== null && focused.wrapMode !== undefined;
            }, 1000, "the comment has the keyboard");
            var field = root.Window.activeFocusItem;
            compare(field.selectedText, "Enter comment");
            keyClick(Qt.Key_H);
            keyClick(Qt.Key_I);
            compare(timeline.comments[0].text, "hi");

            focusWindow();
            ProjectModel.timelines[0].removeComment(timeline.comments[0]);
            compare(timeline.comments.length, 0);
            keyClick(Qt.Key_Z, Qt.ControlModifier);
            compare(timeline.comments.length, 1);
            compare(timeline.comments[0].text, "hi");
            verify(root.window.activeFocus, "the restored comment left the keyboard alone");
            keyClick(Qt.Key_Y, Qt.ControlModifier);
            compare(timeline.comments.length, 0);
        }

        // In the servo track's own properties: "-45" is kept as typed and stored with Return.
        function test_aNegativeServoLimitIsTypedAsItReads() {
            TestSupport.setControllers(TestSupport.halvorn("Halvorn", true));
            var timeline = ProjectModel.timelines[0];
            timeline.addOutput(9);
            var output = timeline.outputs[0];
            output.isNew = false;
            var view = shownTimelineView();
            var track = null;
            tryVerify(function() {
                var found = view.tracks.filter(function(t) { return t.model === output; });
                track = found.length === 1 ? found[0] : null;
                return track !== null;
            });
            waitForRendering(track);
            mouseClick(findChild(track.label, "DeviceSettingsButton"));
            var dialog = track.content.configDialog;
            tryCompare(dialog, "visible", true);
            dialog.requestActivate();
            tryCompare(dialog, "active", true);
            var field = findChild(dialog.contentItem, "servoMinField");
            mouseClick(field);
            tryVerify(function() { return field.textInput.activeFocus; });
            field.textInput.selectAll();
            keyClick("-");
            compare(field.input, "-");
            keyClick("4");
            keyClick("5");
            compare(field.input, "-45");
            keyClick(Qt.Key_Return);
            compare(output.min, -45);
            dialog.close();
        }

        // One rule for both: nothing asks, the notice says how to get it back, Undo does.
        function test_deletingAskNothingAndUndoes() {
            ProjectModel.addTimeline();
            ProjectModel.timelines[1].name = "Second";
            item("TabView").removeTabRequest(1);
            compare(ProjectModel.timelines.length, 1);
            compare(noticeText(), "Timeline \"Second\" deleted. Undo (Ctrl+Z) brings it back.");
            ProjectModel.undo();
            compare(ProjectModel.timelines.length, 2);
        }
    }
}

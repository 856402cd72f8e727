import QtQuick 2.5
import QtTest 1.1
import QtQuick.Window 2.2
import Project 1.0
import Controller 1.0

// The real main window's keys, pressed as a user presses them.
Item {
    id: root

    width: 1600
    height: 1000

    property var window: null

    SignalSpy {
        id: exitSpy
        signalName: "exitProgram"
    }

    TestCase {
        id: testCase
        name: "MainWindowKeys"
        when: windowShown

        function item(name) {
            var found = findChild(root.window, name);
            verify(found !== null, "no item " + name);
            return found;
        }

        function shownView() {
            var tabs = item("TabView");
            return tabs.getTab(tabs.currentIndex).item;
        }

        // Gives the keyboard focus to the window itself, or to a text field in it.
        function focus(target) {
            // A closed dialog may have kept the activation.
            root.Window.window.requestActivate();
            target.forceActiveFocus();
            tryCompare(target, "activeFocus", true);
        }

        function textField() {
            var field = Qt.createQmlObject("import QtQuick 2.1; TextInput { width: 80; height: 20 }",
                                           root.window, "field");
            return field;
        }

        function initTestCase() {
            TestSupport.setControllers("");
            ProjectModel.clearTimelines();
            var component = Qt.createComponent("qrc:/qml/qml/Kelvora/main.qml");
            compare(component.status, Component.Ready, component.errorString());
            root.window = component.createObject(root, { width: root.width, height: root.height });
            verify(root.window !== null);
            exitSpy.target = item("ToolBar");
        }

        function init() {
            TestSupport.setControllers("");
            ProjectModel.resetProject();
            wait(0);
            exitSpy.clear();
        }

        function cleanup() {
            PlaybackMgr.stop();
            tryCompare(ProjectModel, "state", ProjectModel.READY);
            ["NewProjectQuestion", "OpenProjectQuestion", "SaveDialog", "OpenDialog"].forEach(
                        function(name) { item(name).close(); });
        }

        function cleanupTestCase() {
            root.window.destroy();
            ProjectModel.resetProject();
        }

        // The File keys do what the tool bar does, asking where it asks.
        function test_fileKeys_data() {
            return [
                { tag: "Ctrl+N with unsaved changes asks", key: Qt.Key_N, modifiers: Qt.ControlModifier,
                  unsaved: true, shown: "NewProjectQuestion", timelines: 2 },
                { tag: "Ctrl+N without changes starts anew", key: Qt.Key_N,
                  modifiers: Qt.ControlModifier, unsaved: false, shown: "", timelines: 1 },
                { tag: "Ctrl+O with unsaved changes asks", key: Qt.Key_O, modifiers: Qt.ControlModifier,
                  unsaved: true, shown: "OpenProjectQuestion", timelines: 2 },
                { tag: "Ctrl+O without changes opens the file dialog", key: Qt.Key_O,
                  modifiers: Qt.ControlModifier, unsaved: false, shown: "OpenDialog", timelines: 2 },
                { tag: "Ctrl+Shift+S asks for a new name", key: Qt.Key_S,
                  modifiers: Qt.ControlModifier | Qt.ShiftModifier, unsaved: false,
                  shown: "SaveDialog", timelines: 2 },
            ];
        }

        function test_fileKeys(data) {
            ProjectModel.addTimeline();
            root.window.saveFileAs(TestSupport.fileUrl("keys.zpr"));
            verify(!ProjectModel.saveDirty);
            if (data.unsaved)
                ProjectModel.timelines[0].name = "Changed";
            focus(root.window);
            keyClick(data.key, data.modifiers);
            ["NewProjectQuestion", "OpenProjectQuestion", "SaveDialog", "OpenDialog"].forEach(
                        function(name) { compare(item(name).shown, name === data.shown, name); });
            compare(ProjectModel.timelines.length, data.timelines);
            // A new project holds nothing to save.
            compare(ProjectModel.saveDirty, data.unsaved);
        }

        // The shell asks before it exits, as for the tool bar's Exit.
        function test_ctrlQAsksAsExitDoes() {
            focus(root.window);
            keyClick(Qt.Key_Q, Qt.ControlModifier);
            compare(exitSpy.count, 1);
        }

        function test_spacePlaysAndPausesOutsideTextFields() {
            focus(root.window);
            compare(PlaybackMgr.state, Playback.STOPPED);
            keyClick(Qt.Key_Space);
            tryCompare(PlaybackMgr, "state", Playback.PLAYING);
            keyClick(Qt.Key_Space);
            tryCompare(PlaybackMgr, "state", Playback.PAUSED);

            var field = textField();
            focus(field);
            keyClick(Qt.Key_Space);
            wait(50);
            compare(PlaybackMgr.state, Playback.PAUSED);
            compare(field.text, " ");
            field.destroy();
        }

        function test_zoomKeys_data() {
            return [
                { tag: "Ctrl+plus", key: Qt.Key_Plus, scale: 1.4, resolution: 500 },
                { tag: "Ctrl+=", key: Qt.Key_Equal, scale: 1.4, resolution: 500 },
                { tag: "Ctrl+minus", key: Qt.Key_Minus, scale: 0.6, resolution: 500 },
                { tag: "on the scene tab", key: Qt.Key_Plus, scale: 1.4, resolution: 500, scene: true },
            ];
        }

        function test_zoomKeys(data) {
            item("TabView").currentIndex = data.scene ? 0 : 1;
            var slider = findChild(shownView(), "ScaleSlider");
            verify(slider !== null);
            slider.setScale(1.0);
            var untouched = item("TabView").getTab(data.scene ? 1 : 0).item;
            var otherScale = findChild(untouched, "ScaleSlider").timeScale;

            var field = textField();
            focus(field);
            keyClick(data.key, Qt.ControlModifier);
            compare(slider.timeScale, 1.0);
            field.destroy();

            focus(root.window);
            keyClick(data.key, Qt.ControlModifier);
            fuzzyCompare(slider.timeScale, data.scale, 0.001);
            compare(slider.timeResolution, data.resolution);
            compare(findChild(untouched, "ScaleSlider").timeScale, otherScale);
            slider.setScale(1.0);
        }
    }
}

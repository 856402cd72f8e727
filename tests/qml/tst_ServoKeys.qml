import QtQuick 2.5
import QtTest 1.1
import Project 1.0
import Controller 1.0
import "DialogFixture.js" as Fixture
import "TestHelpers.js" as Helpers

// The keys of a servo track in the real main window, at 50 ms a cell (20 pixels), edited with
// the mouse and the keyboard; every gesture is one undo step.
Item {
    id: root

    width: 1600
    height: 1000

    property var window: null

    TestCase {
        id: testCase
        name: "ServoKeys"
        when: windowShown

        property var timeline: null
        property var track: null
        property var servo: null

        function initTestCase() {
            TestSupport.restoreControllers();
            ProjectModel.clearTimelines();
            var component = Qt.createComponent("qrc:/qml/qml/Kelvora/main.qml");
            compare(component.status, Component.Ready, component.errorString());
            root.window = component.createObject(root, { width: root.width, height: root.height });
            verify(root.window !== null);
        }

        function init() {
            TestSupport.restoreControllers();
            ProjectModel.resetProject();
            wait(0);
            timeline = ProjectModel.timelines[0];
            timeline.addOutput(Fixture.SERVO_1);
            servo = timeline.outputs[timeline.outputs.length - 1];
            servo.isNew = false;
            servo.min = -90;
            servo.max = 90;
            track = view().tracks.filter(function(t) { return t.model === servo; })[0];
            verify(track);
            var scale = view().scaleSlider;
            scale.zoomIn();
            scale.zoomIn();
            compare(view().timeResolution, 50);
            waitForRendering(track);
        }

        function cleanup() {
            ProjectModel.resetProject();
            wait(0);
        }

        function cleanupTestCase() {
            root.window.destroy();
            TestSupport.restoreControllers();
            ProjectModel.resetProject();
        }

        function view() {
            var tabs = findChild(root.window, "TabView");
            return tabs.getTab(tabs.currentIndex).item;
        }

        function cellX(slice) {
            return slice * 20 + 10;
        }

        // Where an angle lies on the strip.
        function angleY(angle) {
            return (track.content.height - 1) * (1 - (angle + 90) / 180);
        }

        function handles() {
            return Helpers.findAll(track.content, function(i) {
                return i.objectName === "KeyHandle" && i.visible;
            });
        }

        function handleAt(slice) {
            var found = handles().filter(function(h) { return h.slice === slice; });
            compare(found.length, 1, "one handle at slice " + slice);
            return found[0];
        }

        function keyed(text) {
            servo.keys = text;
            ProjectModel.beginStep("Setup");
            ProjectModel.endStep();
            waitForRendering(track);
        }

        // One undo step back brings text back.
        function undoesTo(stepText, text) {
            compare(ProjectModel.undoText, stepText);
            ProjectModel.undo();
            compare(servo.keys, text);
        }

        function test_altClickKeysTheCell() {
            servo.setValue(6, 40);
            keyed("");
            mouseClick(track.content, cellX(6), 20, Qt.LeftButton, Qt.AltModifier);
            compare(servo.keys, "300:40:linear,");
            compare(servo.getSelectedIndices().length, 0, "Alt+click selects nothing");
            compare(handles().length, 1);
            fuzzyCompare(handleAt(6).x + 7, cellX(6), 1);
            fuzzyCompare(handleAt(6).y + 7, angleY(40), 1);
            undoesTo("Add Key", "");
        }

        function test_dragMovesTheKeySnappingToTheGrid() {
            keyed("0:0:linear,500:60:linear,");
            var handle = handleAt(10);
            mousePress(handle, 7, 7);
            mouseMove(track.content, cellX(12) + 3, angleY(30) - 10);
            // 12 pixels down a strip 40 high is 36 degrees.
            mouseMove(track.content, cellX(14) + 6, angleY(36));
            mouseRelease(track.content, cellX(14) + 6, angleY(36));
            compare(servo.keys, "0:0:linear,700:36:linear,");
            compare(servo.getValue(7), 18, "the curve follows the key");
            fuzzyCompare(handleAt(14).x + 7, cellX(14), 1);
            undoesTo("Move Key", "0:0:linear,500:60:linear,");
            compare(servo.getValue(5), 30);
        }

        function test_shiftDragMovesInTimeOnly() {
            keyed("0:0:linear,500:60:linear,");
            var content = track.content;
            content._keyPressed(1, { modifiers: Qt.NoModifier });
            content._keyDragged(cellX(8), angleY(-50), { modifiers: Qt.ShiftModifier });
            content._keyReleased();
            compare(servo.keys, "0:0:linear,400:60:linear,");
        }

        function test_deleteRemovesTheSelectedKeys() {
            keyed("0:0:linear,250:45:inout,500:60:linear,");
            mouseClick(handleAt(5), 7, 7);
            mouseClick(handleAt(10), 7, 7, Qt.LeftButton, Qt.ControlModifier);
            compare(track.content.selectedKeys, [5, 10]);
            keyClick(Qt.Key_Delete);
            compare(servo.keys, "0:0:linear,");
            compare(handles().length, 1);
            undoesTo("Delete Keys", "0:0:linear,250:45:inout,500:60:linear,");
        }

        function test_easingFromTheKeysMenu_data() {
            return [
                { tag: "ease in", entry: "Ease In", name: "in", at5: 8 },
                { tag: "hold", entry: "Hold", name: "hold", at5: 0 }
            ];
        }

        function test_easingFromTheKeysMenu(data) {
            keyed("0:0:linear,500:60:linear,");
            mouseClick(handleAt(0), 7, 7, Qt.RightButton);
            var menu = track.content.keyMenu;
            verify(menu && menu.visible);
            var entry = Helpers.findFirst(menu, function(i) {
                return i.text === data.entry && i.itemIndex !== undefined;
            });
            verify(entry, data.entry);
            mouseClick(entry);
            verify(!menu.visible);
            compare(servo.keys, "0:" + "0:" + data.name + ",500:60:linear,");
            compare(servo.getValue(5), data.at5);
            undoesTo("Key Easing", "0:0:linear,500:60:linear,");
        }

        // Invert from the track's menu on a cell between keys writes it by hand: a key.
        function test_handEditBetweenKeysAddsAKey() {
            keyed("0:0:linear,500:60:linear,");
            mouseClick(track.content, cellX(4), 20);
            compare(servo.getSelectedIndices(), [4]);
            mouseClick(track.content, cellX(4), 20, Qt.RightButton);
            var item = Helpers.findFirst(track.menu, function(i) {
                return i.text === "Invert" && i.itemIndex !== undefined;
            });
            mouseClick(item);
            compare(servo.keys, "0:0:linear,200:-24:linear,500:60:linear,");
            compare(servo.getValue(4), -24);
            compare(handles().length, 3);
            undoesTo("Invert", "0:0:linear,500:60:linear,");
            compare(servo.getValue(4), 24);
        }

        function test_limitMarksAndLimitSpeed() {
            servo.setValue(0, 0, 5);
            servo.setValue(5, 60, 5);
            servo.speedLimit = 200;
            compare(servo.limitBreaks(), [4, 9]);
            servo.setSelected(5, true, 5);
            mouseClick(track.content, cellX(6), 20, Qt.RightButton);
            var item = Helpers.findFirst(track.menu, function(i) {
                return i.text === "Limit Speed" && i.itemIndex !== undefined;
            });
            verify(item.enabled);
            mouseClick(item);
            var values = [];
            for (var i = 4; i < 11; ++i)
                values.push(servo.getValue(i));
            compare(values, [0, 10, 20, 30, 40, 50, 0]);
            compare(ProjectModel.undoText, "Limit Speed");
        }

        // A voice loud in slices 4-7 of 20; with a release of 100 ms the jaw closes over the
        // slices after it, as the window shows before OK writes it.
        function test_syncToAudioFromTheMenu() {
            timeline.rightRange = 1000;
            var levels = [];
            for (var i = 0; i < 20; ++i)
                levels.push(i >= 4 && i < 8 ? 0.8 : 0);
            var path = TestSupport.writeEnvelope("voice.wav", levels);
            verify(path !== "");
            timeline.addOutput(Fixture.AUDIO_1);
            var audio = timeline.outputs[timeline.outputs.length - 1];
            audio.isNew = false;
            audio.file = path;
            tryVerify(function() { return audio.duration > 0; }, 5000);
            servo.selectAll();
            mouseClick(track.content, cellX(2), 20, Qt.RightButton);
            var item = Helpers.findFirst(track.menu, function(i) {
                return i.text === "Sync To Audio" && i.itemIndex !== undefined;
            });
            verify(item.enabled);
            mouseClick(item);
            var window = track.content.servoSyncWindow;
            verify(window !== null);
            tryCompare(window, "visible", true);
            findChild(window.contentItem, "syncReleaseBox").value = 100;
            tryVerify(function() { return !window.computing && window.preview.length === 20; }, 5000);
            var expected = [-90, -90, -90, -90, 90, 90, 90, 90, 19, -24, -50, -66, -75, -81, -85,
                            -87, -88, -89, -89, -90];
            compare(window.preview.map(function(p) { return p.value; }), expected);
            compare(servo.getValue(5), 0, "nothing written before OK");
            mouseClick(findChild(window.contentItem, "windowOkButton"));
            verify(!window.visible);
            var values = [];
            for (var j = 0; j < 20; ++j)
                values.push(servo.getValue(j));
            compare(values, expected);
            compare(ProjectModel.undoText, "Sync To Audio");
            ProjectModel.undo();
            compare(servo.getValue(5), 0);
        }

        // A move beyond the speed limit is named before the deployment, which goes on only when
        // the user says so.
        function test_deployAsksAboutMovesBeyondTheLimits_data() {
            return [
                { tag: "cancel", accept: false, sent: false },
                { tag: "deploy anyway", accept: true, sent: true }
            ];
        }

        function test_deployAsksAboutMovesBeyondTheLimits(data) {
            TestSupport.setControllers(TestSupport.halvorn("Halvorn", true));
            timeline.addOutput(Fixture.SERVO_1);
            var jaw = timeline.outputs[timeline.outputs.length - 1];
            jaw.isNew = false;
            jaw.setValue(5, 60, 5);
            jaw.speedLimit = 100;
            var button = findChild(root.window, "DeployButton");
            verify(button.enabled);
            var before = TestSupport.pluginCalls();
            mouseClick(button);
            var question = findChild(root.window, "LimitWarningQuestion");
            tryCompare(question, "shown", true);
            var text = question.item.informativeText;
            verify(text.indexOf("Timeline \"" + timeline.name + "\", track \"" + jaw.name + "\"") === 0,
                   text);
            verify(text.indexOf("first at 0.20 s") > 0, text);
            compare(ProjectModel.state, ProjectModel.READY);
            if (data.accept)
                question.item.accept();
            else
                question.item.reject();
            tryCompare(ProjectModel, "state", ProjectModel.READY);
            var sent = TestSupport.pluginCalls().substring(before.length).indexOf("sendScene") >= 0;
            if (data.accept)
                tryVerify(function() {
                    return TestSupport.pluginCalls().substring(before.length).indexOf("sendScene") >= 0;
                }, 5000);
            else
                compare(sent, false);
        }
    }
}

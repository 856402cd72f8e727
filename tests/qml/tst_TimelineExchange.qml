import QtQuick 2.5
import QtTest 1.1
import Project 1.0
import Controller 1.0
import "DialogFixture.js" as Fixture
import "TestHelpers.js" as Helpers

// CSV tables and MIDI songs in and out of a timeline from a track's menu in the real window.
Item {
    id: root

    width: 1600
    height: 1000

    property var window: null

    TestCase {
        id: testCase
        name: "TimelineExchange"
        when: windowShown

        property var timeline: null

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
            timeline.rightRange = 500;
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

        function addTrack(connector) {
            timeline.addOutput(connector);
            var output = timeline.outputs[timeline.outputs.length - 1];
            output.isNew = false;
            var tracks = view().tracks.filter(function(t) { return t.model === output; });
            compare(tracks.length, 1);
            waitForRendering(tracks[0]);
            return tracks[0];
        }

        function menuItems(track) {
            mouseClick(track.content, 30, 20, Qt.RightButton);
            verify(track.menu.visible);
            waitForRendering(track.menu);
            return Helpers.findAll(track.menu, function(i) { return i.itemIndex !== undefined; });
        }

        // Chooses the entry from the track's menu; the file dialog it opens is closed again and
        // the dialogs are returned.
        function choose(track, text) {
            var item = menuItems(track).filter(function(i) { return i.text === text; })[0];
            verify(item !== undefined, "no menu item " + text);
            mouseClick(item);
            verify(!track.menu.visible);
            var dialogs = track.exchangeDialogs;
            verify(dialogs !== null);
            var open = dialogs.fileDialogs.filter(function(d) { return d.visible; });
            compare(open.length, 1, text + " opens one file dialog");
            open[0].close();
            return dialogs;
        }

        function result(dialogs) {
            tryCompare(dialogs.resultBox, "visible", true);
            var text = dialogs.resultBox.text;
            dialogs.resultBox.close();
            return text;
        }

        function test_everyKindOffersTheTimelineFiles_data() {
            return [{ tag: "relay", connector: Fixture.RELAY_1 },
                    { tag: "servo", connector: Fixture.SERVO_1 },
                    { tag: "wireless", connector: Fixture.WIRELESS_1 }];
        }

        function test_everyKindOffersTheTimelineFiles(data) {
            var track = addTrack(data.connector);
            var texts = menuItems(track).map(function(i) { return i.text; });
            compare(texts.slice(texts.length - 5), ["separator", "Import CSV into Timeline...",
                                                    "Export Timeline as CSV...", "Import MIDI...",
                                                    "Export MIDI..."]);
            keyClick(Qt.Key_Escape);
        }

        function test_csvExportThenImportIsOneUndoStep() {
            var relay = addTrack(Fixture.RELAY_1);
            var servo = addTrack(Fixture.SERVO_1);
            relay.model.setValue(1, 1, 2);
            servo.model.setValue(4, 30);
            var dialogs = choose(relay, "Export Timeline as CSV...");
            dialogs.exportCsvTo(TestSupport.fileUrl("show.csv"));
            verify(result(dialogs).indexOf("show.csv") >= 0);
            var lines = TestSupport.readFile("show.csv").split("\n");
            compare(lines[0], "time (ms)," + relay.model.name + " (relay 0)," + servo.model.name
                    + " (servo 0)");
            compare(lines[3], "100,1,0");

            relay.model.setValue(0, 1, 10);
            servo.model.setValue(4, 0);
            dialogs = choose(servo, "Import CSV into Timeline...");
            dialogs.importCsvFrom(TestSupport.fileUrl("show.csv"));
            compare(result(dialogs), "The timeline holds the file's values.");
            compare([0, 1, 2, 3].map(function(i) { return relay.model.getValue(i); }), [0, 1, 1, 0]);
            compare(servo.model.getValue(4), 30);
            compare(ProjectModel.undoText, "Import CSV");
            ProjectModel.undo();
            compare(relay.model.getValue(0), 1);
            compare(servo.model.getValue(4), 0);
        }

        function test_badCsvIsToldAndChangesNothing() {
            var relay = addTrack(Fixture.RELAY_1);
            var url = TestSupport.writeFile("bad.csv", "time (ms)," + relay.model.name
                                            + " (relay 0)\n0,yes\n");
            var dialogs = choose(relay, "Import CSV into Timeline...");
            var step = ProjectModel.undoText;
            dialogs.importCsvFrom(url);
            compare(result(dialogs), "Line 2, column \"" + relay.model.name
                    + " (relay 0)\": \"yes\" is not a number.");
            compare(relay.model.getValue(0), 0);
            compare(ProjectModel.undoText, step);
        }

        function test_midiExportThenImportThroughTheWindow() {
            var relay = addTrack(Fixture.RELAY_1);
            relay.model.setValue(2, 1, 3);
            var dialogs = choose(relay, "Export MIDI...");
            dialogs.exportMidiTo(TestSupport.fileUrl("show.mid"));
            result(dialogs);
            relay.model.setValue(2, 0, 3);
            timeline.rightRange = 100;

            dialogs = choose(relay, "Import MIDI...");
            dialogs.importMidiFrom(TestSupport.fileUrl("show.mid"));
            var window = dialogs.midiWindow;
            tryCompare(window, "visible", true);
            waitForRendering(window.contentItem);
            compare(window.song.keys.length, 1);
            verify(window.longer);
            verify(window.growBox.visible);
            var target = window.targetList.map(function(t) { return t.text; }).indexOf(relay.model.name);
            verify(target > 0);
            var box = findChild(window.contentItem, "MidiTargetBox");
            compare(box.currentText, "(none)");
            window.choose(0, target, 0);
            compare(box.currentText, relay.model.name);
            window.accept();
            compare(result(dialogs), "The timeline holds the file's values.");
            compare(timeline.rightRange, 250);
            compare([1, 2, 3, 4].map(function(i) { return relay.model.getValue(i); }), [0, 1, 1, 1]);
            compare(ProjectModel.undoText, "Import MIDI");
            ProjectModel.undo();
            compare(timeline.rightRange, 100);
        }
    }
}

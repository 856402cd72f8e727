import QtQuick 2.5
import QtTest 1.1
import Project 1.0
import Controller 1.0
import "DialogFixture.js" as Fixture
import "TestHelpers.js" as Helpers

// The tracks of a timeline in the real main window, on the test controller's connectors, edited
// with the mouse and the keyboard as a user does.
Item {
    id: root

    width: 1600
    height: 1000

    property var window: null

    TestCase {
        id: testCase
        name: "Tracks"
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
            compare(view().model, timeline);
        }

        function cleanup() {
            // Open windows of the tracks go with their outputs.
            ProjectModel.resetProject();
            wait(0);
        }

        function cleanupTestCase() {
            root.window.destroy();
            TestSupport.restoreControllers();
            ProjectModel.resetProject();
        }

        // The shown timeline view.
        function view() {
            var tabs = findChild(root.window, "TabView");
            return tabs.getTab(tabs.currentIndex).item;
        }

        // Adds the connector's output as a confirmed one (no properties dialog) and returns its
        // track.
        function addTrack(connector) {
            timeline.addOutput(connector);
            var output = timeline.outputs[timeline.outputs.length - 1];
            output.isNew = false;
            return trackOf(output);
        }

        function trackOf(output) {
            var tracks = view().tracks.filter(function(t) { return t.model === output; });
            compare(tracks.length, 1, "one track for " + output.name);
            waitForRendering(tracks[0]);
            return tracks[0];
        }

        // Zooms the view to a resolution: 50 (scale 0.4), 500 (1.0) or 5000 ms (1.6).
        function zoomTo(resolution) {
            var scale = view().scaleSlider;
            if (resolution === 50) {
                scale.zoomIn();
                scale.zoomIn();
            } else if (resolution === 5000) {
                scale.zoomOut();
                scale.zoomOut();
            }
            compare(view().timeResolution, resolution);
        }

        function cellWidth() {
            return Math.floor(view().timeScale * 50);
        }

        function cellX(cell) {
            return cell * cellWidth() + cellWidth() / 2;
        }

        function pressCell(track, cell, modifiers) {
            mouseClick(track.content, cellX(cell), 20, Qt.LeftButton,
                       modifiers === undefined ? Qt.NoModifier : modifiers);
        }

        function values(output, from, count) {
            var list = [];
            for (var i = from; i < from + count; ++i)
                list.push(output.getValue(i));
            return list;
        }

        function selection(output) {
            var list = output.getSelectedIndices();
            var copy = [];
            for (var i = 0; i < list.length; ++i)
                copy.push(list[i]);
            return copy;
        }

        function ones(count) {
            var list = [];
            for (var i = 0; i < count; ++i)
                list.push(1);
            return list;
        }

        function zeros(count) {
            return ones(count).map(function() { return 0; });
        }

        function run(from, count) {
            var list = [];
            for (var i = 0; i < count; ++i)
                list.push(from + i);
            return list;
        }

        function test_pressTogglesOneCell_data() {
            return [
                { tag: "50 ms", resolution: 50, n: 1 },
                { tag: "500 ms", resolution: 500, n: 10 },
                { tag: "5000 ms", resolution: 5000, n: 100 },
            ];
        }

        function test_pressTogglesOneCell(data) {
            var track = addTrack(Fixture.DIGITAL_1);
            var output = track.model;
            zoomTo(data.resolution);
            pressCell(track, 1);
            compare(values(output, 0, 3 * data.n),
                    zeros(data.n).concat(ones(data.n)).concat(zeros(data.n)));
            pressCell(track, 1);
            compare(values(output, 0, 3 * data.n), zeros(3 * data.n));
        }

        function test_shiftPressFillsTheRange_data() {
            return [
                { tag: "forwards", first: 2, second: 5 },
                { tag: "backwards", first: 5, second: 2 },
            ];
        }

        function test_shiftPressFillsTheRange(data) {
            var track = addTrack(Fixture.DIGITAL_1);
            var output = track.model;
            pressCell(track, data.first);
            pressCell(track, data.second, Qt.ShiftModifier);
            compare(values(output, 10, 60), zeros(10).concat(ones(40)).concat(zeros(10)));
        }

        function test_servoPressSelectsOneCell() {
            var track = addTrack(Fixture.SERVO_1);
            var output = track.model;
            output.setSelected(100, true, 5);
            pressCell(track, 2);
            compare(selection(output), run(20, 10));
            pressCell(track, 4, Qt.ControlModifier);
            compare(selection(output), run(20, 10).concat(run(40, 10)));
            // Shift spreads the state of the cell pressed last.
            pressCell(track, 6, Qt.ShiftModifier);
            compare(selection(output), run(20, 10).concat(run(40, 30)));
            pressCell(track, 2, Qt.ControlModifier);
            compare(selection(output), run(40, 30));
            pressCell(track, 0, Qt.ShiftModifier);
            compare(selection(output), run(40, 30));
            keyClick(Qt.Key_Escape);
            compare(selection(output), []);
        }

        function test_dragPaintsTheFirstCellsState_data() {
            return [
                { tag: "from an off cell", start: 0, painted: 1 },
                { tag: "from an on cell", start: 1, painted: 0 },
            ];
        }

        function test_dragPaintsTheFirstCellsState(data) {
            var track = addTrack(Fixture.RELAY_1);
            var output = track.model;
            output.setValue(10, data.start, 10);
            // Cells 3 and 4 hold the other state, so that painting shows.
            output.setValue(30, 1 - data.painted, 20);
            var content = track.content;
            mousePress(content, cellX(1), 20);
            for (var cell = 1; cell <= 4; ++cell)
                mouseMove(content, cellX(cell), 20, -1, Qt.LeftButton);
            mouseRelease(content, cellX(4), 20);
            compare(values(output, 10, 40), ones(40).map(function() { return data.painted; }));
            compare(values(output, 50, 10), zeros(10));
            verify(!content.dragMode);
            compare(content.dragValue, -1);
        }

        function test_dragOffTheStripPaintsNothingThere() {
            timeline.rightRange = 2000;
            var track = addTrack(Fixture.DIGITAL_1);
            var output = track.model;
            var content = track.content;
            // Jumps past the timeline's end and left of the strip, skipping the cells between.
            mousePress(content, cellX(1), 20);
            mouseMove(content, cellX(7), 20, -1, Qt.LeftButton);
            mouseMove(content, -30, 20, -1, Qt.LeftButton);
            mouseMove(content, -300, 20, -1, Qt.LeftButton);
            mouseRelease(content, -300, 20);
            compare(values(output, 0, 40), zeros(10).concat(ones(10)).concat(zeros(20)));
        }

        function test_hoverSliderNeedsASelection() {
            var track = addTrack(Fixture.SERVO_1);
            var slider = findChild(view(), "ServoHoverSlider");
            var content = track.content;
            mouseMove(content, cellX(3), 20);
            mouseMove(content, cellX(3) + 5, 20);
            wait(400);
            verify(!slider.visible);
            compare(track.model.getFirstSelectedIndex(), -1);
        }

        function numericField(slider) {
            return Helpers.findFirst(slider, function(item) {
                return item.textInput !== undefined;
            });
        }

        function test_hoverSliderShowsTheValueAndMovesTheSelection() {
            var track = addTrack(Fixture.SERVO_1);
            var output = track.model;
            var panel = findChild(view(), "ServoHoverSlider");
            var content = track.content;
            output.setValue(30, 45, 10);
            output.setValue(50, -20, 10);
            output.setSelected(30, true, 10);
            mouseMove(content, cellX(3), 20);
            mouseMove(content, cellX(3) + 2, 20);
            tryCompare(panel, "visible", true, 1000);
            tryCompare(panel, "opacity", 1, 1500);
            var slider = panel.slider;
            compare(numericField(slider).input, "45");
            // Beside the strip, level with its track.
            var strip = content.mapToItem(root.window, 0, 0);
            var at = panel.mapToItem(root.window, 0, 0);
            verify(at.x + panel.width <= strip.x, "left of the strip");
            compare(at.y, strip.y);

            var plus = Helpers.findFirst(slider, function(item) { return item.text === "+"; });
            mouseClick(plus);
            compare(values(output, 30, 10), ones(10).map(function() { return 46; }));
            compare(values(output, 50, 10), ones(10).map(function() { return -20; }));

            // The slider's field has the keyboard now; Escape still clears the selection.
            verify(numericField(slider).textInput.activeFocus);
            keyClick(Qt.Key_Escape);
            compare(output.getFirstSelectedIndex(), -1);

            mouseMove(content, cellX(3), 100);
            tryCompare(panel, "visible", false, 2500);
        }

        // Right-clicks source at (x, y), on the track's strip by default, and waits until the
        // menu is on screen.
        function openMenu(track, source, x, y) {
            mouseClick(source || track.content, x === undefined ? cellX(2) : x,
                       y === undefined ? 20 : y, Qt.RightButton);
            var menu = track.menu;
            verify(menu !== null, "no menu");
            verify(menu.visible);
            waitForRendering(menu);
            return menu;
        }

        function menuItem(menu, text) {
            var item = Helpers.findFirst(menu, function(i) { return i.text === text && i.itemIndex !== undefined; });
            verify(item !== null, "no menu item " + text);
            return item;
        }

        function menuTexts(menu) {
            return Helpers.findAll(menu, function(i) { return i.itemIndex !== undefined; })
                    .map(function(i) { return i.text; });
        }

        function test_syncToAudioNeedsAnAudioTrack() {
            var track = addTrack(Fixture.DIGITAL_1);
            var menu = openMenu(track);
            compare(menuTexts(menu).slice(0, 5), ["Properties", "Add Comment", "Delete", "separator", "Sync To Audio"]);
            verify(!menuItem(menu, "Sync To Audio").enabled);
            keyClick(Qt.Key_Escape);
            verify(!menu.visible);

            addTrack(Fixture.AUDIO_1);
            menu = openMenu(track);
            verify(menuItem(menu, "Sync To Audio").enabled);
            mouseClick(menuItem(menu, "Sync To Audio"));
            verify(!menu.visible);
            var window = track.content.syncWindow;
            verify(window !== null);
            tryCompare(window, "visible", true);
            compare(window.title, "Sync to Audio");
            compare(window.value, 1);
            mouseClick(findChild(window.contentItem, "windowCancelButton"));
            verify(!window.visible);
        }

        function test_deleteRemovesAtOnce() {
            var relay = addTrack(Fixture.RELAY_1);
            var servo = addTrack(Fixture.SERVO_1);
            var menu = openMenu(relay);
            mouseClick(menuItem(menu, "Delete"));
            compare(timeline.outputs.length, 1);
            verify(timeline.outputs[0] === servo.model);
        }
        function test_newOutputAsksForItsSettings() {
            timeline.addOutput(Fixture.RELAY_1);
            var output = timeline.outputs[0];
            var track = trackOf(output);
            tryVerify(function() {
                return track.content.configDialog !== null && track.content.configDialog.visible;
            }, 1000);
            compare(track.content.configDialog.model, output);
            // Closed without OK: the output goes again.
            track.content.configDialog.close();
            compare(timeline.outputs.length, 0);
        }

        function test_confirmedOutputOpensNoDialog() {
            var track = addTrack(Fixture.RELAY_1);
            wait(150);
            verify(track.content.configDialog === null);
        }

        function test_propertiesDialogOpens_data() {
            return [
                { tag: "settings button", how: "button" },
                { tag: "double click on the label", how: "label" },
                { tag: "Properties in the menu", how: "menu" },
            ];
        }

        function test_propertiesDialogOpens(data) {
            var track = addTrack(Fixture.SERVO_1);
            if (data.how === "button") {
                mouseClick(findChild(track.label, "DeviceSettingsButton"));
            } else if (data.how === "label") {
                mouseDoubleClickSequence(track.label, 60, 20);
            } else {
                mouseClick(menuItem(openMenu(track), "Properties"));
            }
            var dialog = track.content.configDialog;
            verify(dialog !== null);
            tryCompare(dialog, "visible", true);
            compare(dialog.model, track.model);
            compare(dialog.title, "Configure Output");
            dialog.close();
            compare(timeline.outputs.length, 1, "a confirmed output stays");
        }

        function test_labelShowsKindNameAndError_data() {
            return [
                { tag: "audio", connector: Fixture.AUDIO_1, icon: "ico-audio", height: 80 },
                { tag: "digital", connector: Fixture.DIGITAL_1, icon: "ico-solidstate", height: 41 },
                { tag: "relay", connector: Fixture.RELAY_1, icon: "ico-relay", height: 41 },
                { tag: "servo", connector: Fixture.SERVO_1, icon: "ico-rcservo", height: 41 },
                { tag: "wireless", connector: Fixture.WIRELESS_1, icon: "ico-rftrigger", height: 41 },
            ];
        }

        function test_labelShowsKindNameAndError(data) {
            addTrack(Fixture.DIGITAL_1 + 1);
            var track = addTrack(data.connector);
            var label = track.label;
            compare(track.deviceType, track.model.type);
            compare(track.index, track.model.index);
            compare(track.height, data.height);
            compare(label.height, data.height);
            compare(track.content.height, data.height);
            // Level with its label, below the one before it.
            compare(track.y, label.y);
            compare(label.y, 41);
            compare(label.width, label.parent.width);
            verify(label.width > 150);
            verify(String(findChild(label, "DeviceLabelIcon").source).indexOf(data.icon + ".png") > 0);
            var name = findChild(label, "TrackLabelName");
            compare(name.text, track.model.name);
            track.model.name = "Front door";
            compare(name.text, "Front door");
            var frame = findChild(label, "DeviceErrorFrame");
            verify(!frame.visible);
            track.model.error.addError(1, "The file is gone.");
            verify(frame.visible);
            compare(findChild(label, "DeviceLabelError").text, "The file is gone.");
            track.model.error.clearError(1);
            verify(!frame.visible);
        }

        function test_menuFromTheLabel() {
            var track = addTrack(Fixture.WIRELESS_1);
            var menu = openMenu(track, track.label, 60, 20);
            compare(menuTexts(menu).slice(0, 4), ["Properties", "Add Comment", "Delete", "separator"]);
            var at = track.label.mapToItem(menu.parent, 60, 20);
            compare([menu.x, menu.y], [at.x - 20, at.y - 20]);
            mouseClick(menuItem(menu, "Delete"));
            compare(timeline.outputs.length, 0);
        }

        function test_menuStaysInTheWindow() {
            var track = addTrack(Fixture.DIGITAL_1);
            var content = track.content;
            var menu = openMenu(track, content, content.width - 5, 20);
            compare(menu.x + menu.width, menu.parent.width);
            var at = content.mapToItem(menu.parent, content.width - 5, 20);
            compare(menu.y, at.y - 20);
        }

        function test_addCommentWhereTheMenuOpened() {
            addTrack(Fixture.DIGITAL_1);
            var track = addTrack(Fixture.RELAY_1);
            var before = timeline.comments.length;
            mouseClick(menuItem(openMenu(track, track.content, 300, 30), "Add Comment"));
            compare(timeline.comments.length, before + 1);
            var comment = timeline.comments[timeline.comments.length - 1];
            // The menu's corner, 20 up and left of the click, in the view's comment layer.
            compare([comment.x, comment.y], [280, 41 + 10]);
        }

        function test_servoCommandsNeedASelection() {
            var track = addTrack(Fixture.SERVO_1);
            var menu = openMenu(track);
            compare(menuTexts(menu).slice(0, 11), ["Properties", "Add Comment", "Delete", "separator",
                                                   "Select All", "Linear Ramp", "S Curve",
                                                   "Sine Wave", "Invert", "Limit Speed",
                                                   "Sync To Audio"]);
            verify(menuItem(menu, "Select All").enabled);
            ["Linear Ramp", "S Curve", "Sine Wave", "Invert", "Limit Speed",
             "Sync To Audio"].forEach(function(text) {
                verify(!menuItem(menu, text).enabled, text);
            });
            mouseClick(menuItem(menu, "Select All"));
            compare(track.model.getSelectedIndices().length, 200);
            verify(track.content.activeFocus);
            menu = openMenu(track);
            verify(menuItem(menu, "Invert").enabled);
            keyClick(Qt.Key_Escape);
        }

        function test_servoRampAndInvertFromTheMenu() {
            var track = addTrack(Fixture.SERVO_1);
            var output = track.model;
            output.min = -90;
            output.max = 90;
            [0, 7, 3, 40].forEach(function(v, i) { output.setValue(i * 10, v, 10); });
            // One slice a cell, as at 50 ms.
            zoomTo(50);
            output.selectAll();
            output.setSelected(40, false, 160);
            for (var i = 0; i < 40; ++i)
                output.setSelected(i, i % 10 === 0);
            mouseClick(menuItem(openMenu(track), "Linear Ramp"));
            compare([output.getValue(0), output.getValue(10), output.getValue(20), output.getValue(30)],
                    [0, 13, 26, 40]);
            mouseClick(menuItem(openMenu(track), "Invert"));
            compare([output.getValue(0), output.getValue(10), output.getValue(20), output.getValue(30)],
                    [0, -13, -26, -40]);
        }

        function test_sineWaveFromItsWindow() {
            var track = addTrack(Fixture.SERVO_1);
            var output = track.model;
            output.min = 0;
            output.max = 90;
            output.setSelected(0, true, 20);
            mouseClick(menuItem(openMenu(track), "Sine Wave"));
            var window = track.content.sineWindow;
            tryCompare(window, "visible", true);
            compare(window.title, "Sine Frequency");
            compare(window.value, 0.1);
            window.spinBox.value = 1;
            compare(window.slider.value, 1);
            mouseClick(findChild(window.contentItem, "windowOkButton"));
            verify(!window.visible);
            compare([output.getValue(0), output.getValue(5), output.getValue(10), output.getValue(15)],
                    [45, 90, 45, 0]);
            compare(output.getValue(20), 0, "unselected slices keep their values");
        }

        function test_sliderAndSpinBoxFollowEachOther() {
            var track = addTrack(Fixture.DIGITAL_1);
            track.content.syncToAudio();
            var window = track.content.syncWindow;
            tryCompare(window, "visible", true);
            window.slider.value = 37;
            compare(window.spinBox.value, 37);
            window.spinBox.value = 80;
            compare(window.slider.value, 80);
            compare(window.value, 80);
            window.close();
            track.content.syncToAudio();
            compare(window.value, 1, "each opening starts over");
            window.close();
        }

        function test_longerAudioExtendsTheTimeline() {
            timeline.rightRange = 50;
            var track = addTrack(Fixture.AUDIO_1);
            var output = track.model;
            output.file = testDataFolder + "/tone.wav";
            tryVerify(function() { return output.duration > 50; }, 5000);
            var duration = track.content.duration;
            compare(duration, output.duration);
            tryCompare(timeline, "rightRange", duration);
            compare(output.endTime, duration);
            // A shorter timeline ends the sound early; lengthened again, the sound is whole again.
            timeline.rightRange = 50;
            compare(output.endTime, 50);
            timeline.rightRange = 10000;
            compare(output.endTime, duration);
            fuzzyCompare(track.content.stream.width, duration / 10, 1);
        }
        function test_menuEntriesLieApartWhenItShows() {
            var track = addTrack(Fixture.SERVO_1);
            mouseClick(track.content, cellX(2), 20, Qt.RightButton);
            // No frame has passed: the entries must already be in place under the mouse.
            var menu = track.menu;
            var entries = Helpers.findAll(menu, function(i) { return i.itemIndex !== undefined; });
            compare(entries.length, 16);
            compare(entries.map(function(e) { return e.y; }),
                    [0, 25, 50, 75, 91, 116, 141, 166, 191, 216, 241, 266, 282, 307, 332, 357]);
            compare(menu.height, 382);
            compare(entries.filter(function(e) { return e.hovered; }).length <= 1, true);
        }
        function test_servoDragSpreadsTheSelection() {
            var track = addTrack(Fixture.SERVO_1);
            var output = track.model;
            output.setSelected(150, true, 10);
            var content = track.content;
            mousePress(content, cellX(2), 20);
            for (var cell = 2; cell <= 5; ++cell)
                mouseMove(content, cellX(cell), 20, -1, Qt.LeftButton);
            mouseRelease(content, cellX(5), 20);
            compare(selection(output), run(20, 40));
            // Starting on a selected cell with Ctrl unselects it and paints that.
            mousePress(content, cellX(3), 20, Qt.LeftButton, Qt.ControlModifier);
            mouseMove(content, cellX(4), 20, -1, Qt.LeftButton);
            mouseRelease(content, cellX(4), 20);
            compare(selection(output), run(20, 10).concat(run(50, 10)));
        }
    }
}

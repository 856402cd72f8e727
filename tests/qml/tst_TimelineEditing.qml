import QtQuick 2.5
import QtTest 1.1
import Project 1.0
import Controller 1.0
import "qrc:/qml/qml/Kelvora/Timeline/TimeMath.js" as TimeMath
import "DialogFixture.js" as Fixture
import "TestHelpers.js" as Helpers

// Seeking, zooming, copying and pasting in the timelines of the real main window, with the mouse
// and the keys as a user does.
Item {
    id: root

    width: 1600
    height: 1000

    property var window: null

    TestCase {
        id: testCase
        name: "TimelineEditing"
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
            timeline.rightRange = 12000;
            compare(view().model, timeline);
        }

        function cleanup() {
            root.window.height = root.height;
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

        function addTrack(connector, owner) {
            var on = owner === undefined ? timeline : owner;
            on.addOutput(connector);
            var output = on.outputs[on.outputs.length - 1];
            output.isNew = false;
            var tracks = view().tracks.filter(function(t) { return t.model === output; });
            compare(tracks.length, 1);
            waitForRendering(tracks[0]);
            return tracks[0];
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

        function selection(output) {
            var list = output.getSelectedIndices();
            var copy = [];
            for (var i = 0; i < list.length; ++i)
                copy.push(list[i]);
            return copy;
        }

        function range(from, count) {
            var list = [];
            for (var i = from; i < from + count; ++i)
                list.push(i);
            return list;
        }

        function perMs() {
            return TimeMath.pixelsPerMs(view().timeScale, view().timeResolution);
        }

        // Gives the view the keyboard with a click on the empty part of its track area.
        function focusView() {
            var area = view().trackArea;
            mouseClick(area, area.width / 2, area.height - 10);
        }

        function test_rulerSeeksAndKeepsTheLength_data() {
            return [
                { tag: "click", from: 430, to: 430, time: 4300 },
                { tag: "drag", from: 200, to: 617, time: 6150 }
            ];
        }

        function test_rulerSeeksAndKeepsTheLength(data) {
            var ruler = view().ruler;
            mousePress(ruler, data.from, 5);
            for (var x = data.from; x < data.to; x += 50)
                mouseMove(ruler, x, 5, -1, Qt.LeftButton);
            mouseMove(ruler, data.to, 5, -1, Qt.LeftButton);
            mouseRelease(ruler, data.to, 5);
            compare(Number(timeline.playback.time), data.time);
            compare(timeline.rightRange, 12000);
            compare(findChild(view(), "RangeHandle").x, 1200);
            compare(findChild(root.window, "TimeReadout").text, TimeMath.clockText(data.time));
            tryCompare(view().playHead, "x", data.time * perMs(), 1000);
            var handle = findChild(view(), "PlayHeadHandle");
            verify(handle.visible && handle.width > 5);
        }

        function test_theReadoutFollowsTheShownTab() {
            var readout = findChild(root.window, "TimeReadout");
            var tabs = findChild(root.window, "TabView");
            timeline.playback.time = 2500;
            compare(readout.text, "0:02.50");
            tabs.currentIndex = 0;
            verify(readout.visible);
            compare(readout.text, TimeMath.clockText(Number(ProjectModel.playback.time)));
            verify(readout.text !== "0:02.50");
            tabs.currentIndex = 1;
            compare(readout.text, "0:02.50");
        }

        function test_theEndHandleShowsTheLengthWhileDragged() {
            var handle = findChild(view(), "RangeHandle");
            var readout = findChild(view(), "LengthReadout");
            timeline.rightRange = 6000;
            var start = handle.mapToItem(root.window, 3, handle.height / 2);
            verify(!readout.visible);
            mousePress(root.window, start.x, start.y);
            for (var dx = 10; dx <= 100; dx += 10)
                mouseMove(root.window, start.x - dx, start.y, -1, Qt.LeftButton);
            verify(readout.visible);
            compare(readout.children[0].text, TimeMath.clockText(view().ruler.rightRangeMs));
            mouseRelease(root.window, start.x - 100, start.y);
            verify(!readout.visible);
            compare(timeline.rightRange, 5000);
        }

        function test_keysMoveThePlayHead_data() {
            return [
                { tag: "Home", key: Qt.Key_Home, from: 5000, to: 0 },
                { tag: "End", key: Qt.Key_End, from: 5000, to: 12000 },
                { tag: "Left", key: Qt.Key_Left, from: 5000, to: 4500 },
                { tag: "Right", key: Qt.Key_Right, from: 5000, to: 5500 },
                { tag: "Left at the start", key: Qt.Key_Left, from: 0, to: 0 },
                { tag: "Right at the end", key: Qt.Key_Right, from: 11800, to: 12000 }
            ];
        }

        function test_keysMoveThePlayHead(data) {
            timeline.playback.time = data.from;
            focusView();
            keyClick(data.key);
            compare(Number(timeline.playback.time), data.to);
            compare(timeline.rightRange, 12000);
        }

        function test_zoomKeepsTheTimeUnderThePointer_data() {
            return [
                { tag: "in", delta: 120, steps: 1 },
                { tag: "out", delta: -120, steps: 1 },
                { tag: "in to a finer grid", delta: 120, steps: 3 },
                { tag: "out to a coarser grid", delta: -120, steps: 3 }
            ];
        }

        function test_zoomKeepsTheTimeUnderThePointer(data) {
            timeline.rightRange = 300000;
            var area = view().trackArea;
            view().scrollBar.setPosition(20000);
            var pointerX = 437;
            var time = (view().position + pointerX) / perMs();
            var scale = view().timeScale;
            for (var i = 0; i < data.steps; ++i)
                mouseWheel(area, pointerX, 100, 0, data.delta, Qt.NoButton, Qt.ControlModifier);
            verify(view().timeScale !== scale || data.steps > 1);
            fuzzyCompare(time * perMs() - view().position, pointerX, 1);
        }

        function test_keysAndButtonsZoomAroundThePlayHead_data() {
            return [
                { tag: "Ctrl+plus", key: Qt.Key_Plus },
                { tag: "Ctrl+minus", key: Qt.Key_Minus },
                { tag: "the zoom buttons", key: 0 }
            ];
        }

        function test_keysAndButtonsZoomAroundThePlayHead(data) {
            timeline.rightRange = 300000;
            timeline.playback.time = 106000;
            tryCompare(view().playHead, "x", 106000 * perMs(), 1000);
            view().scrollBar.setPosition(10000);
            var headX = 106000 * perMs() - view().position;
            verify(headX > 0 && headX < view().trackArea.width);
            if (data.key !== 0) {
                focusView();
                keyClick(data.key, Qt.ControlModifier);
            } else {
                var plus = findChild(view().scaleSlider, "ZoomToFitButton").parent.children[2];
                compare(plus.text, "+");
                mouseClick(plus);
            }
            verify(view().timeScale !== 1.0);
            fuzzyCompare(106000 * perMs() - view().position, headX, 1);
        }

        function test_theWheelScrolls_data() {
            return [
                { tag: "alone: the tracks", modifiers: Qt.NoModifier, tracks: true },
                { tag: "with Shift: the time", modifiers: Qt.ShiftModifier, tracks: false }
            ];
        }

        function test_theWheelScrolls(data) {
            timeline.rightRange = 60000;
            root.window.height = 420;
            for (var i = 0; i < 6; ++i)
                addTrack(Fixture.DIGITAL_1 + i);
            addTrack(Fixture.RELAY_1);
            var flick = findChild(view(), "LabelsView").flickableItem;
            verify(flick.contentHeight > flick.height,
                   "the tracks overflow: " + flick.contentHeight + " in " + flick.height);
            mouseWheel(view().trackArea, 300, 50, 0, -120, Qt.NoButton, data.modifiers);
            compare(view().timeScale, 1.0);
            compare(flick.contentY > 0, data.tracks);
            compare(view().position > 0, !data.tracks);
        }

        function test_zoomToFitShowsTheWholeTimeline_data() {
            return [
                { tag: "12 s", range: 12000 },
                { tag: "1 min", range: 60000 },
                { tag: "4 min", range: 240000 },
                { tag: "1 s", range: 1000 }
            ];
        }

        function test_zoomToFitShowsTheWholeTimeline(data) {
            timeline.rightRange = data.range;
            view().scrollBar.setPosition(500);
            mouseClick(findChild(view(), "ZoomToFitButton"));
            var width = view().trackArea.width;
            compare(view().position, 0);
            verify(data.range * perMs() <= width, "fits");
            // The next step in would not.
            view().zoomAt(1, 0);
            verify(data.range * perMs() > width - 10, "the closest fit");
        }

        function test_theLastPartialCellIsDrawnAndTheHandleSitsAtTheEnd() {
            var track = addTrack(Fixture.DIGITAL_1);
            track.model.setValue(0, 1, 240);
            view().scaleSlider.zoomOut();
            view().scaleSlider.zoomOut();
            compare(view().timeResolution, 5000);
            var ms = perMs();
            compare(findChild(view(), "RangeHandle").x, 12000 * ms);
            compare(findChild(track.content, "TimelineSlices").rightRange, 12000);
            // The grid shades from 12 s on, also inside the cell from 10 s to 15 s.
            var grid = findChild(view(), "GridArea");
            var shadeOf = function(t) {
                var cell = grid.itemAt(t * ms + grid.contentX, 5);
                verify(cell !== null, "a grid cell at " + t);
                return cell.children[0];
            };
            verify(!shadeOf(7000).visible);
            verify(shadeOf(11000).visible);
            compare(shadeOf(11000).x, 2000 * ms);
            verify(shadeOf(16000).visible);
            compare(shadeOf(16000).x, 1);
        }

        // Shift+Alt and a drag from cell 2 to cell 4 over the first two of three tracks.
        function boxSelect(tracks) {
            var area = view().trackArea;
            var top = tracks[0].mapToItem(area, 0, 5);
            var bottom = tracks[1].mapToItem(area, 0, tracks[1].height - 5);
            mousePress(area, 2 * 50 + 10, top.y, Qt.LeftButton, Qt.ShiftModifier | Qt.AltModifier);
            mouseMove(area, 3 * 50 + 10, (top.y + bottom.y) / 2, -1, Qt.LeftButton);
            mouseMove(area, 4 * 50 + 10, bottom.y, -1, Qt.LeftButton);
            mouseRelease(area, 4 * 50 + 10, bottom.y);
        }

        function test_boxSelectionCopyPasteAndClearAcrossTimelines() {
            var first = [addTrack(Fixture.DIGITAL_1), addTrack(Fixture.SERVO_1),
                         addTrack(Fixture.RELAY_1)];
            var digital = first[0].model;
            var servo = first[1].model;
            servo.neutral = 12;
            for (var i = 0; i < 60; ++i) {
                digital.setValue(i, i % 3 === 0 ? 1 : 0);
                servo.setValue(i, i - 30);
            }
            first[2].model.setValue(0, 1, 60);
            boxSelect(first);
            compare(selection(digital), range(20, 30));
            compare(selection(servo), range(20, 30));
            compare(selection(first[2].model), [], "the box did not reach it");
            keyClick(Qt.Key_C, Qt.ControlModifier);

            var copiedDigital = values(digital, 20, 30);
            var copiedServo = values(servo, 20, 30);
            ProjectModel.addTimeline();
            var other = ProjectModel.timelines[1];
            compare(view().model, other);
            other.rightRange = 12000;
            var target = [addTrack(Fixture.SERVO_1, other), addTrack(Fixture.DIGITAL_1, other)];
            mouseClick(view().ruler, 200, 5);
            compare(Number(other.playback.time), 2000);
            keyClick(Qt.Key_V, Qt.ControlModifier);
            compare(values(target[1].model, 40, 30), copiedDigital, "digital into digital");
            compare(values(target[0].model, 40, 30), copiedServo, "servo into servo");
            compare(values(target[1].model, 0, 40), repeated(0, 40), "nothing before it");
            compare(values(target[1].model, 70, 10), repeated(0, 10), "nothing after it");
            compare(ProjectModel.undoText, "Paste");
            ProjectModel.undo();
            compare(values(target[1].model, 40, 30), repeated(0, 30));
            compare(values(target[0].model, 40, 30), repeated(0, 30));
            ProjectModel.redo();
            compare(values(target[0].model, 40, 30), copiedServo);

            var tabs = findChild(root.window, "TabView");
            tabs.currentIndex = 1;
            compare(view().model, timeline);
            focusView();
            keyClick(Qt.Key_Delete);
            compare(values(digital, 20, 30), repeated(0, 30));
            compare(values(servo, 20, 30), repeated(12, 30), "servo to its neutral position");
            compare(values(servo, 50, 3), [20, 21, 22], "unselected cells kept");
            compare(ProjectModel.undoText, "Clear");
            ProjectModel.undo();
            compare(values(digital, 20, 30), copiedDigital);
            compare(values(servo, 20, 30), copiedServo);
            keyClick(Qt.Key_Escape);
            compare(selection(digital), []);
            compare(selection(servo), []);
        }

        function cellX(cell) {
            return cell * 50 + 25;
        }

        function test_theServoSliderLeavesTheNeighbourCellsAlone() {
            var track = addTrack(Fixture.SERVO_1);
            var output = track.model;
            var content = track.content;
            for (var i = 0; i < 120; ++i)
                output.setValue(i, 10);
            mouseClick(content, cellX(3), 20);
            compare(selection(output), range(30, 10));
            mouseMove(content, cellX(3), 20);
            mouseMove(content, cellX(3) + 2, 20);
            var panel = findChild(view(), "ServoHoverSlider");
            tryCompare(panel, "visible", true, 1000);
            // Clicks on the next cells reach the strip while the slider is shown.
            mouseClick(content, cellX(5), 20, Qt.LeftButton, Qt.ShiftModifier);
            compare(selection(output), range(30, 30));
            mouseClick(content, cellX(11), 20);
            compare(selection(output), range(110, 10));
            compare(values(output, 0, 120), repeated(10, 120));
            // It lies over the track's label, left of the strip and of the settings button.
            var edge = panel.mapToItem(root.window, panel.width, 0);
            verify(edge.x <= content.mapToItem(root.window, 0, 0).x);
            var button = findChild(track.label, "DeviceSettingsButton");
            verify(edge.x <= button.mapToItem(root.window, 0, 0).x, "the settings button is free");
        }

        function test_longTabNamesEndInAnEllipsis_data() {
            return [
                { tag: "short", name: "Intro", truncated: false },
                { tag: "long", name: "The very long opening sequence of the show", truncated: true }
            ];
        }

        function test_longTabNamesEndInAnEllipsis(data) {
            timeline.name = data.name;
            var named = function(under, name) {
                return Helpers.findFirst(under, function(item) { return item.objectName === name; });
            };
            var tab = named(root.window, "Tab1");
            verify(tab !== null);
            var shown = named(tab, "TabTitleShown");
            compare(shown.text, data.name);
            compare(shown.truncated, data.truncated);
            compare(shown.elide, Text.ElideRight);
            verify(shown.width <= 100);
            verify(shown.visible);
            compare(named(tab, "TabTitle").opacity, 0);
        }
    }
}

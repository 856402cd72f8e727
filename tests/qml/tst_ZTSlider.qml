import QtQuick 2.1
import QtTest 1.0
import "qrc:/qml/qml/Kelvora/Components"
import "qrc:/qml/qml/Kelvora/Components/SliderMath.js" as SliderMath
import "TestHelpers.js" as Helpers

Item {
    id: top
    width: 600
    height: 200

    Component {
        id: sliderComponent
        ZTSlider {
            x: 60
            y: 20
            width: 300
        }
    }

    Component {
        id: spyComponent
        SignalSpy {}
    }

    Item {
        id: elsewhere
        width: 10
        height: 10
    }

    TestCase {
        name: "ZTSlider"
        when: windowShown

        function create(properties) {
            var slider = createTemporaryObject(sliderComponent, top, properties);
            verify(slider !== null);
            return slider;
        }

        function spy(target, signalName) {
            return createTemporaryObject(spyComponent, top, { target: target, signalName: signalName });
        }

        function handleOf(slider) {
            return Helpers.findFirst(slider, function(item) {
                return item.source !== undefined && String(item.source).indexOf("slider-pointer") >= 0;
            });
        }

        function trackOf(slider) {
            return handleOf(slider).parent;
        }

        function travel(slider) {
            return trackOf(slider).width - handleOf(slider).width;
        }

        function sum(offsetSpy) {
            var total = 0;
            for (var i = 0; i < offsetSpy.count; ++i)
                total += offsetSpy.signalArguments[i][0];
            return total;
        }

        function test_dragModes_data() {
            return [
                { tag: "value mode without Shift", changeToOffset: false, shift: false, offsets: false },
                { tag: "value mode with Shift", changeToOffset: false, shift: true, offsets: true },
                { tag: "offset mode without Shift", changeToOffset: true, shift: false, offsets: true },
                { tag: "offset mode with Shift", changeToOffset: true, shift: true, offsets: false }
            ];
        }

        function test_dragModes(data) {
            var slider = create({ changeToOffset: data.changeToOffset, value: 50 });
            var offsets = spy(slider, "valueOffset");
            var handle = handleOf(slider);
            var startX = handle.x;
            fuzzyCompare(startX, travel(slider) / 2, 0.01);
            mouseDrag(handle, handle.width / 2, handle.height / 2, 60, 0, Qt.LeftButton,
                      data.shift ? Qt.ShiftModifier : Qt.NoModifier);
            verify(handle.x > startX + 40);
            var reached = SliderMath.valueAt(handle.x, travel(slider), 0, 100);
            if (data.offsets) {
                verify(offsets.count > 0);
                compare(sum(offsets), Math.floor(reached - 50));
                compare(slider.value, 50);
            } else {
                compare(offsets.count, 0);
                fuzzyCompare(slider.value, reached, 0.0001);
            }
        }

        function test_slowDragAddsUpOffsets() {
            var slider = create({ changeToOffset: true, minimumValue: -90, maximumValue: 90, value: 0 });
            var offsets = spy(slider, "valueOffset");
            var handle = handleOf(slider);
            var start = handle.x;
            mousePress(handle, 6, 8);
            for (var step = 1; step <= 40; ++step)
                mouseMove(handle.parent, start + 6 + step, handle.y + 8);
            mouseRelease(handle.parent, start + 6 + 40, handle.y + 8);
            var reached = SliderMath.valueAt(handle.x, travel(slider), -90, 90);
            verify(reached > 10);
            compare(sum(offsets), Math.floor(reached));
        }

        function test_setValueOutsideTheRange_data() {
            return [
                { tag: "above", value: 150, position: 1.0 },
                { tag: "below", value: -20, position: 0.0 },
                { tag: "inside", value: 40, position: 0.4 }
            ];
        }

        function test_setValueOutsideTheRange(data) {
            var slider = create({ value: 10 });
            var offsets = spy(slider, "valueOffset");
            var values = spy(slider, "valueChanged");
            slider.setValue(data.value);
            fuzzyCompare(handleOf(slider).x, data.position * travel(slider), 0.0001);
            compare(slider.value, 10);
            compare(values.count, 0);
            compare(offsets.count, 0);
        }

        function test_stepButtons_data() {
            return [
                { tag: "plus in value mode", changeToOffset: false, button: "+", value: 31, offset: 0 },
                { tag: "minus in value mode", changeToOffset: false, button: "-", value: 29, offset: 0 },
                { tag: "plus in offset mode", changeToOffset: true, button: "+", value: 30, offset: 1 },
                { tag: "minus in offset mode", changeToOffset: true, button: "-", value: 30, offset: -1 }
            ];
        }

        function test_stepButtons(data) {
            var slider = create({ incrVisible: true, changeToOffset: data.changeToOffset, value: 30 });
            var offsets = spy(slider, "valueOffset");
            var handleX = handleOf(slider).x;
            var button = Helpers.findFirst(slider, function(item) {
                return item.text === data.button && item.width === 14;
            });
            verify(button !== null);
            verify(button.visible);
            mousePress(button);
            mouseRelease(button);
            compare(slider.value, data.value);
            compare(offsets.count, data.offset === 0 ? 0 : 1);
            if (data.offset !== 0)
                compare(offsets.signalArguments[0][0], data.offset);
            compare(handleOf(slider).x, handleX);
        }

        function test_wheelMovesByOneTick_data() {
            return [
                { tag: "away from the user", delta: 120, value: 51 },
                { tag: "towards the user", delta: -120, value: 49 }
            ];
        }

        function test_wheelMovesByOneTick(data) {
            var slider = create({ value: 50 });
            var track = trackOf(slider);
            mouseWheel(track, 20, 3, 0, data.delta);
            fuzzyCompare(slider.value, data.value, 0.0001);
        }

        function test_clickOnTrackMovesTheHandleAndTakesFocus() {
            var slider = create({ value: 0 });
            var track = trackOf(slider);
            elsewhere.forceActiveFocus();
            mouseClick(track, 200, 3);
            compare(handleOf(slider).x, 200);
            verify(slider.hasFocus);
            fuzzyCompare(slider.value, 200 / travel(slider) * 100, 0.0001);
        }

        function test_scaleSpacing_data() {
            return [
                { tag: "300 wide, 0..100 by 10", width: 300, minimum: 0, maximum: 100, interval: 10,
                  spacing: 27.2, count: 11 },
                { tag: "350 wide, -180..180 by 10", width: 350, minimum: -180, maximum: 180, interval: 10,
                  spacing: 336 / 36 - 1.4, count: 37 },
                { tag: "350 wide, 0..100 by 5", width: 350, minimum: 0, maximum: 100, interval: 5,
                  spacing: 16.8 - 1.4, count: 21 },
                { tag: "empty range", width: 300, minimum: 5, maximum: 5, interval: 10, spacing: 0, count: 0 }
            ];
        }

        function test_scaleSpacing(data) {
            var scale = SliderMath.scale(data.width, data.minimum, data.maximum, data.interval);
            fuzzyCompare(scale.spacing, data.spacing, 0.0001);
            compare(scale.count, data.count);
            var slider = create({ width: data.width, minimumValue: data.minimum,
                                  maximumValue: data.maximum, scaleInterval: data.interval });
            var ticks = findChild(slider, "ScaleTicks");
            compare(ticks.tickXs.length, data.count);
        }

        function test_scaleFollowsTheWidth() {
            var slider = create({ width: 300 });
            slider.width = 154;
            var ticks = findChild(slider, "ScaleTicks");
            compare(ticks.tickXs.length, 11);
            fuzzyCompare(ticks.tickXs[1] - ticks.tickXs[0], 13.6, 0.0001);
            // Painted again for the new width.
            tryCompare(ticks, "paintedXs", ticks.tickXs);
        }

        function test_zeroLabelOnlyForNegativeMinimum_data() {
            return [
                { tag: "negative", minimum: -180, x: 180 / 360 * 342 - 4 },
                { tag: "zero", minimum: 0, x: 0 }
            ];
        }

        function test_zeroLabelOnlyForNegativeMinimum(data) {
            var slider = create({ width: 350, minimumValue: data.minimum, maximumValue: 180, unit: "°" });
            var zeros = Helpers.findAll(slider, function(item) {
                return item.text === "0°" && item.visible;
            });
            compare(zeros.length, 1);
            fuzzyCompare(zeros[0].x, data.x, 0.0001);
        }

        function test_numericFieldSetsTheValue_data() {
            return [
                { tag: "value mode", changeToOffset: false, value: 70, offsets: 0 },
                { tag: "offset mode", changeToOffset: true, value: 20, offsets: 50 }
            ];
        }

        function test_numericFieldSetsTheValue(data) {
            var slider = create({ numericVisible: true, changeToOffset: data.changeToOffset,
                                  value: 20, refocusDelay: 20 });
            var offsets = spy(slider, "valueOffset");
            var field = Helpers.findFirst(slider, function(item) {
                return item.validator !== undefined && item.selectByMouse !== undefined;
            });
            verify(field.activeFocus);
            compare(field.text, "20");
            compare(field.selectedText, "20");
            keyClick(Qt.Key_7);
            keyClick(Qt.Key_0);
            compare(field.text, "70");
            compare(slider.value, data.value);
            compare(sum(offsets), data.offsets);
            fuzzyCompare(handleOf(slider).x, 0.7 * travel(slider), 0.0001);
            verify(slider.hasFocus);
            tryCompare(field, "selectedText", "70");
        }

        function test_numericTextFitsItsField() {
            var slider = create({ numericVisible: true, value: 88 });
            var field = Helpers.findFirst(slider, function(item) {
                return item.validator !== undefined && item.selectByMouse !== undefined;
            });
            verify(field.contentHeight > 0);
            verify(field.height >= field.contentHeight,
                   "text " + field.contentHeight + " px high in " + field.height + " px");
        }

        function test_numericFieldTakesTheFocusBack() {
            var slider = create({ numericVisible: true });
            var field = Helpers.findFirst(slider, function(item) {
                return item.validator !== undefined && item.selectByMouse !== undefined;
            });
            verify(field.activeFocus);
            elsewhere.forceActiveFocus();
            verify(field.activeFocus);
            slider.visible = false;
            elsewhere.forceActiveFocus();
            verify(elsewhere.activeFocus);
        }

        function test_onlyTheNewestFieldTakesTheFocusBack() {
            var first = create({ numericVisible: true });
            var second = create({ y: 100, numericVisible: true });
            var isField = function(item) {
                return item.validator !== undefined && item.selectByMouse !== undefined;
            };
            var firstField = Helpers.findFirst(first, isField);
            var secondField = Helpers.findFirst(second, isField);
            verify(secondField.activeFocus);
            // Both would take the focus back from each other forever; the newer one keeps it.
            firstField.forceActiveFocus();
            verify(secondField.activeFocus);
            elsewhere.forceActiveFocus();
            verify(secondField.activeFocus);
            second.visible = false;
            elsewhere.forceActiveFocus();
            verify(elsewhere.activeFocus);
        }

        function test_sliderXIsTheHandleCentre() {
            var slider = create({ value: 0 });
            slider.setValue(100);
            var handle = handleOf(slider);
            compare(slider.sliderX, trackOf(slider).x + handle.x + handle.width / 2);
            compare(slider.sliderX, 4 + travel(slider) + handle.width / 2);
        }
    }
}

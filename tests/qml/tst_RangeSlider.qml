import QtQuick 2.1
import QtTest 1.0
import "qrc:/qml/qml/Kelvora/Components"
import "qrc:/qml/qml/Kelvora/Components/SliderMath.js" as SliderMath
import "TestHelpers.js" as Helpers

Item {
    id: top
    width: 500
    height: 200

    Component {
        id: sliderComponent
        RangeSlider {
            x: 20
            y: 20
            width: 350
        }
    }

    TestCase {
        name: "RangeSlider"
        when: windowShown

        function create(properties) {
            var slider = createTemporaryObject(sliderComponent, top, properties);
            verify(slider !== null);
            return slider;
        }

        function handles(slider) {
            return Helpers.findAll(slider, function(item) {
                return item.source !== undefined && String(item.source).indexOf("slider-pointer") >= 0;
            });
        }

        function travel(slider) {
            var handle = handles(slider)[0];
            return handle.parent.width - handle.width;
        }

        function test_defaults() {
            var slider = create({ width: 100 });
            compare(slider.height, 50);
            compare(slider.minValue, 0);
            compare(slider.maxValue, 100);
            compare(slider.unit, " %");
        }

        function test_rangeRule_data() {
            return [
                { tag: "maxValue 52 pushes minValue down", set: { maxValue: 52 }, minValue: 47, maxValue: 52 },
                { tag: "minValue 98 pushes maxValue up, capped by the lower yield first",
                  set: { minValue: 98 }, minValue: 95, maxValue: 100 },
                { tag: "minValue below minimum", set: { minValue: -30 }, minValue: 0, maxValue: 100 },
                { tag: "maxValue above maximum", set: { maxValue: 130 }, minValue: 50, maxValue: 100 },
                { tag: "minimum raised over minValue", set: { minimum: 60 }, minValue: 60, maxValue: 100 },
                { tag: "maximum lowered under maxValue", set: { maximum: 80 }, minValue: 50, maxValue: 80 },
                { tag: "values exactly 5 apart stay", set: { maxValue: 55 }, minValue: 50, maxValue: 55 }
            ];
        }

        function test_rangeRule(data) {
            var slider = create({ minValue: 50 });
            compare(slider.minValue, 50);
            for (var key in data.set)
                slider[key] = data.set[key];
            compare(slider.minValue, data.minValue);
            compare(slider.maxValue, data.maxValue);
            verify(slider.maxValue - slider.minValue >= 5);
        }

        function test_ruleFunction_data() {
            return [
                { tag: "in order", values: [50, 52, 0, 100], result: [47, 52] },
                { tag: "both outside", values: [-10, 140, 0, 100], result: [0, 100] },
                { tag: "crossed", values: [80, 20, 0, 100], result: [15, 20] },
                { tag: "negative range", values: [-200, 200, -180, 180], result: [-180, 180] }
            ];
        }

        function test_ruleFunction(data) {
            var v = data.values;
            var range = SliderMath.rangeRule(v[0], v[1], v[2], v[3]);
            compare(range.minValue, data.result[0]);
            compare(range.maxValue, data.result[1]);
        }

        function test_handlesArePlacedByValue() {
            var slider = create({ minimum: -180, maximum: 180, minValue: -90, maxValue: 45 });
            var pair = handles(slider);
            var scaling = travel(slider) / 360;
            fuzzyCompare(pair[0].x, 90 * scaling, 0.0001);
            fuzzyCompare(pair[1].x, 225 * scaling, 0.0001);
            slider.maxValue = 180;
            fuzzyCompare(pair[1].x, travel(slider), 0.0001);
        }

        function test_initialValuesInAnyOrder_data() {
            return [
                { tag: "values first", properties: { minValue: -90, maxValue: 150, minimum: -180, maximum: 180 } },
                { tag: "range first", properties: { minimum: -180, maximum: 180, minValue: -90, maxValue: 150 } }
            ];
        }

        function test_initialValuesInAnyOrder(data) {
            var slider = create(data.properties);
            compare(slider.minValue, -90);
            compare(slider.maxValue, 150);
            fuzzyCompare(handles(slider)[0].x, 90 / 360 * travel(slider), 0.0001);
        }

        function test_draggingSetsTheValue() {
            var slider = create({ minValue: 0, maxValue: 100 });
            var pair = handles(slider);
            mouseDrag(pair[0], 6, 8, 100, 0);
            verify(pair[0].x > 80);
            fuzzyCompare(slider.minValue, pair[0].x / travel(slider) * 100, 0.0001);
        }

        function test_lowerHandleStopsShortOfTheUpper() {
            var slider = create({ minValue: 0, maxValue: 30 });
            var pair = handles(slider);
            mouseDrag(pair[0], 6, 8, 300, 0);
            compare(slider.maxValue, 30);
            compare(slider.minValue, 25);
            fuzzyCompare(pair[0].x, 25 / 100 * travel(slider), 0.0001);
            verify(pair[0].x <= pair[1].x - 5);
        }

        function test_upperHandleStopsShortOfTheLower() {
            var slider = create({ minValue: 60, maxValue: 100 });
            var pair = handles(slider);
            mouseDrag(pair[1], 6, 8, -300, 0);
            // The lower value yields first: pressed against it, the upper handle pushes it down.
            verify(slider.maxValue < 66);
            fuzzyCompare(slider.maxValue - slider.minValue, 5, 0.0001);
            fuzzyCompare(pair[1].x, slider.maxValue / 100 * travel(slider), 0.0001);
            fuzzyCompare(pair[0].x, slider.minValue / 100 * travel(slider), 0.0001);
        }

        function test_leftKeyMovesTheFocusedHandle_data() {
            return [
                { tag: "far from the edge", minValue: 50, moves: true },
                { tag: "at the edge", minValue: 0, moves: false }
            ];
        }

        function test_leftKeyMovesTheFocusedHandle(data) {
            var slider = create({ minValue: data.minValue, maxValue: 100 });
            var lower = handles(slider)[0];
            var before = lower.x;
            mousePress(lower, 6, 8);
            mouseRelease(lower, 6, 8);
            verify(lower.activeFocus);
            keyClick(Qt.Key_Left);
            compare(lower.x, data.moves ? before - 5 : before);
        }

        function test_clickMovesTheNearerHandle() {
            var slider = create({ minValue: 20, maxValue: 80 });
            var pair = handles(slider);
            var track = pair[0].parent;
            var upperBefore = pair[1].x;
            mouseClick(track, 30, 3);
            fuzzyCompare(pair[0].x, 30 - pair[0].width / 2, 0.0001);
            compare(pair[1].x, upperBefore);
            mouseClick(track, track.width - 20, 3);
            fuzzyCompare(pair[1].x, track.width - 20 - pair[1].width / 2, 0.0001);
        }
    }
}

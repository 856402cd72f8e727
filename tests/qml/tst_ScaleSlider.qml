import QtQuick 2.1
import QtTest 1.0
import "qrc:/qml/qml/Kelvora/Components"
import "qrc:/qml/qml/Kelvora/Components/ScaleMath.js" as ScaleMath
import "TestHelpers.js" as Helpers

Item {
    id: top
    width: 400
    height: 100

    Component {
        id: scaleComponent
        ScaleSlider {}
    }

    TestCase {
        name: "ScaleSlider"
        when: windowShown

        function create() {
            var slider = createTemporaryObject(scaleComponent, top);
            verify(slider !== null);
            return slider;
        }

        function state(slider) {
            return [slider.timeResolution, slider.timeScale];
        }

        function test_startState() {
            var slider = create();
            compare(state(slider), [500, 1.0]);
            compare(slider.diff, 0.4);
            compare(slider.width, 198);
            compare(slider.height, 20);
        }

        // The field is lower than the usual text box: its digits must not lose their tops.
        function test_resolutionTextFitsItsField_data() {
            return [{ tag: "500 ms", zoom: "" }, { tag: "50 ms", zoom: "zoomIn" },
                    { tag: "5 s", zoom: "zoomOut" }];
        }

        function test_resolutionTextFitsItsField(data) {
            var slider = create();
            if (data.zoom !== "") {
                slider[data.zoom]();
                slider[data.zoom]();
            }
            var field = findChild(slider, "ResolutionField");
            verify(field !== null);
            var input = field.textInput;
            verify(input.contentHeight > 0);
            verify(input.height >= input.contentHeight,
                   "text " + input.contentHeight + " px high in " + input.height + " px");
            verify(input.y >= 0 && input.y + input.height <= field.height);
        }

        function test_zoomSequences_data() {
            return [
                { tag: "zoom in", zoom: "zoomIn",
                  steps: [[500, 1.4], [50, 0.4], [50, 0.8], [50, 1.2], [50, 1.6], [50, 1.6]] },
                { tag: "zoom out", zoom: "zoomOut",
                  steps: [[500, 0.6], [5000, 1.6], [5000, 1.2], [5000, 0.8], [5000, 0.4], [5000, 0.4]] }
            ];
        }

        function test_zoomSequences(data) {
            var slider = create();
            for (var i = 0; i < data.steps.length; ++i) {
                slider[data.zoom]();
                compare(state(slider), data.steps[i], "step " + (i + 1));
            }
        }

        function test_endsChangeNothing_data() {
            return [
                { tag: "finest, zoom in", index: 0, scale: 1.6, s: 2.0, result: [0, 1.6] },
                { tag: "coarsest, zoom out", index: 2, scale: 0.4, s: 0.0, result: [2, 0.4] },
                { tag: "coarser", index: 1, scale: 0.6, s: 0.2, result: [2, 1.6] },
                { tag: "finer", index: 1, scale: 1.4, s: 1.8, result: [0, 0.4] },
                { tag: "rounded to one decimal", index: 1, scale: 1.0, s: 1.23, result: [1, 1.2] },
                { tag: "1.2 + 0.4 stays on the ladder", index: 0, scale: 1.2, s: 1.2 + 0.4, result: [0, 1.6] }
            ];
        }

        function test_endsChangeNothing(data) {
            var next = ScaleMath.setScale(data.index, data.scale, data.s, 0.4);
            compare([next.index, next.scale], data.result);
        }

        function test_boxesZoom() {
            var slider = create();
            var boxes = Helpers.findAll(slider, function(item) {
                return item.text !== undefined && item.width === 18 && item.height === 18;
            });
            compare(boxes.length, 2);
            compare(boxes[0].text, "-");
            mousePress(boxes[1]);
            mouseRelease(boxes[1]);
            compare(state(slider), [500, 1.4]);
            verify(slider.activeFocus);
            mousePress(boxes[0]);
            mouseRelease(boxes[0]);
            compare(state(slider), [500, 1.0]);
        }

        function test_resolutionText_data() {
            return [
                { tag: "50 ms", resolution: 50, text: "50", unit: "ms" },
                { tag: "500 ms", resolution: 500, text: "500", unit: "ms" },
                { tag: "5 s", resolution: 5000, text: "5", unit: "s" }
            ];
        }

        function test_resolutionText(data) {
            compare(ScaleMath.resolutionText(data.resolution), data.text);
            compare(ScaleMath.resolutionUnit(data.resolution), data.unit);
        }

        function test_fieldShowsTheResolution() {
            var slider = create();
            var field = Helpers.findFirst(slider, function(item) { return item.validator !== undefined; });
            compare(field.text, "500");
            slider.zoomOut();
            slider.zoomOut();
            compare(field.text, "5");
            verify(Helpers.findFirst(slider, function(item) { return item.text === "s"; }) !== null);
            field.text = "120";
            compare(slider.timeResolution, 5000);
        }

        function test_timeToX_data() {
            return [
                { tag: "500 ms at 1.0", t: 1000, scale: 1.0, resolution: 500, x: 100 },
                { tag: "50 ms at 0.4", t: 1000, scale: 0.4, resolution: 50, x: 400 },
                { tag: "5 s at 1.6", t: 10000, scale: 1.6, resolution: 5000, x: 160 }
            ];
        }

        function test_timeToX(data) {
            fuzzyCompare(ScaleMath.timeToX(data.t, data.scale, data.resolution), data.x, 0.0001);
        }
    }
}

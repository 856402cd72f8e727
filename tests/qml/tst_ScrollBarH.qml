import QtQuick 2.1
import QtTest 1.0
import "qrc:/qml/qml/Kelvora/Components"
import "qrc:/qml/qml/Kelvora/Components/ScrollMath.js" as ScrollMath
import "TestHelpers.js" as Helpers

Item {
    id: top
    width: 400
    height: 100

    Component {
        id: barComponent
        ScrollBarH {
            x: 20
            y: 20
            width: 300
            contentWidth: 3000
        }
    }

    TestCase {
        name: "ScrollBarH"
        when: windowShown

        function create(properties) {
            var bar = createTemporaryObject(barComponent, top, properties);
            verify(bar !== null);
            return bar;
        }

        function part(bar, name) {
            return Helpers.findFirst(bar, function(item) {
                return item.normalState !== undefined && String(item.normalState).indexOf(name) >= 0;
            });
        }

        function thumb(bar) {
            return part(bar, "scroller-X");
        }

        function ratio(bar) {
            return 3000 / (bar.width - thumb(bar).width);
        }

        function test_layout() {
            var bar = create({});
            compare(bar.height, 15);
            compare(part(bar, "scrollbar-X-left").x, 0);
            compare(part(bar, "scrollbar-X-right").x, bar.width - 15);
            compare(thumb(bar).parent.x, 15 + 14);
            compare(thumb(bar).parent.width, bar.width - 2 * (15 + 14));
            compare(thumb(bar).width, 48);
        }

        function test_setPosition_data() {
            return [
                { tag: "inside", thumbX: 100 },
                // A whole position reads back as written, however the ratio rounds.
                { tag: "a whole position", position: 1234, thumbX: 1234 * (300 - 48) / 3000 },
                { tag: "negative", position: -50, thumbX: 0 },
                { tag: "beyond the end", position: 100000, thumbX: 300 - 2 * 29 - 48 }
            ];
        }

        function test_setPosition(data) {
            var bar = create({});
            var position = data.position !== undefined ? data.position : data.thumbX * ratio(bar);
            bar.setPosition(position);
            fuzzyCompare(thumb(bar).x, data.thumbX, 0.0001);
            compare(bar.position, Math.round(thumb(bar).x * ratio(bar)));
            if (data.position > 0 && data.position < 100000)
                compare(bar.position, data.position);
        }

        function test_arrowsStep_data() {
            return [
                { tag: "right", arrow: "scrollbar-X-right", from: 50, direction: 1 },
                { tag: "left", arrow: "scrollbar-X-left", from: 50, direction: -1 },
                { tag: "left at the start", arrow: "scrollbar-X-left", from: 0, direction: 0 }
            ];
        }

        function test_arrowsStep(data) {
            var bar = create({});
            thumb(bar).x = data.from;
            var step = bar.width / ratio(bar);
            mouseClick(part(bar, data.arrow));
            fuzzyCompare(thumb(bar).x, data.from + data.direction * step, 0.0001);
        }

        function test_pressedArrowImages() {
            var bar = create({});
            var left = part(bar, "scrollbar-X-left");
            var right = part(bar, "scrollbar-X-right");
            mousePress(left);
            verify(String(left.source).indexOf("scrollbar-X-left-unactive.png") >= 0);
            mouseRelease(left);
            mousePress(right);
            verify(String(right.source).indexOf("scrollbar-X-right-unactiv.png") >= 0);
            mouseRelease(right);
        }

        function test_clickOnTrackCentresTheThumb() {
            var bar = create({});
            var track = thumb(bar).parent;
            mouseClick(track, 120, 7);
            compare(thumb(bar).x, 120 - 24);
            mouseClick(track, 2, 7);
            compare(thumb(bar).x, 0);
        }

        function test_dragStaysOnTheTrack() {
            var bar = create({});
            var handle = thumb(bar);
            mouseDrag(handle, 10, 7, 400, 0);
            compare(handle.x, handle.parent.width - handle.width);
            mouseDrag(handle, 10, 7, -400, 0);
            compare(handle.x, 0);
        }

        function test_wheelTakesFocusAndSteps() {
            var bar = create({});
            thumb(bar).x = 60;
            var step = bar.width / ratio(bar);
            var track = thumb(bar).parent;
            mouseWheel(track, 150, 7, 0, 120);
            verify(bar.activeFocus);
            fuzzyCompare(thumb(bar).x, 60 - step, 0.0001);
            mouseWheel(track, 150, 7, 0, -120);
            fuzzyCompare(thumb(bar).x, 60, 0.0001);
        }

        function test_emptyContent() {
            var bar = create({ contentWidth: 0 });
            bar.setPosition(500);
            compare(thumb(bar).x, 0);
            compare(bar.position, 0);
            compare(ScrollMath.step(300, 0), 0);
        }
    }
}

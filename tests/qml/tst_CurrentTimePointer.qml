import QtQuick 2.1
import QtTest 1.0
import "qrc:/qml/qml/Kelvora/Components"

Item {
    id: top
    width: 400
    height: 100

    Component {
        id: pointerComponent
        CurrentTimePointer {
            height: 50
        }
    }

    Component {
        id: playbackComponent
        QtObject {
            property int time: 0
        }
    }

    TestCase {
        name: "CurrentTimePointer"
        when: windowShown

        function create(properties) {
            var pointer = createTemporaryObject(pointerComponent, top, properties);
            verify(pointer !== null);
            return pointer;
        }

        function playback(time) {
            return createTemporaryObject(playbackComponent, top, { time: time });
        }

        function test_look() {
            var pointer = create({});
            compare(pointer.width, 1);
            compare(pointer.color, "#b49c06");
            compare(pointer.timePos, 0);
        }

        function test_rightRangePullsThePlayHeadBack_data() {
            return [
                { tag: "beyond the new end", time: 12000, range: 10000, visible: true, after: 10000 },
                { tag: "inside the new end", time: 8000, range: 10000, visible: true, after: 8000 },
                { tag: "exactly at the end", time: 10000, range: 10000, visible: true, after: 10000 },
                { tag: "hidden pointer", time: 12000, range: 10000, visible: false, after: 12000 }
            ];
        }

        function test_rightRangePullsThePlayHeadBack(data) {
            var model = playback(data.time);
            var pointer = create({ model: model, rightRange: 20000, visible: data.visible });
            compare(pointer.timePos, data.time);
            pointer.rightRange = data.range;
            compare(model.time, data.after);
            compare(pointer.timePos, data.after);
        }

        function test_withoutModelNothingHappens() {
            var pointer = create({ rightRange: 20000 });
            pointer.rightRange = 10;
            compare(pointer.timePos, 0);
        }

        function test_positionFollowsTime_data() {
            return [
                { tag: "500 ms grid", time: 1000, scale: 1.0, resolution: 500, x: 100 },
                { tag: "50 ms grid zoomed", time: 1000, scale: 1.6, resolution: 50, x: 1600 },
                { tag: "5 s grid", time: 60000, scale: 0.4, resolution: 5000, x: 240 }
            ];
        }

        function test_positionFollowsTime(data) {
            var model = playback(0);
            var pointer = create({ model: model, timeScale: data.scale, timeResolution: data.resolution });
            model.time = data.time;
            tryCompare(pointer, "x", data.x);
        }
    }
}

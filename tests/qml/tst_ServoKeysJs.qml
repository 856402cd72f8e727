import QtQuick 2.1
import QtTest 1.0
import "qrc:/qml/qml/Kelvora/Timeline/ServoKeys.js" as ServoKeys
import "qrc:/qml/qml/Kelvora/Timeline/ServoSync.js" as ServoSync

// Where keys lie on a servo strip and what a drag means; the sync window's curve.
TestCase {
    name: "ServoKeysJs"

    function test_sliceAt_data() {
        return [
            { tag: "50 ms cells", x: 45, contentX: 0, scale: 0.4, res: 50, slice: 2 },
            { tag: "scrolled", x: 5, contentX: 100, scale: 0.4, res: 50, slice: 5 },
            { tag: "500 ms cells of 50 px", x: 60, contentX: 0, scale: 1.0, res: 500, slice: 12 },
            { tag: "left of the start", x: -30, contentX: 0, scale: 0.4, res: 50, slice: 0 }
        ];
    }

    function test_sliceAt(data) {
        compare(ServoKeys.sliceAt(data.x, data.contentX, data.scale, data.res), data.slice);
    }

    function test_sliceXIsTheMiddleOfItsPart() {
        compare(ServoKeys.sliceX(2, 0, 0.4, 50), 50);
        compare(ServoKeys.sliceX(12, 0, 1.0, 500), 62.5);
        compare(ServoKeys.sliceX(5, 100, 0.4, 50), 10);
    }

    function test_angles_data() {
        return [
            { tag: "max at the top", angle: 90, y: 0 },
            { tag: "middle", angle: 0, y: 20 },
            { tag: "min at the bottom", angle: -90, y: 40 }
        ];
    }

    function test_angles(data) {
        compare(ServoKeys.angleY(data.angle, -90, 90, 40), data.y);
        compare(ServoKeys.angleAt(data.y, -90, 90, 40), data.angle);
    }

    function test_angleAtStaysInTheBand() {
        compare(ServoKeys.angleAt(-10, -90, 90, 40), 90);
        compare(ServoKeys.angleAt(80, -90, 90, 40), -90);
    }

    function test_slotFor_data() {
        var keys = [{ slice: 2 }, { slice: 6 }, { slice: 9 }];
        return [
            { tag: "free", keys: keys, index: 1, slice: 7, slot: 7 },
            { tag: "stops before the next", keys: keys, index: 1, slice: 12, slot: 8 },
            { tag: "stops after the previous", keys: keys, index: 1, slice: 0, slot: 3 },
            { tag: "first key down to 0", keys: keys, index: 0, slice: -4, slot: 0 },
            { tag: "last key has no end", keys: keys, index: 2, slice: 400, slot: 400 }
        ];
    }

    function test_slotFor(data) {
        compare(ServoKeys.slotFor(data.keys, data.index, data.slice), data.slot);
    }

    function test_selectionFollowsTheKeys() {
        var list = [{ slice: 2 }, { slice: 6 }];
        compare(ServoKeys.keptSlices([2, 4, 6], list), [2, 6]);
        compare(ServoKeys.indicesOf([6], list), [1]);
    }

    function test_curvePoints() {
        var points = ServoSync.curvePoints([{ slice: 10, value: -90 }, { slice: 12, value: 0 },
                                            { slice: 14, value: 90 }], -90, 90, 100, 40);
        compare(points.map(function(p) { return [p.x, p.y]; }), [[0, 40], [50, 20], [100, 0]]);
        compare(ServoSync.curvePoints([], -90, 90, 100, 40), []);
    }
}

import QtQuick 2.1
import QtTest 1.0
import "qrc:/qml/qml/Kelvora/Timeline/ServoUtils.js" as ServoUtils

// The curve commands of a servo track over a stand-in for the servo output: its slices, the
// selected ones and the band.
TestCase {
    name: "ServoUtils"

    // values: the slice row; selected: the selected indices.
    function servo(values, selected, min, max) {
        var flags = values.map(function(v, i) { return selected.indexOf(i) >= 0; });
        return {
            values: values.slice(),
            writes: 0,
            min: min,
            max: max,
            getSelectedIndices: function() {
                var list = [];
                for (var i = 0; i < flags.length; ++i) {
                    if (flags[i])
                        list.push(i);
                }
                return list;
            },
            getValue: function(i) { return this.values[i]; },
            setValue: function(i, v) { this.values[i] = v; this.writes += 1; }
        };
    }

    function range(from, count) {
        var list = [];
        for (var i = 0; i < count; ++i)
            list.push(from + i);
        return list;
    }

    function test_linearRamp_data() {
        return [
            { tag: "0 7 3 40", values: [0, 7, 3, 40], selected: [0, 1, 2, 3],
              expected: [0, 13, 26, 40] },
            { tag: "falling, fraction dropped towards zero", values: [10, 0, 0, -10],
              selected: [0, 1, 2, 3], expected: [10, 3, -3, -10] },
            { tag: "over the selection only", values: [5, 0, 99, 0, 20], selected: [0, 1, 3, 4],
              expected: [5, 10, 99, 15, 20] },
            { tag: "one selected slice stays", values: [7, 3], selected: [1], expected: [7, 3] },
        ];
    }

    function test_linearRamp(data) {
        var output = servo(data.values, data.selected, -180, 180);
        ServoUtils.linearRamp(output);
        compare(output.values, data.expected);
    }

    function test_invert_data() {
        return [
            { tag: "-90..90", min: -90, max: 90, value: 30, expected: -30 },
            { tag: "0..90", min: 0, max: 90, value: 30, expected: 60 },
            { tag: "an end", min: 0, max: 90, value: 0, expected: 90 },
            { tag: "outside the band stays inside", min: 0, max: 90, value: 100, expected: 0 },
        ];
    }

    function test_invert(data) {
        var output = servo([data.value, data.value], [0], data.min, data.max);
        ServoUtils.invert(output);
        compare(output.values, [data.expected, data.value]);
    }

    function test_sineCompletesOnePeriod() {
        var output = servo(range(0, 20).map(function() { return 0; }), range(0, 20), 0, 90);
        ServoUtils.sine(output, 1);
        var v = output.values;
        compare(v[0], 45);
        compare(v[5], 90);
        compare(v[10], 45);
        compare(v[15], 0);
        // Rising in the first quarter, falling through the middle, rising again at the end.
        verify(v[1] > v[0] && v[4] > v[3]);
        verify(v[9] > v[11]);
        verify(v[19] > v[16] && v[19] < 45);
        v.forEach(function(x) { compare(x, Math.trunc(x)); });
    }

    function test_sineFollowsTheSliceDistance() {
        // Two selected slices 10 apart: half a second, half a period at 1 Hz.
        var output = servo([0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0], [0, 5, 10], -90, 90);
        ServoUtils.sine(output, 1);
        compare([output.values[0], output.values[5], output.values[10]], [0, 90, 0]);
    }

    function test_sineNeverLeavesTheBand_data() {
        return [
            { tag: "0..90 at 3 Hz", min: 0, max: 90, f: 3 },
            { tag: "-90..90 at 0.7 Hz", min: -90, max: 90, f: 0.7 },
            { tag: "an empty band", min: 20, max: 20, f: 1 },
        ];
    }

    function test_sineNeverLeavesTheBand(data) {
        var output = servo(range(0, 40), range(0, 40), data.min, data.max);
        ServoUtils.sine(output, data.f);
        output.values.forEach(function(x) {
            verify(x >= data.min && x <= data.max, x + " outside the band");
        });
    }

    function test_sCurveKeepsItsEnds_data() {
        return [
            { tag: "rising", first: 0, last: 90 },
            { tag: "falling", first: 80, last: -40 },
        ];
    }

    function test_sCurveKeepsItsEnds(data) {
        var values = range(0, 12).map(function() { return 0; });
        values[0] = data.first;
        values[11] = data.last;
        var output = servo(values, range(0, 12), -90, 90);
        ServoUtils.sCurve(output);
        var v = output.values;
        compare(v[0], data.first);
        compare(v[11], data.last);
        // Monotone from one end to the other, steepest in the middle.
        var sign = data.last > data.first ? 1 : -1;
        for (var i = 1; i < 12; ++i)
            verify(sign * (v[i] - v[i - 1]) >= 0, "not monotone at " + i);
        verify(Math.abs(v[6] - v[5]) > Math.abs(v[2] - v[1]));
        v.forEach(function(x) { compare(x, Math.trunc(x)); });
    }

    function test_sCurveStaysInTheBand() {
        // Ends outside the band (stored unchanged by other edits) do not drag the curve out.
        var output = servo([0, 0, 0, 0, 0, 200], [0, 1, 2, 3, 4, 5], 0, 90);
        ServoUtils.sCurve(output);
        for (var i = 1; i < 5; ++i)
            verify(output.values[i] >= 0 && output.values[i] <= 90, output.values[i]);
    }

    function test_nothingSelectedWritesNothing_data() {
        return [
            { tag: "ramp", run: function(o) { ServoUtils.linearRamp(o); } },
            { tag: "S curve", run: function(o) { ServoUtils.sCurve(o); } },
            { tag: "sine", run: function(o) { ServoUtils.sine(o, 1); } },
            { tag: "invert", run: function(o) { ServoUtils.invert(o); } },
        ];
    }

    function test_nothingSelectedWritesNothing(data) {
        var output = servo([10, 20, 30], [], 0, 90);
        data.run(output);
        compare(output.writes, 0);
        compare(output.values, [10, 20, 30]);
    }
}

.pragma library
.import Project 1.0 as Project

// The curve commands of a servo track. Each works on the selected slices of the output, in
// ascending order, and writes whole degrees inside the servo's band.

function _clamp(value, min, max) {
    return Math.max(min, Math.min(max, value));
}

// Whole degrees, fraction dropped, inside [min, max].
function _write(output, index, value) {
    output.setValue(index, _clamp(Math.trunc(value), output.min, output.max));
}

function _selected(output) {
    var list = output.getSelectedIndices();
    var indices = [];
    for (var i = 0; i < list.length; ++i)
        indices.push(list[i]);
    return indices;
}

// From the first selected value to the last in equal steps; the last keeps its value.
function linearRamp(output) {
    var s = _selected(output);
    var k = s.length;
    if (k < 2)
        return;
    var a = output.getValue(s[0]);
    var b = output.getValue(s[k - 1]);
    var step = (b - a) / (k - 1);
    for (var j = 0; j < k - 1; ++j)
        _write(output, s[j], a + j * step);
}

// A logistic curve from the first selected value to the last over the positions in the
// selection; both ends keep their values.
function sCurve(output) {
    var s = _selected(output);
    var k = s.length;
    if (k < 1)
        return;
    var m = output.getValue(s[0]);
    var l = output.getValue(s[k - 1]) - m;
    var x0 = (k - 1) / 2;
    for (var j = 1; j <= k - 2; ++j)
        _write(output, s[j], m + l / (1 + Math.exp(-0.5 * (j - x0))));
}

// A sine of frequency f (Hz) about the middle of the band, timed by the slice distance from the
// first selected slice.
var _sliceSeconds = Project.ShowLimits.SliceMs / 1000;

function sine(output, f) {
    var s = _selected(output);
    if (s.length < 1)
        return;
    var centre = (output.max + output.min) / 2;
    var amplitude = (output.max - output.min) / 2;
    for (var j = 0; j < s.length; ++j) {
        var phase = 2 * Math.PI * f * (s[j] - s[0]) * _sliceSeconds;
        _write(output, s[j], amplitude * Math.sin(phase) + centre);
    }
}

// Mirrors each selected value about the middle of the band.
function invert(output) {
    var s = _selected(output);
    for (var j = 0; j < s.length; ++j)
        _write(output, s[j], output.min + output.max - output.getValue(s[j]));
}

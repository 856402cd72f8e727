.pragma library

// Where the keys of a servo track lie on its strip and what a drag of one means. A slice is 50
// ms; a grid cell holds slicesPerCell slices and is cellWidth whole pixels wide.

var sliceLength = 50;

var easingNames = ["Linear", "Ease In", "Ease Out", "Ease In-Out", "S Curve", "Hold"];

function _slicesPerCell(timeResolution) {
    return Math.max(1, Math.floor(timeResolution / sliceLength));
}

function _cellWidth(timeScale) {
    return Math.max(1, Math.floor(timeScale * sliceLength));
}

// The middle of the slice's part of its cell, as the strip draws the curve.
function sliceX(slice, contentX, timeScale, timeResolution) {
    return (slice + 0.5) / _slicesPerCell(timeResolution) * _cellWidth(timeScale) - contentX;
}

// The slice under x, snapped to the 50 ms grid; never before the first.
function sliceAt(x, contentX, timeScale, timeResolution) {
    var s = Math.floor((x + contentX) / _cellWidth(timeScale) * _slicesPerCell(timeResolution));
    return Math.max(0, s);
}

function angleY(angle, min, max, height) {
    var span = max - min;
    var fraction = span !== 0 ? (angle - min) / span : 1;
    return height * (1 - Math.max(0, Math.min(1, fraction)));
}

// The whole angle at y of a strip height high, inside [min, max].
function angleAt(y, min, max, height) {
    var fraction = height > 0 ? 1 - y / height : 0;
    var angle = Math.round(min + fraction * (max - min));
    return Math.max(Math.min(min, max), Math.min(max, angle));
}

// A dragged key stays between its neighbours: passing one would take its place.
function slotFor(list, index, slice) {
    var low = index > 0 ? list[index - 1].slice + 1 : 0;
    var high = index + 1 < list.length ? list[index + 1].slice - 1 : Number.MAX_VALUE;
    return Math.max(low, Math.min(high, slice));
}

// The key slices that still name a key of list.
function keptSlices(selected, list) {
    return selected.filter(function(s) {
        return list.some(function(k) { return k.slice === s; });
    });
}

function indicesOf(selected, list) {
    var indices = [];
    for (var i = 0; i < list.length; ++i) {
        if (selected.indexOf(list[i].slice) >= 0)
            indices.push(i);
    }
    return indices;
}

.pragma library
.import Project 1.0 as Project
.import "../Components/ScaleMath.js" as ScaleMath

// Where a point of a track strip lies in the output's slices. A grid cell is timeResolution ms
// and ScaleMath.cellPixels * timeScale pixels wide, whole pixels as the strip items draw it.

var sliceLength = Project.ShowLimits.SliceMs;

function slicesPerCell(timeResolution) {
    return Math.max(1, Math.floor(timeResolution / sliceLength));
}

function cellWidth(timeScale) {
    return Math.max(1, Math.floor(timeScale * ScaleMath.cellPixels));
}

// The first slice of the cell under x pixels of the strip, the view scrolled by contentX.
function cellIndex(x, contentX, timeScale, timeResolution) {
    return Math.floor((x + contentX) / cellWidth(timeScale)) * slicesPerCell(timeResolution);
}

// The run that a Shift-press fills: from the lower index up to and including the cell that
// starts at the higher one.
function fillRun(last, index, n) {
    var lo = Math.min(last, index);
    var hi = Math.max(last, index);
    return { start: lo, count: hi - lo + n };
}

function sliceCount(rightRangeMs) {
    return Math.max(0, Math.floor(rightRangeMs / sliceLength));
}

// Whether a drag at x over a strip width wide paints the cell starting at index: only cells
// that are on the strip and in the output are painted, never a substitute for one.
function paintable(x, width, index, rightRangeMs) {
    return x >= 0 && x < width && index >= 0 && index < sliceCount(rightRangeMs);
}

function msToX(t, timeScale, timeResolution) {
    return ScaleMath.timeToX(t, timeScale, timeResolution);
}

// The visible part of an audio track's sound, [startTime, startTime + duration) ms, on a strip
// width wide scrolled by contentX: its pixel span and the sample pairs (about one a ms, file
// time running with timeline time) under it.
function audioSpan(startTime, duration, contentX, width, timeScale, timeResolution) {
    var left = Math.max(0, msToX(startTime, timeScale, timeResolution) - contentX);
    var right = Math.min(width, msToX(startTime + duration, timeScale, timeResolution) - contentX);
    if (right < left)
        right = left;
    var n = slicesPerCell(timeResolution);
    var scale = timeScale > 0 ? timeScale : 1;
    return {
        x: left,
        width: right - left,
        firstPair: Math.floor((contentX + left) / scale * n),
        endPair: Math.floor((contentX + right) / scale * n)
    };
}

// The end of the sound on a timeline of rightRangeMs: no later than the timeline's end.
function audioEndTime(startTime, duration, rightRangeMs) {
    return Math.min(startTime + duration, rightRangeMs);
}

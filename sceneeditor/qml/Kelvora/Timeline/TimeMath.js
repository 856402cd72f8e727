.pragma library

// The arithmetic of a timeline view. One grid cell of timeResolution ms is 50 * timeScale pixels
// wide; times are milliseconds, positions pixels.

// How far past the end of a timeline the view lets the user scroll, in ms.
var contentMargin = 2500;

function pixelsPerMs(timeScale, timeResolution) {
    return timeScale * 50 / timeResolution;
}

function timeToX(t, timeScale, timeResolution) {
    return t * pixelsPerMs(timeScale, timeResolution);
}

function xToTime(x, timeScale, timeResolution) {
    var perMs = pixelsPerMs(timeScale, timeResolution);
    return perMs > 0 ? Math.round(x / perMs) : 0;
}

function snapRound(t, timeResolution) {
    return Math.round(t / timeResolution) * timeResolution;
}

function snapCeil(t, timeResolution) {
    return Math.ceil(t / timeResolution) * timeResolution;
}

function contentTime(rightRange) {
    return rightRange + contentMargin;
}

// The ruler's and the grid's cell count: generous, so that the cells reach past the content
// at every resolution.
function cellCount(contentTimeMs, isFullLegend) {
    return isFullLegend ? contentTimeMs : contentTimeMs + 10;
}

// The text under cell i of the ruler.
function rulerLabel(i, timeResolution, timeScale) {
    var t = i * timeResolution;
    if (timeResolution <= 50)
        return t + "ms";
    if (timeResolution >= 5000 && timeScale <= 0.4) {
        var s = t / 1000;
        var m = Math.floor(s / 60);
        return (m > 0 ? m + "m" : "") + (s % 60) + "s";
    }
    return (t / 1000).toFixed(1) + "s";
}

function beyondEnd(i, timeResolution, rightRange) {
    return i * timeResolution >= rightRange;
}

// The colour of the line at the left of grid cell i; every fourth line is darker.
function gridLineColor(i, timeResolution, rightRange) {
    var beyond = beyondEnd(i, timeResolution, rightRange);
    if (i % 4 === 0)
        return beyond ? "#B9B9B9" : "#BFBFBF";
    return beyond ? "#C2C2C2" : "#E6E6E6";
}

// The scene's length: that of its longest timeline, 0 without timelines.
function longestRange(timelines) {
    var longest = 0;
    for (var i = 0; i < timelines.length; ++i) {
        if (timelines[i] && timelines[i].rightRange > longest)
            longest = timelines[i].rightRange;
    }
    return longest;
}

// Whether a play-head at x has left the visible span [position, position + width].
function outOfSight(x, position, width) {
    return x > position + width || x < position;
}

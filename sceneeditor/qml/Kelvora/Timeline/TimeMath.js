.pragma library
.import Project 1.0 as Project
.import "../Components/ScaleMath.js" as ScaleMath

// The arithmetic of a timeline view (cells and pixels as ScaleMath has them); times are
// milliseconds, positions pixels.

// How far past the end of a timeline the view lets the user scroll, in ms.
var contentMargin = 2500;

function pixelsPerMs(timeScale, timeResolution) {
    return ScaleMath.pixelsPerMs(timeScale, timeResolution);
}

function timeToX(t, timeScale, timeResolution) {
    return ScaleMath.timeToX(t, timeScale, timeResolution);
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

// A time as the bottom bar shows it: m:ss.cc (minutes, seconds, hundredths).
function clockText(t) {
    var cs = Math.floor(Math.max(0, t) / 10);
    var m = Math.floor(cs / 6000);
    var s = Math.floor(cs / 100) % 60;
    var c = cs % 100;
    return m + ":" + (s < 10 ? "0" : "") + s + "." + (c < 10 ? "0" : "") + c;
}

// Where the play-head goes for a time picked on the ruler: the slice it falls in, within the
// timeline.
function seekTime(t, rightRange) {
    var slice = Project.ShowLimits.SliceMs;
    var snapped = Math.floor(Math.max(0, t) / slice) * slice;
    return Math.min(snapped, Math.max(0, rightRange));
}

// The scroll offset that keeps time t at viewX pixels from the view's left edge.
function anchoredPosition(t, viewX, timeScale, timeResolution) {
    return Math.max(0, timeToX(t, timeScale, timeResolution) - viewX);
}

// The time at viewX pixels from the left edge of a view scrolled to position, unrounded.
function exactTimeAt(position, viewX, timeScale, timeResolution) {
    var perMs = pixelsPerMs(timeScale, timeResolution);
    return perMs > 0 ? (position + viewX) / perMs : 0;
}

// The closest zoom (resolution index and scale, as the zoom ladder allows them) at which a
// timeline of rightRange ms fits into width pixels; the coarsest one when none does.
function fitZoom(rightRange, width, resolutions, diff) {
    var best = { index: resolutions.length - 1, scale: Math.round(diff * 10) / 10 };
    var bestPerMs = -1;
    var low = Math.round(diff * 10);
    var high = Math.round((2 - diff) * 10);
    for (var i = 0; i < resolutions.length; ++i) {
        for (var k = low; k <= high; ++k) {
            var perMs = pixelsPerMs(k / 10, resolutions[i]);
            if (rightRange * perMs <= width && perMs > bestPerMs) {
                bestPerMs = perMs;
                best = { index: i, scale: k / 10 };
            }
        }
    }
    return best;
}

.pragma library
.import Project 1.0 as Project

// A grid cell is as many pixels wide at scale 1 as a slice has milliseconds, as the painted
// strips draw it: cellPixels * timeScale pixels for timeResolution ms.
var cellPixels = Project.ShowLimits.SliceMs;

// The time resolutions of a timeline view, in ms per grid cell, finest first.
var resolutions = [50, 500, 5000];

function roundScale(s) {
    return Math.round(s * 10) / 10;
}

// The zoom ladder: a scale below diff moves to the next coarser resolution at 2 - diff, a scale
// above 2 - diff to the next finer one at diff; at either end of the list nothing changes.
// Scales are compared at one decimal, so that 1.2 + 0.4 counts as 1.6.
function setScale(index, scale, s, diff) {
    var wanted = roundScale(s);
    var low = roundScale(diff);
    var high = roundScale(2 - diff);
    if (wanted < low) {
        if (index + 1 >= resolutions.length)
            return { index: index, scale: scale };
        return { index: index + 1, scale: roundScale(2 - diff) };
    }
    if (wanted > high) {
        if (index - 1 < 0)
            return { index: index, scale: scale };
        return { index: index - 1, scale: roundScale(diff) };
    }
    return { index: index, scale: wanted };
}

// The text and unit the zoom control shows for a resolution.
function resolutionText(resolution) {
    return resolution < 1000 ? String(resolution) : String(resolution / 1000);
}

function resolutionUnit(resolution) {
    return resolution < 1000 ? "ms" : "s";
}

function pixelsPerMs(timeScale, timeResolution) {
    return timeScale * cellPixels / timeResolution;
}

// x of a time t (ms) in a view at this scale and resolution.
function timeToX(t, timeScale, timeResolution) {
    return t * timeScale * cellPixels / timeResolution;
}

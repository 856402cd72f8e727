.pragma library

// The servo sync window's arithmetic. The sample types are in AudioFileUtil.SampleType's order.

var sampleTypes = ["Last Sample", "Max Sample", "Average"];

// Points of a preview ({slice, value} in slice order) on a box width by height: the selection's
// first slice at the left, its last at the right, min at the bottom and max at the top.
function curvePoints(preview, min, max, width, height) {
    var points = [];
    if (!preview || preview.length === 0)
        return points;
    var first = preview[0].slice;
    var last = preview[preview.length - 1].slice;
    var spanX = Math.max(1, last - first);
    var spanY = max - min;
    for (var i = 0; i < preview.length; ++i) {
        var fraction = spanY !== 0 ? (preview[i].value - min) / spanY : 1;
        fraction = Math.max(0, Math.min(1, fraction));
        points.push({ x: (preview[i].slice - first) / spanX * width, y: (1 - fraction) * height });
    }
    return points;
}

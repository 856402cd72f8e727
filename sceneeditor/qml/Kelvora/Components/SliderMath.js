.pragma library

// Arithmetic shared by ZTSlider and RangeSlider: positions are handle x values along the track,
// "travel" is the track width less the handle width.

function clamp(value, lower, upper) {
    return Math.max(lower, Math.min(upper, value));
}

function valueAt(x, travel, minimum, maximum) {
    if (travel <= 0)
        return minimum;
    return x / travel * (maximum - minimum) + minimum;
}

function positionOf(value, travel, minimum, maximum) {
    if (maximum === minimum)
        return 0;
    return (value - minimum) * travel / (maximum - minimum);
}

// Spacing and number of the scale ticks under a slider of the given width. A tick is 1 pixel
// wide, hence the correction of the spacing.
function scale(width, minimum, maximum, scaleInterval) {
    var span = maximum - minimum;
    if (span <= 0 || scaleInterval <= 0 || width <= 14)
        return { spacing: 0, count: 0 };
    var step = (width - 14) / span;
    var spacing = scaleInterval * step;
    return { spacing: spacing - 1.4, count: Math.floor((width - 14) / spacing + 1) };
}

// x of each tick of a scale, one pixel wide, the first at left.
function tickXs(scale, left) {
    var xs = [];
    for (var i = 0; i < scale.count; ++i)
        xs.push(left + i * (1 + scale.spacing));
    return xs;
}

// x of the "0" label on a scale whose minimum is negative.
function zeroLabelX(minimum, maximum, rowWidth) {
    return Math.abs(minimum) / (Math.abs(maximum) + Math.abs(minimum)) * rowWidth - 4;
}

// The two values of a RangeSlider stay inside [minimum, maximum] and at least 5 apart. The
// order matters: the lower value yields first, then the upper one.
function rangeRule(minValue, maxValue, minimum, maximum) {
    if (minValue < minimum)
        minValue = minimum;
    if (minValue > maxValue - 5)
        minValue = maxValue - 5;
    if (maxValue > maximum)
        maxValue = maximum;
    if (maxValue < minValue + 5)
        maxValue = minValue + 5;
    return { minValue: minValue, maxValue: maxValue };
}

// The whole units of a handle move, for sliders that report offsets: the remainder is kept for
// the next move, so that slow drags over a wide range still add up.
function wholeOffset(handleValue, lastValue) {
    var offset = handleValue - lastValue;
    return offset < 0 ? Math.ceil(offset) : Math.floor(offset);
}

// The handle of a RangeSlider that a click or wheel turn at x acts on: the nearer one, the
// upper one when both are equally near and x lies right of them.
function nearerHandle(x, lowerX, upperX) {
    var toLower = Math.abs(x - lowerX);
    var toUpper = Math.abs(x - upperX);
    if (toLower === toUpper)
        return x > upperX ? "upper" : "lower";
    return toLower < toUpper ? "lower" : "upper";
}

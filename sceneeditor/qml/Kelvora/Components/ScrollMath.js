.pragma library

// ScrollBarH: the thumb moves over [0, track width - thumb width]; the scroll position is
// thumb x * ratio, with ratio = content width / (bar width - thumb width).

function ratio(contentWidth, barWidth, thumbWidth) {
    var room = barWidth - thumbWidth;
    return room > 0 ? contentWidth / room : 0;
}

function step(barWidth, ratio) {
    return ratio > 0 ? barWidth / ratio : 0;
}

function clampThumb(x, trackWidth, thumbWidth) {
    var upper = trackWidth - thumbWidth;
    if (upper < 0)
        return x;
    return Math.max(0, Math.min(upper, x));
}

function thumbForPosition(position, ratio) {
    return ratio > 0 ? Math.max(0, position / ratio) : 0;
}

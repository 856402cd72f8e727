.pragma library

// The numeric field of a ZTSlider takes the keyboard focus back whenever it loses it. With two
// sliders on screen (one fading out as the next fades in) they would take it from each other
// forever, so only the field that appeared last may take it back.
var _latest = 0;

function claim() {
    _latest += 1;
    return _latest;
}

function mayReclaim(ticket) {
    return ticket !== 0 && ticket === _latest;
}

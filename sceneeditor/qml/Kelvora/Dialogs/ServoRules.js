.pragma library

// The servo content's text rules and slider bounds.

var rangeChoices = ["-90 to 90", "0 to 90"];

function isNumber(text) {
    return /^-?\d+$/.test(text);
}

// What a min or max field shows once an edit has ended: anything that is not a whole number, a
// lone minus sign included, becomes "0".
function fieldText(text) {
    return isNumber(text) ? text : "0";
}

// A value on its way to a number: a minus sign alone, or nothing yet. It stays as typed until
// the edit ends.
function isPartial(text) {
    return text === "-" || text === "";
}

function fieldValue(text) {
    return isNumber(text) ? parseInt(text, 10) : 0;
}

// Whether a typed value can go to the slider while the user is still typing: only when the
// slider's range rule would not push the other value away. Typing 60 as the maximum passes
// through 6, which must not drag a minimum of 30 down.
function fitsBeside(valueName, value, minValue, maxValue, minimum, maximum) {
    if (valueName === "minValue")
        return value >= minimum && value <= maxValue - 5;
    return value <= maximum && value >= minValue + 5;
}

// The range choice shown for a stored range; a value the list does not have shows the first.
function rangeChoice(range) {
    return range === 1 ? 1 : 0;
}

function boundsFor(choice) {
    return choice === 1 ? { minimum: 0, maximum: 90 } : { minimum: -90, maximum: 90 };
}

// The slider assignments that show a stored band. The slider applies its range rule after each
// one, so the upper value first goes out of the way: otherwise a new minimum above the old
// maximum would be pushed down before the new maximum arrives.
function loadSteps(min, max, maximum) {
    return [["maxValue", maximum], ["minValue", min], ["maxValue", max]];
}

// A speed or acceleration limit as its field shows it: empty for none.
function limitText(value) {
    return value > 0 ? String(value) : "";
}

// The limit a field's text stands for: 0 (none) for anything but a whole number above 0.
function limitValue(text) {
    var t = String(text).trim();
    return /^\d+$/.test(t) ? parseInt(t, 10) : 0;
}

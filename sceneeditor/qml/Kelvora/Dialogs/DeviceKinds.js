.pragma library

// Icon and caption of each output kind in the properties dialog, by Output.OutputType.
var AUDIO = 0;
var DIGITAL = 1;
var RELAY = 2;
var RCSERVO = 3;
var WIRELESS = 4;

var _kinds = {};
_kinds[AUDIO] = { icon: "devices/device-audio.png", name: "Audio" };
_kinds[DIGITAL] = { icon: "devices/device-solidstate.png", name: "Digital" };
_kinds[RELAY] = { icon: "devices/device-relay.png", name: "Relay" };
_kinds[RCSERVO] = { icon: "devices/device-rcservo.png", name: "RC Servo " };
_kinds[WIRELESS] = { icon: "devices/device-rftrigger.png", name: "Wireless" };

// Kinds without settings of their own share the generic content; anything unknown looks like a
// relay.
function _kind(type) {
    return _kinds[type] !== undefined ? _kinds[type] : _kinds[RELAY];
}

function iconUrl(type) {
    return "qrc:/img/" + _kind(type).icon;
}

function typeName(type) {
    return _kind(type).name;
}

// Which content edits the settings of a kind: "servo", "audio" or "generic".
function contentKind(type) {
    if (type === RCSERVO)
        return "servo";
    if (type === AUDIO)
        return "audio";
    return "generic";
}

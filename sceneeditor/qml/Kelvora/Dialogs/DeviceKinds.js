.pragma library
.import "../Components/OutputKinds.js" as OutputKinds

// Icon, caption and settings content of each output kind in the properties dialog, from the kind
// table. Anything unknown, and the dialog without an output, looks like a relay.
var RELAY = OutputKinds.Output.RELAY;

function _kind(type) {
    var entry = OutputKinds.kind(type);
    return entry ? entry : OutputKinds.kind(RELAY);
}

function iconUrl(type) {
    return "qrc:/img/" + _kind(type).icon;
}

function typeName(type) {
    return _kind(type).dialog;
}

// Which content edits the settings of a kind: "servo", "audio" or "generic".
function contentKind(type) {
    return _kind(type).settings;
}

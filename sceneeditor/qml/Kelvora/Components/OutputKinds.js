.pragma library
.import Controller 1.0 as Controller

// Everything the window shows of an output kind, keyed by Output.OutputType, for the panel's
// tiles, the timeline's tracks and the properties dialog.
//   icon       picture under qrc:/img/ (tile and dialog)
//   name       name of the panel's group and of the track's kind
//   dialog     name in the properties dialog
//   strip      the file under Timeline/ that draws and edits the track's cells
//   color      the track's colour
//   label      the state of the track label's icon
//   height     the track's height, when not trackHeight
//   settings   the dialog's content: "servo", "audio" or "generic"
//   step       the undo step of the dialog's OK
//   commands   what the track's context menu adds: text and the content's function

var Output = Controller.Output;

// Tracks without a height of their own are this high.
var trackHeight = 41;

var _sync = { text: qsTr("Sync To Audio"), fn: "syncToAudio" };

var _kinds = {};
_kinds[Output.AUDIO] = {
    icon: "devices/device-audio.png", name: qsTr("Audio"), dialog: qsTr("Audio"),
    strip: "AudioContent.qml", color: "#1BC2BB", label: "audio", height: 80, settings: "audio",
    step: qsTr("Audio Settings"), commands: []
};
_kinds[Output.DIGITAL] = {
    icon: "devices/device-solidstate.png", name: qsTr("Digital Output"), dialog: qsTr("Digital"),
    strip: "SlicedContent.qml", color: "#C38A1B", label: "solidstate", settings: "generic",
    step: qsTr("Output Settings"), commands: [_sync]
};
_kinds[Output.RELAY] = {
    icon: "devices/device-relay.png", name: qsTr("Relay"), dialog: qsTr("Relay"),
    strip: "SlicedContent.qml", color: "#A71BC4", label: "relay", settings: "generic",
    step: qsTr("Output Settings"), commands: [_sync]
};
_kinds[Output.RCSERVO] = {
    icon: "devices/device-rcservo.png", name: qsTr("RC Servo"), dialog: qsTr("RC Servo "),
    strip: "ServoContent.qml", color: "#C31A8D", label: "rcservo", settings: "servo",
    step: qsTr("Servo Settings"), commands: [
        { text: qsTr("Select All"), fn: "servoSelectAll" },
        { text: qsTr("Linear Ramp"), fn: "servoRamp" },
        { text: qsTr("S Curve"), fn: "servoSCurve" },
        { text: qsTr("Sine Wave"), fn: "servoSine" },
        { text: qsTr("Invert"), fn: "servoInvert" },
        { text: qsTr("Limit Speed"), fn: "servoLimitSpeed" },
        _sync
    ]
};
_kinds[Output.WIRELESS] = {
    icon: "devices/device-rftrigger.png", name: qsTr("Wireless Trigger"), dialog: qsTr("Wireless"),
    strip: "SlicedContent.qml", color: "#C3521B", label: "rftrigger", settings: "generic",
    step: qsTr("Output Settings"), commands: []
};

// The entry of a kind, or null for anything that is not one of the enumeration's values.
function kind(type) {
    return typeof type === "number" && _kinds.hasOwnProperty(type) ? _kinds[type] : null;
}

function iconUrl(type) {
    var entry = kind(type);
    return entry ? "qrc:/img/" + entry.icon : "";
}

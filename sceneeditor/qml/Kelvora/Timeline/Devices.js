.pragma library

// The output kinds of a timeline, indexed by Output.OutputType: how a track of each kind looks,
// which strip edits it and which commands its context menu adds.
var audio = 0;
var digitalOutput = 1;
var relay = 2;
var rcServo = 3;
var rfTrigger = 4;

// Tracks without a height of their own in the table are this high.
var defaultHeight = 41;

var devices = [
    { name: "Audio", contentFile: "AudioContent.qml", color: "#1BC2BB", height: 80,
      icon: "audio", commands: [] },
    { name: "Digital Output", contentFile: "SlicedContent.qml", color: "#C38A1B",
      icon: "solidstate", commands: [{ text: "Sync To Audio", fn: "syncToAudio" }] },
    { name: "Relay", contentFile: "SlicedContent.qml", color: "#A71BC4",
      icon: "relay", commands: [{ text: "Sync To Audio", fn: "syncToAudio" }] },
    { name: "RC Servo", contentFile: "ServoContent.qml", color: "#C31A8D",
      icon: "rcservo", commands: [
          { text: "Select All", fn: "servoSelectAll" },
          { text: "Linear Ramp", fn: "servoRamp" },
          { text: "S Curve", fn: "servoSCurve" },
          { text: "Sine Wave", fn: "servoSine" },
          { text: "Invert", fn: "servoInvert" },
          { text: "Limit Speed", fn: "servoLimitSpeed" },
          { text: "Sync To Audio", fn: "syncToAudio" }
      ] },
    { name: "Wireless Trigger", contentFile: "SlicedContent.qml", color: "#C3521B",
      icon: "rftrigger", commands: [] }
];

// The entry of a kind, or null for a type the table does not know.
function device(type) {
    return type >= 0 && type < devices.length && Math.floor(type) === type ? devices[type] : null;
}

function contentFile(type) {
    var entry = device(type);
    return entry ? entry.contentFile : "";
}

function color(type) {
    var entry = device(type);
    return entry ? entry.color : "#FFFFFFFF";
}

function trackHeight(type) {
    var entry = device(type);
    return entry && entry.height !== undefined ? entry.height : defaultHeight;
}

// The label's icon state: "audio", "solidstate", "relay", "rcservo" or "rftrigger"; "" unknown.
function iconState(type) {
    var entry = device(type);
    return entry ? entry.icon : "";
}

function commands(type) {
    var entry = device(type);
    return entry ? entry.commands : [];
}

// The menu indices of a track's context menu; they start at 1 and the commands of the kind
// follow the separator at 4.
var PROPERTIES = 1;
var ADD_COMMENT = 2;
var DELETE = 3;
var FIRST_COMMAND = 5;

// The entries of a track's context menu in the object form of ContextMenu. verify(fn) tells
// whether a command is enabled; without it every command is.
function menuItems(type, verify) {
    var items = [{ text: "Properties" }, { text: "Add Comment" }, { text: "Delete" }];
    var list = commands(type);
    if (list.length === 0)
        return items;
    items.push({ text: "separator" });
    for (var i = 0; i < list.length; ++i)
        items.push({ text: list[i].text, enabled: verify ? verify(list[i].fn) === true : true });
    return items;
}

// The command function of a menu index, or "" when the index names no command.
function commandAt(type, menuIndex) {
    var list = commands(type);
    var at = menuIndex - FIRST_COMMAND;
    return at >= 0 && at < list.length ? list[at].fn : "";
}

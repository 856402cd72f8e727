.pragma library

.import "../Components/OutputKinds.js" as OutputKinds

// The output kinds of a timeline, as the kind table has them: how a track of each kind looks,
// which strip edits it and which commands its context menu adds.

var defaultHeight = OutputKinds.trackHeight;

// The entry of a kind, or null for a type the table does not know.
function device(type) {
    return OutputKinds.kind(type);
}

function contentFile(type) {
    var entry = device(type);
    return entry ? entry.strip : "";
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
    return entry ? entry.label : "";
}

function commands(type) {
    var entry = device(type);
    return entry ? entry.commands : [];
}

// Commands of every known kind's menu that work on the whole timeline: files of other tools.
var exchangeCommands = [
    { text: qsTr("Import CSV into Timeline..."), fn: "importCsv" },
    { text: qsTr("Export Timeline as CSV..."), fn: "exportCsv" },
    { text: qsTr("Import MIDI..."), fn: "importMidi" },
    { text: qsTr("Export MIDI..."), fn: "exportMidi" }
];

// The menu indices of a track's context menu; they start at 1 and the commands of the kind
// follow the separator at 4.
var PROPERTIES = 1;
var ADD_COMMENT = 2;
var DELETE = 3;
var FIRST_COMMAND = 5;

// The entries of a track's context menu in the object form of ContextMenu. verify(fn) tells
// whether a command is enabled; without it every command is.
// The timeline's commands follow a second separator and are always enabled.
function menuItems(type, verify) {
    var items = [{ text: qsTr("Properties") }, { text: qsTr("Add Comment") }, { text: qsTr("Delete") }];
    var list = commands(type);
    if (list.length > 0) {
        items.push({ text: "separator" });
        for (var i = 0; i < list.length; ++i)
            items.push({ text: list[i].text, enabled: verify ? verify(list[i].fn) === true : true });
    }
    if (device(type) === null)
        return items;
    items.push({ text: "separator" });
    for (var j = 0; j < exchangeCommands.length; ++j)
        items.push({ text: exchangeCommands[j].text });
    return items;
}

// The command function of a menu index, or "" when the index names no command.
function commandAt(type, menuIndex) {
    var list = commands(type);
    var at = menuIndex - FIRST_COMMAND;
    if (at >= 0 && at < list.length)
        return list[at].fn;
    return exchangeCommandAt(type, menuIndex);
}

// The timeline command of a menu index, or "".
function exchangeCommandAt(type, menuIndex) {
    if (device(type) === null)
        return "";
    var list = commands(type);
    var first = list.length > 0 ? FIRST_COMMAND + list.length + 1 : FIRST_COMMAND;
    var at = menuIndex - first;
    return at >= 0 && at < exchangeCommands.length ? exchangeCommands[at].fn : "";
}

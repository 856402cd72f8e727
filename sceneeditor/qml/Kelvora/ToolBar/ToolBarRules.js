.pragma library

// The rules behind the tool bar, the controller box and the progress box, as plain functions
// of the model values, so that each rule can be checked on its own.

// The numbering of Project.ProjectState and Playback.PlaybackState.
var READY = 0;
var DEPLOYING = 1;
var STOPPED = 0;
var PAUSED = 1;
var PLAYING = 2;

var _fileSignals = { 1: "openProject", 2: "newProject", 3: "saveProject", 4: "saveProjectAs",
                     6: "exitProgram" };
var _helpSignals = { 1: "gettingStarted", 2: "technicalSupport", 3: "kelvoraWeb", 4: "about" };
var _editSignals = { 1: "undo", 2: "redo" };

// The tool bar signal a menu index stands for; "" for the separator and unknown indices.
function fileMenuSignal(index) {
    return _fileSignals.hasOwnProperty(index) ? _fileSignals[index] : "";
}

function helpMenuSignal(index) {
    return _helpSignals.hasOwnProperty(index) ? _helpSignals[index] : "";
}

function editMenuSignal(index) {
    return _editSignals.hasOwnProperty(index) ? _editSignals[index] : "";
}

// "Undo Paint", or "Undo" alone for a step without a text.
function stepItemText(verb, stepText) {
    return stepText ? verb + " " + stepText : verb;
}

// The Edit menu's entries, for a ContextMenu reading them through the role "text".
function editMenuItems(canUndo, undoText, canRedo, redoText) {
    return [{ text: stepItemText("Undo", undoText), enabled: canUndo === true },
            { text: stepItemText("Redo", redoText), enabled: canRedo === true }];
}

function hasController(controller) {
    return controller !== null && controller !== undefined;
}

// Deploying needs a controller that is there, room for the audio on it, no playback running
// (playback has the controller busy) and something not yet on the controller.
function deployEnabled(controller, online, audioTotalSize, audioSize, playbackState,
                       deployDirty, audioDirty) {
    return hasController(controller)
            && audioTotalSize <= audioSize
            && online === true
            && playbackState === STOPPED
            && (deployDirty === true || audioDirty === true);
}

// Why Deploy is disabled, in the order the user can mend it; "" when it is enabled.
function deployBlockedReason(controller, online, audioTotalSize, audioSize, playbackState,
                             deployDirty, audioDirty) {
    if (!hasController(controller))
        return "No controller selected";
    if (online !== true)
        return "The controller is offline";
    if (playbackState !== STOPPED)
        return "Stop the preview first";
    if (audioTotalSize > audioSize)
        return "The audio files do not fit on the controller";
    if (deployDirty !== true && audioDirty !== true)
        return "Nothing changed since the last deployment";
    return "";
}

function deployToolTip(controller, online, audioTotalSize, audioSize, playbackState,
                       deployDirty, audioDirty) {
    var reason = deployBlockedReason(controller, online, audioTotalSize, audioSize, playbackState,
                                     deployDirty, audioDirty);
    return reason !== "" ? "Deploy is off: " + reason
                         : "Send the project to the controller";
}

function playEnabled(projectState, canPlay) {
    return projectState === READY && canPlay === true;
}

// "play" or "pause": what a click on the play/pause button asks for.
function playClickAction(playbackState) {
    return playbackState === PLAYING ? "pause" : "play";
}

function playFace(enabled, playbackState) {
    if (!enabled)
        return "qrc:/img/buttons/player-play-disabled.png";
    if (playbackState === PAUSED)
        return "qrc:/img/buttons/player-play-active.png";
    if (playbackState === PLAYING)
        return "qrc:/img/buttons/player-pause-active.png";
    return "qrc:/img/buttons/player-play-normal.png";
}

function stopEnabled(playbackState, projectState) {
    return playbackState !== STOPPED && projectState === READY;
}

function stopFace(playbackState, pressed) {
    if (playbackState === STOPPED)
        return "qrc:/img/buttons/player-stop-disabled.png";
    return pressed ? "qrc:/img/buttons/player-stop-active.png"
                   : "qrc:/img/buttons/player-stop-normal.png";
}

function controllerLabel(controller, online) {
    if (!hasController(controller))
        return "<No Controller Selected>";
    return String(controller.Name) + (online ? "" : " <Offline>");
}

var BAR_COLOR = "#64c8e7";
var BAR_CLEAR = "#0064c8e7";

// How the progress bar shows value of maxValue: the two gradient stops and the percent text,
// or null for -1, which leaves the bar as it was. A maximum of 0 or less (nothing to count
// yet) shows an empty bar rather than dividing by it.
function progressLook(value, maxValue) {
    if (value === -1)
        return null;
    var fraction = maxValue > 0 ? Math.max(value, 0) / maxValue : 0;
    var look = { firstStop: 0, secondStop: fraction + 0.001, secondColor: BAR_CLEAR,
                 percent: "" };
    if (fraction >= 0.5) {
        var p = 2 * (fraction - 0.5);
        if (p < 1) {
            look.firstStop = p;
            look.secondStop = p + 0.5;
        } else {
            look.firstStop = 0;
            look.secondStop = 1;
            look.secondColor = BAR_COLOR;
        }
    }
    var percent = Math.ceil(fraction * 100);
    look.percent = (percent <= 100 ? percent : 100) + "%";
    return look;
}

import QtQuick 2.1
import QtTest 1.0
import Project 1.0
import "qrc:/qml/qml/Kelvora/ToolBar/ToolBarRules.js" as Rules
import "qrc:/qml/qml/Kelvora/Components/TextFocus.js" as TextFocus

TestCase {
    name: "ToolBarRules"

    readonly property var halvorn: ({ Name: "Halvorn 1" })

    // The rules' own numbering must be the models'.
    function test_statesAreTheModelsNumbering() {
        compare(Rules.READY, ProjectModel.READY);
        compare(Rules.DEPLOYING, ProjectModel.DEPLOYING);
        compare(Rules.STOPPED, Playback.STOPPED);
        compare(Rules.PAUSED, Playback.PAUSED);
        compare(Rules.PLAYING, Playback.PLAYING);
    }

    function test_menuSignals_data() {
        return [
            { tag: "file 1", file: true, index: 1, signal: "openProject" },
            { tag: "file 2", file: true, index: 2, signal: "newProject" },
            { tag: "file 3", file: true, index: 3, signal: "saveProject" },
            { tag: "file 4", file: true, index: 4, signal: "saveProjectAs" },
            { tag: "file 5 is the separator", file: true, index: 5, signal: "" },
            { tag: "file 6", file: true, index: 6, signal: "exitProgram" },
            { tag: "file 0", file: true, index: 0, signal: "" },
            { tag: "file 7", file: true, index: 7, signal: "" },
            { tag: "help 1", file: false, index: 1, signal: "gettingStarted" },
            { tag: "help 2", file: false, index: 2, signal: "technicalSupport" },
            { tag: "help 3", file: false, index: 3, signal: "kelvoraWeb" },
            { tag: "help 4", file: false, index: 4, signal: "about" },
            { tag: "help 5", file: false, index: 5, signal: "" },
            { tag: "help 0", file: false, index: 0, signal: "" }
        ];
    }
    function test_menuSignals(data) {
        compare(data.file ? Rules.fileMenuSignal(data.index) : Rules.helpMenuSignal(data.index),
                data.signal);
    }

    function test_editMenu_data() {
        return [
            { tag: "nothing to undo or redo", args: [false, "", false, ""],
              items: [{ text: "Undo", enabled: false }, { text: "Redo", enabled: false }] },
            { tag: "named steps", args: [true, "Paint", true, "Rename Timeline"],
              items: [{ text: "Undo Paint", enabled: true },
                      { text: "Redo Rename Timeline", enabled: true }] },
            { tag: "a step without a text", args: [true, "", false, ""],
              items: [{ text: "Undo", enabled: true }, { text: "Redo", enabled: false }] }
        ];
    }
    function test_editMenu(data) {
        compare(Rules.editMenuItems.apply(null, data.args), data.items);
        compare(Rules.editMenuSignal(1), "undo");
        compare(Rules.editMenuSignal(2), "redo");
        compare(Rules.editMenuSignal(3), "");
    }

    Component {
        id: textInputComponent
        TextInput {}
    }
    Component {
        id: textEditComponent
        TextEdit {}
    }
    Component {
        id: rectangleComponent
        Rectangle {}
    }

    function test_textFieldsKeepTheirKeys_data() {
        return [
            { tag: "text input", component: textInputComponent, field: true },
            { tag: "text edit", component: textEditComponent, field: true },
            { tag: "other item", component: rectangleComponent, field: false },
            { tag: "no focus item", component: null, field: false }
        ];
    }
    function test_textFieldsKeepTheirKeys(data) {
        var item = data.component ? createTemporaryObject(data.component, null) : null;
        compare(TextFocus.takesText(item), data.field);
    }

    // controller, online, audio total, audio size, playback, deployDirty, audioDirty
    function test_deployEnabled_data() {
        var c = halvorn;
        return [
            { tag: "all hold, deploy dirty", args: [c, true, 10, 100, Rules.STOPPED, true, false], on: true },
            { tag: "all hold, audio dirty", args: [c, true, 10, 100, Rules.STOPPED, false, true], on: true },
            { tag: "no controller", args: [null, true, 10, 100, Rules.STOPPED, true, true], on: false },
            { tag: "undefined controller", args: [undefined, true, 0, 0, Rules.STOPPED, true, true], on: false },
            { tag: "offline", args: [c, false, 10, 100, Rules.STOPPED, true, true], on: false },
            { tag: "audio exactly fits", args: [c, true, 100, 100, Rules.STOPPED, true, false], on: true },
            { tag: "audio one byte too large", args: [c, true, 101, 100, Rules.STOPPED, true, true], on: false },
            { tag: "playing", args: [c, true, 10, 100, Rules.PLAYING, true, true], on: false },
            { tag: "paused", args: [c, true, 10, 100, Rules.PAUSED, true, true], on: false },
            { tag: "nothing dirty", args: [c, true, 10, 100, Rules.STOPPED, false, false], on: false }
        ];
    }
    function test_deployEnabled(data) {
        compare(Rules.deployEnabled.apply(null, data.args), data.on);
    }

    function test_playEnabled_data() {
        return [
            { tag: "ready, can play", state: Rules.READY, canPlay: true, on: true },
            { tag: "ready, cannot play", state: Rules.READY, canPlay: false, on: false },
            { tag: "deploying", state: Rules.DEPLOYING, canPlay: true, on: false }
        ];
    }
    function test_playEnabled(data) {
        compare(Rules.playEnabled(data.state, data.canPlay), data.on);
    }

    function test_playFaceAndAction_data() {
        var dir = "qrc:/img/buttons/";
        return [
            { tag: "stopped", enabled: true, state: Rules.STOPPED,
              face: dir + "player-play-normal.png", action: "play" },
            { tag: "paused", enabled: true, state: Rules.PAUSED,
              face: dir + "player-play-active.png", action: "play" },
            { tag: "playing", enabled: true, state: Rules.PLAYING,
              face: dir + "player-pause-active.png", action: "pause" },
            { tag: "disabled while playing", enabled: false, state: Rules.PLAYING,
              face: dir + "player-play-disabled.png", action: "pause" },
            { tag: "disabled while stopped", enabled: false, state: Rules.STOPPED,
              face: dir + "player-play-disabled.png", action: "play" }
        ];
    }
    function test_playFaceAndAction(data) {
        compare(Rules.playFace(data.enabled, data.state), data.face);
        compare(Rules.playClickAction(data.state), data.action);
    }

    function test_stop_data() {
        var dir = "qrc:/img/buttons/";
        return [
            { tag: "stopped", state: Rules.STOPPED, project: Rules.READY, pressed: false,
              on: false, face: dir + "player-stop-disabled.png" },
            { tag: "stopped, pressed", state: Rules.STOPPED, project: Rules.READY, pressed: true,
              on: false, face: dir + "player-stop-disabled.png" },
            { tag: "playing", state: Rules.PLAYING, project: Rules.READY, pressed: false,
              on: true, face: dir + "player-stop-normal.png" },
            { tag: "playing, pressed", state: Rules.PLAYING, project: Rules.READY, pressed: true,
              on: true, face: dir + "player-stop-active.png" },
            { tag: "paused", state: Rules.PAUSED, project: Rules.READY, pressed: false,
              on: true, face: dir + "player-stop-normal.png" },
            { tag: "playing while deploying", state: Rules.PLAYING, project: Rules.DEPLOYING,
              pressed: false, on: false, face: dir + "player-stop-normal.png" }
        ];
    }
    function test_stop(data) {
        compare(Rules.stopEnabled(data.state, data.project), data.on);
        compare(Rules.stopFace(data.state, data.pressed), data.face);
    }

    function test_controllerLabel_data() {
        return [
            { tag: "online", controller: halvorn, online: true, text: "Halvorn 1" },
            { tag: "offline", controller: halvorn, online: false, text: "Halvorn 1 <Offline>" },
            { tag: "none", controller: null, online: false, text: "<No Controller Selected>" },
            { tag: "none, online ignored", controller: null, online: true,
              text: "<No Controller Selected>" }
        ];
    }
    function test_controllerLabel(data) {
        compare(Rules.controllerLabel(data.controller, data.online), data.text);
    }

    function test_progressLook_data() {
        var clear = "#0064c8e7", solid = "#64c8e7";
        return [
            { tag: "0 of 100", v: 0, max: 100, first: 0, second: 0.001, color: clear, percent: "0%" },
            { tag: "25 of 100", v: 25, max: 100, first: 0, second: 0.251, color: clear, percent: "25%" },
            { tag: "49 of 100", v: 49, max: 100, first: 0, second: 0.491, color: clear, percent: "49%" },
            { tag: "50 of 100", v: 50, max: 100, first: 0, second: 0.5, color: clear, percent: "50%" },
            { tag: "75 of 100", v: 75, max: 100, first: 0.5, second: 1.0, color: clear, percent: "75%" },
            { tag: "1 of 3 rounds up", v: 1, max: 3, first: 0, second: 1 / 3 + 0.001, color: clear,
              percent: "34%" },
            { tag: "full", v: 100, max: 100, first: 0, second: 1, color: solid, percent: "100%" },
            { tag: "above the maximum", v: 250, max: 100, first: 0, second: 1, color: solid,
              percent: "100%" },
            { tag: "nothing to count", v: 5, max: 0, first: 0, second: 0.001, color: clear,
              percent: "0%" }
        ];
    }
    function test_progressLook(data) {
        var look = Rules.progressLook(data.v, data.max);
        verify(look !== null);
        fuzzyCompare(look.firstStop, data.first, 1e-9);
        fuzzyCompare(look.secondStop, data.second, 1e-9);
        compare(look.secondColor, data.color);
        compare(look.percent, data.percent);
    }

    function test_progressMinusOneChangesNothing() {
        compare(Rules.progressLook(-1, 100), null);
    }
}

import QtQuick 2.1
import QtTest 1.0
import Controller 1.0
import "qrc:/qml/qml/Kelvora/Timeline/Devices.js" as Devices
import "qrc:/qml/qml/Kelvora/Timeline/SliceMath.js" as SliceMath

// The table of output kinds and the cell arithmetic of the track strips.
TestCase {
    name: "Devices"

    function test_kinds_data() {
        return [
            { tag: "audio", type: Output.AUDIO, name: "Audio", file: "AudioContent.qml",
              color: "#1BC2BB", height: 80, icon: "audio", commands: [] },
            { tag: "digital", type: Output.DIGITAL, name: "Digital Output", file: "SlicedContent.qml",
              color: "#C38A1B", height: 41, icon: "solidstate", commands: ["syncToAudio"] },
            { tag: "relay", type: Output.RELAY, name: "Relay", file: "SlicedContent.qml",
              color: "#A71BC4", height: 41, icon: "relay", commands: ["syncToAudio"] },
            { tag: "servo", type: Output.RCSERVO, name: "RC Servo", file: "ServoContent.qml",
              color: "#C31A8D", height: 41, icon: "rcservo",
              commands: ["servoSelectAll", "servoRamp", "servoSCurve", "servoSine", "servoInvert",
                         "servoLimitSpeed", "syncToAudio"] },
            { tag: "wireless", type: Output.WIRELESS, name: "Wireless Trigger",
              file: "SlicedContent.qml", color: "#C3521B", height: 41, icon: "rftrigger",
              commands: [] },
        ];
    }

    function test_kinds(data) {
        compare(Devices.device(data.type).name, data.name);
        compare(Devices.contentFile(data.type), data.file);
        compare(Devices.color(data.type), data.color);
        compare(Devices.trackHeight(data.type), data.height);
        compare(Devices.iconState(data.type), data.icon);
        compare(Devices.commands(data.type).map(function(c) { return c.fn; }), data.commands);
    }

    function test_unknownKind_data() {
        return [{ tag: "before", type: -1 }, { tag: "after", type: 5 }, { tag: "fraction", type: 1.5 }];
    }

    function test_unknownKind(data) {
        compare(Devices.device(data.type), null);
        compare(Devices.contentFile(data.type), "");
        compare(Devices.trackHeight(data.type), 41);
        compare(Devices.commands(data.type), []);
        compare(Devices.menuItems(data.type).length, 3);
    }

    function texts(items) {
        return items.map(function(item) { return item.text; });
    }

    readonly property var timelineFiles: ["separator", "Import CSV into Timeline...",
                                          "Export Timeline as CSV...", "Import MIDI...",
                                          "Export MIDI..."]

    function test_menuWithoutCommands() {
        compare(texts(Devices.menuItems(Output.WIRELESS)),
                ["Properties", "Add Comment", "Delete"].concat(timelineFiles));
        compare(texts(Devices.menuItems(Output.AUDIO)),
                ["Properties", "Add Comment", "Delete"].concat(timelineFiles));
    }

    function test_menuCommandsAskTheVerifier() {
        var asked = [];
        var items = Devices.menuItems(Output.RCSERVO, function(fn) {
            asked.push(fn);
            return fn === "servoSelectAll";
        });
        compare(texts(items), ["Properties", "Add Comment", "Delete", "separator", "Select All",
                               "Linear Ramp", "S Curve", "Sine Wave", "Invert", "Limit Speed",
                               "Sync To Audio"].concat(timelineFiles));
        compare(items.map(function(item) { return item.enabled !== false; }),
                [true, true, true, true, true, false, false, false, false, false, false,
                 true, true, true, true, true]);
        compare(asked, ["servoSelectAll", "servoRamp", "servoSCurve", "servoSine", "servoInvert",
                        "servoLimitSpeed", "syncToAudio"]);
    }

    function test_menuWithoutVerifierEnablesEverything() {
        var items = Devices.menuItems(Output.RELAY, null);
        compare(texts(items), ["Properties", "Add Comment", "Delete", "separator", "Sync To Audio"]
                .concat(timelineFiles));
        compare(items[4].enabled, true);
    }

    function test_commandAt_data() {
        return [
            { tag: "first servo command", type: Output.RCSERVO, index: 5, fn: "servoSelectAll" },
            { tag: "invert", type: Output.RCSERVO, index: 9, fn: "servoInvert" },
            { tag: "last servo command", type: Output.RCSERVO, index: 11, fn: "syncToAudio" },
            { tag: "past the last", type: Output.RCSERVO, index: 17, fn: "" },
            { tag: "the second separator", type: Output.RCSERVO, index: 12, fn: "" },
            { tag: "servo's CSV import", type: Output.RCSERVO, index: 13, fn: "importCsv" },
            { tag: "servo's MIDI export", type: Output.RCSERVO, index: 16, fn: "exportMidi" },
            { tag: "relay's CSV export", type: Output.RELAY, index: 8, fn: "exportCsv" },
            { tag: "the separator", type: Output.RCSERVO, index: 4, fn: "" },
            { tag: "Delete", type: Output.DIGITAL, index: 3, fn: "" },
            { tag: "sync", type: Output.DIGITAL, index: 5, fn: "syncToAudio" },
            { tag: "no commands: the CSV import first", type: Output.WIRELESS, index: 5, fn: "importCsv" },
            { tag: "no commands: the separator", type: Output.WIRELESS, index: 4, fn: "" },
            { tag: "unknown kind", type: 7, index: 5, fn: "" },
        ];
    }

    function test_commandAt(data) {
        compare(Devices.commandAt(data.type, data.index), data.fn);
    }

    function test_cellIndex_data() {
        return [
            { tag: "50 ms, first cell", x: 0, contentX: 0, scale: 0.4, res: 50, index: 0 },
            { tag: "50 ms, third cell", x: 45, contentX: 0, scale: 0.4, res: 50, index: 2 },
            { tag: "500 ms", x: 120, contentX: 0, scale: 1.0, res: 500, index: 20 },
            { tag: "500 ms scrolled", x: 10, contentX: 125, scale: 1.0, res: 500, index: 20 },
            { tag: "5000 ms", x: 170, contentX: 0, scale: 1.6, res: 5000, index: 200 },
            { tag: "cell edge", x: 50, contentX: 0, scale: 1.0, res: 500, index: 10 },
            { tag: "left of the strip", x: -1, contentX: 0, scale: 1.0, res: 500, index: -10 },
        ];
    }

    function test_cellIndex(data) {
        compare(SliceMath.cellIndex(data.x, data.contentX, data.scale, data.res), data.index);
    }

    function test_slicesPerCell() {
        compare([SliceMath.slicesPerCell(50), SliceMath.slicesPerCell(500),
                 SliceMath.slicesPerCell(5000)], [1, 10, 100]);
    }

    function test_fillRun_data() {
        return [
            { tag: "forwards", last: 20, index: 50, n: 10, start: 20, count: 40 },
            { tag: "backwards", last: 50, index: 20, n: 10, start: 20, count: 40 },
            { tag: "same cell", last: 3, index: 3, n: 1, start: 3, count: 1 },
        ];
    }

    function test_fillRun(data) {
        var run = SliceMath.fillRun(data.last, data.index, data.n);
        compare([run.start, run.count], [data.start, data.count]);
    }

    function test_paintable_data() {
        return [
            { tag: "inside", x: 10, index: 0, ok: true },
            { tag: "left of the strip", x: -1, index: -10, ok: false },
            { tag: "right of the strip", x: 500, index: 10, ok: false },
            { tag: "past the output", x: 300, index: 40, ok: false },
            { tag: "last slice", x: 299, index: 39, ok: true },
        ];
    }

    function test_paintable(data) {
        compare(SliceMath.paintable(data.x, 400, data.index, 2000), data.ok);
    }

    function test_audioSpan_data() {
        return [
            { tag: "whole file in view", start: 0, duration: 4000, contentX: 0, width: 1000,
              scale: 1.0, res: 500, x: 0, w: 400, first: 0, end: 4000 },
            { tag: "longer than the strip", start: 0, duration: 60000, contentX: 0, width: 1000,
              scale: 1.0, res: 500, x: 0, w: 1000, first: 0, end: 10000 },
            { tag: "scrolled", start: 0, duration: 60000, contentX: 200, width: 1000, scale: 1.0,
              res: 500, x: 0, w: 1000, first: 2000, end: 12000 },
            { tag: "scrolled past its end", start: 0, duration: 1000, contentX: 500, width: 1000,
              scale: 1.0, res: 500, x: 0, w: 0, first: 5000, end: 5000 },
            { tag: "50 ms", start: 0, duration: 1000, contentX: 0, width: 1000, scale: 0.4,
              res: 50, x: 0, w: 400, first: 0, end: 1000 },
            { tag: "starting later", start: 1000, duration: 1000, contentX: 0, width: 1000,
              scale: 1.0, res: 500, x: 100, w: 100, first: 1000, end: 2000 },
        ];
    }

    function test_audioSpan(data) {
        var span = SliceMath.audioSpan(data.start, data.duration, data.contentX, data.width,
                                       data.scale, data.res);
        compare([span.x, span.width, span.firstPair, span.endPair],
                [data.x, data.w, data.first, data.end]);
    }

    function test_audioEndTime() {
        compare(SliceMath.audioEndTime(0, 12000, 10000), 10000);
        compare(SliceMath.audioEndTime(0, 8000, 10000), 8000);
        compare(SliceMath.audioEndTime(500, 8000, 10000), 8500);
    }
}

import QtQuick 2.1
import QtTest 1.0
import "qrc:/qml/qml/Kelvora/Dialogs/AudioRules.js" as AudioRules
import "qrc:/qml/qml/Kelvora/Dialogs/DeviceKinds.js" as DeviceKinds
import "qrc:/qml/qml/Kelvora/Dialogs/DeviceWrites.js" as DeviceWrites
import "qrc:/qml/qml/Kelvora/Dialogs/ServoRules.js" as ServoRules
import "qrc:/qml/qml/Kelvora/Dialogs/TransitionRules.js" as TransitionRules

// The dialogs' rules, as tables.
TestCase {
    name: "DialogRules"

    // Records the order in which properties are written.
    function recorder(names) {
        var written = [];
        var model = {};
        names.forEach(function(name) {
            Object.defineProperty(model, name, {
                set: function(value) { written.push(name + "=" + value); }
            });
        });
        return { model: model, written: written };
    }

    function test_servoFieldText_data() {
        return [
            { tag: "lone minus", text: "-", shown: "0", value: 0 },
            { tag: "empty", text: "", shown: "0", value: 0 },
            { tag: "letters", text: "abc", shown: "0", value: 0 },
            { tag: "number then letter", text: "12a", shown: "0", value: 0 },
            { tag: "decimal", text: "1.5", shown: "0", value: 0 },
            { tag: "negative", text: "-45", shown: "-45", value: -45 },
            { tag: "leading zero", text: "07", shown: "07", value: 7 }
        ];
    }

    function test_servoFieldText(data) {
        compare(ServoRules.fieldText(data.text), data.shown);
        compare(ServoRules.fieldValue(data.text), data.value);
    }

    function test_servoFitsBeside_data() {
        return [
            { tag: "min well below max", name: "minValue", value: 10, fits: true },
            { tag: "min 5 under max", name: "minValue", value: 55, fits: true },
            { tag: "min too near max", name: "minValue", value: 56, fits: false },
            { tag: "min under the bound", name: "minValue", value: -91, fits: false },
            { tag: "max on the way to 60", name: "maxValue", value: 6, fits: false },
            { tag: "max 5 over min", name: "maxValue", value: 35, fits: true },
            { tag: "max over the bound", name: "maxValue", value: 91, fits: false }
        ];
    }

    function test_servoFitsBeside(data) {
        // minValue 30, maxValue 60 within -90 to 90.
        compare(ServoRules.fitsBeside(data.name, data.value, 30, 60, -90, 90), data.fits);
    }

    function test_servoRange_data() {
        return [
            { tag: "-90 to 90", range: 0, choice: 0, minimum: -90, maximum: 90 },
            { tag: "0 to 90", range: 1, choice: 1, minimum: 0, maximum: 90 },
            { tag: "unknown range shows the first", range: 7, choice: 0, minimum: -90, maximum: 90 }
        ];
    }

    function test_servoRange(data) {
        var choice = ServoRules.rangeChoice(data.range);
        compare(choice, data.choice);
        compare(ServoRules.rangeChoices[choice], data.tag === "0 to 90" ? "0 to 90" : "-90 to 90");
        compare(ServoRules.boundsFor(choice), { minimum: data.minimum, maximum: data.maximum });
    }

    function test_servoLoadStepsClearTheWayFirst() {
        compare(ServoRules.loadSteps(30, 60, 90),
                [["maxValue", 90], ["minValue", 30], ["maxValue", 60]]);
    }

    function test_volumeText_data() {
        return [
            { tag: "150", text: "150", shown: "100" },
            { tag: "100", text: "100", shown: "100" },
            { tag: "0", text: "0", shown: "0" },
            { tag: "in range", text: "42", shown: "42" },
            { tag: "empty", text: "", shown: "0" },
            { tag: "letters", text: "max", shown: "0" },
            { tag: "negative", text: "-5", shown: "0" }
        ];
    }

    function test_volumeText(data) {
        compare(AudioRules.volumeText(data.text), data.shown);
        compare(AudioRules.volumeValue(data.text), parseInt(data.shown, 10));
    }

    function test_audioFile_data() {
        return [
            { tag: "no path", path: "", size: 0, ok: false },
            { tag: "no path, whatever the size", path: "", size: 10, ok: false },
            { tag: "empty or missing file", path: "/a.mp3", size: 0, ok: false },
            { tag: "readable file", path: "/a.mp3", size: 1, ok: true }
        ];
    }

    function test_audioFile(data) {
        compare(AudioRules.isAcceptable(data.path, data.size), data.ok);
    }

    function test_audioTexts() {
        compare(AudioRules.badFileMessage("/show/rain.mp3"),
                "The file \"/show/rain.mp3\" is missing or inaccessible.");
        compare(AudioRules.nameFilters, ["Audio files (*.mp3 *.wav)"]);
    }

    function test_deviceKinds_data() {
        return [
            { tag: "audio", type: 0, icon: "device-audio.png", name: "Audio", content: "audio" },
            { tag: "digital", type: 1, icon: "device-solidstate.png", name: "Digital", content: "generic" },
            { tag: "relay", type: 2, icon: "device-relay.png", name: "Relay", content: "generic" },
            { tag: "servo", type: 3, icon: "device-rcservo.png", name: "RC Servo ", content: "servo" },
            { tag: "wireless", type: 4, icon: "device-rftrigger.png", name: "Wireless", content: "generic" },
            { tag: "unknown looks like a relay", type: 9, icon: "device-relay.png", name: "Relay",
              content: "generic" }
        ];
    }

    function test_deviceKinds(data) {
        compare(DeviceKinds.iconUrl(data.type), "qrc:/img/devices/" + data.icon);
        compare(DeviceKinds.typeName(data.type), data.name);
        compare(DeviceKinds.contentKind(data.type), data.content);
    }

    function test_writeOrder_data() {
        return [
            { tag: "servo", write: "servo",
              written: ["inverted=true", "min=-10", "max=40", "range=1"] },
            { tag: "audio", write: "audio", written: ["file=/a.wav", "volume=70"] },
            { tag: "frame", write: "frame", written: ["name=Jaw", "isNew=false"] }
        ];
    }

    function test_writeOrder(data) {
        var r = recorder(["inverted", "min", "max", "range", "file", "volume", "name", "isNew"]);
        if (data.write === "servo")
            DeviceWrites.writeServo(r.model, { range: 1, max: 40, min: -10, inverted: true });
        else if (data.write === "audio")
            DeviceWrites.writeAudio(r.model, { volume: 70, file: "/a.wav" });
        else
            DeviceWrites.writeFrame(r.model, "Jaw");
        compare(r.written, data.written);
    }

    function test_destinationView_data() {
        return [
            { tag: "none shows the first", indices: [], choice: 0, checked: [false, false, false] },
            { tag: "one shows it", indices: [2], choice: 2, checked: [false, false, false] },
            { tag: "one beyond the list shows the first", indices: [5], choice: 0,
              checked: [false, false, false] },
            { tag: "several show random", indices: [0, 2], choice: 3, checked: [true, false, true] },
            { tag: "several, one beyond the list", indices: [1, 7], choice: 3,
              checked: [false, true, false] }
        ];
    }

    function test_destinationView(data) {
        compare(TransitionRules.destinationView(data.indices, 3),
                { choice: data.choice, checked: data.checked });
    }

    function test_destinationsToStore_data() {
        return [
            { tag: "one timeline", choice: 1, checked: [true, false, true], stored: [1], ok: true },
            { tag: "random, 1 and 3", choice: 3, checked: [true, false, true], stored: [0, 2], ok: true },
            { tag: "random, nothing ticked", choice: 3, checked: [false, false, false], stored: [],
              ok: false },
            { tag: "no choice", choice: -1, checked: [false, false, false], stored: [-1], ok: false }
        ];
    }

    function test_destinationsToStore(data) {
        compare(TransitionRules.canConfirm(data.choice, 3, data.checked), data.ok);
        compare(TransitionRules.destinationsToStore(data.choice, 3, data.checked), data.stored);
    }

    function test_choices() {
        compare(TransitionRules.choices(["A", "B"]), ["A", "B", "Random Timeline"]);
    }

    function test_snapDelay_data() {
        return [
            { tag: "on the step", delay: 300, snapped: 300 },
            { tag: "just above", delay: 1260, snapped: 1250 },
            { tag: "half way goes up", delay: 75, snapped: 100 },
            { tag: "just below", delay: 49, snapped: 50 },
            { tag: "zero", delay: 0, snapped: 0 },
            { tag: "the bound", delay: 131000, snapped: 131000 }
        ];
    }

    function test_snapDelay(data) {
        compare(TransitionRules.snapDelay(data.delay), data.snapped);
    }

    function test_triggerIndexToStore_data() {
        return [
            { tag: "chosen", chosen: 1, count: 2, current: 0, stored: 1 },
            { tag: "no controller keeps it", chosen: 0, count: 0, current: 3, stored: 3 },
            { tag: "stored beyond the list keeps it", chosen: 3, count: 1, current: 3, stored: 3 },
            { tag: "nothing chosen keeps it", chosen: -1, count: 2, current: 1, stored: 1 }
        ];
    }

    function test_triggerIndexToStore(data) {
        compare(TransitionRules.triggerIndexToStore(data.chosen, data.count, data.current), data.stored);
    }
}

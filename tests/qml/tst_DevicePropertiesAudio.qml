import QtQuick 2.1
import QtTest 1.0
import QtQuick.Dialogs 1.2
import AudioWaveform 1.0
import Controller 1.0
import Project 1.0
import "qrc:/qml/qml/Kelvora/Dialogs"
import "DialogFixture.js" as Fixture

// The output properties dialog of a real audio output, with files of the test data folder.
Item {
    id: top
    width: 200
    height: 100

    Component {
        id: dialogComponent
        DevicePropertiesBase {
            onDeleteDevice: model.parent.removeOutput(model)
        }
    }

    TestCase {
        name: "DevicePropertiesAudio"
        when: windowShown

        property var timeline: null
        readonly property string tone: testDataFolder + "/tone.wav"
        readonly property string empty: testDataFolder + "/empty.mp3"

        function init() {
            timeline = Fixture.freshTimeline(ProjectModel);
        }

        function cleanup() {
            Fixture.reset(ProjectModel, TestSupport);
        }

        function addAudio(settings) {
            timeline.addOutput(Fixture.AUDIO_1);
            var outputs = timeline.outputs;
            var audio = outputs[outputs.length - 1];
            for (var key in settings)
                audio[key] = settings[key];
            return audio;
        }

        function openDialog(output) {
            var dialog = createTemporaryObject(dialogComponent, top, { model: output });
            verify(dialog !== null);
            dialog.open();
            tryCompare(dialog, "active", true);
            return dialog;
        }

        function part(dialog, name) {
            var item = findChild(dialog.contentItem, name);
            verify(item !== null, name);
            return item;
        }

        function content(dialog) {
            return part(dialog, "devicePropertiesContent").kindItem;
        }

        function focusItemOf(dialog, name) {
            var item = part(dialog, name);
            return item.textInput !== undefined ? item.textInput : item;
        }

        function typeInto(dialog, name, text) {
            mouseClick(part(dialog, name));
            keyClick(Qt.Key_A, Qt.ControlModifier);
            for (var i = 0; i < text.length; ++i)
                keyClick(text[i]);
        }

        function badFileBox(dialog) {
            var box = findChild(content(dialog), "badAudioFileBox");
            verify(box !== null);
            return box;
        }

        function closeBox(dialog) {
            var box = badFileBox(dialog);
            if (box.visible)
                box.close();
            tryCompare(box, "visible", false);
        }

        function test_fileDialog() {
            var dialog = openDialog(addAudio({}));
            var files = findChild(content(dialog), "audioFileDialog");
            verify(files !== null);
            compare(files.title, "Select an audio file");
            compare(files.nameFilters, ["Audio files (*.mp3 *.wav)"]);
            compare(files.selectExisting, true);
            compare(files.visible, false);
            mouseClick(part(dialog, "audioUploadButton"));
            tryCompare(files, "visible", true);
            files.close();
            tryCompare(files, "visible", false);
        }

        function test_fileChoiceEnablesOk_data() {
            return [
                { tag: "no file yet", file: "", ok: false, box: false },
                { tag: "an empty file", file: "empty.mp3", ok: false, box: true },
                { tag: "a missing file", file: "missing.mp3", ok: false, box: true },
                { tag: "a readable file", file: "tone.wav", ok: true, box: false }
            ];
        }

        function test_fileChoiceEnablesOk(data) {
            var audio = addAudio({});
            var dialog = openDialog(audio);
            compare(part(dialog, "audioFileField").input, "");
            compare(part(dialog, "okButton").enabled, false);
            var path = testDataFolder + "/" + data.file;
            if (data.file !== "")
                content(dialog).chooseFile("file://" + path);
            compare(part(dialog, "audioFileField").input, data.file === "" ? "" : path);
            compare(part(dialog, "okButton").enabled, data.ok);
            compare(badFileBox(dialog).visible, data.box);
            if (data.box) {
                compare(badFileBox(dialog).title, "Bad Audio File");
                compare(badFileBox(dialog).text, "The file \"" + path + "\" is missing or inaccessible.");
                compare(badFileBox(dialog).icon, StandardIcon.Critical);
                closeBox(dialog);
            }
            // A disabled OK does nothing, also from the keyboard.
            mouseClick(part(dialog, "okButton"));
            part(dialog, "deviceNameField").textInput.forceActiveFocus();
            keyClick(Qt.Key_Return);
            compare(dialog.visible, !data.ok);
            compare(audio.file, data.ok ? path : "");
            compare(audio.isNew, !data.ok);
            if (!data.ok)
                dialog.close();
        }

        function test_goneFileIsExplainedOnlyWhenOpened() {
            var audio = addAudio({ isNew: false, file: testDataFolder + "/gone.mp3" });
            // The hidden dialog every audio track builds with a loaded project stays quiet.
            var dialog = createTemporaryObject(dialogComponent, top, { model: audio });
            wait(50);
            compare(badFileBox(dialog).visible, false);
            dialog.open();
            tryCompare(badFileBox(dialog), "visible", true);
            compare(badFileBox(dialog).text,
                    "The file \"" + testDataFolder + "/gone.mp3\" is missing or inaccessible.");
            compare(part(dialog, "okButton").enabled, false);
            closeBox(dialog);
            dialog.close();
            compare(audio.file, testDataFolder + "/gone.mp3");
        }

        function test_volumeRule_data() {
            return [
                { tag: "150", typed: "150", shown: "100", stored: 100 },
                { tag: "a number in range", typed: "35", shown: "35", stored: 35 },
                { tag: "letters", typed: "loud", shown: "0", stored: 0 },
                { tag: "100 exactly", typed: "100", shown: "100", stored: 100 }
            ];
        }

        function test_volumeRule(data) {
            var audio = addAudio({ isNew: false, file: tone });
            var dialog = openDialog(audio);
            compare(part(dialog, "audioVolumeField").input, "50");
            typeInto(dialog, "audioVolumeField", data.typed);
            compare(part(dialog, "audioVolumeField").input, data.shown);
            compare(part(dialog, "audioVolumeSlider").value, data.stored);
            mouseClick(part(dialog, "okButton"));
            compare(dialog.visible, false);
            compare(audio.volume, data.stored);
        }

        function test_okWritesInOrder() {
            var audio = addAudio({});
            var dialog = openDialog(audio);
            typeInto(dialog, "deviceNameField", "Thunder");
            content(dialog).chooseFile("file://" + tone);
            typeInto(dialog, "audioVolumeField", "80");
            var order = Fixture.recordSignals(audio, ["fileChanged", "volumeChanged", "nameChanged",
                                                      "isNewChanged"]);
            mouseClick(part(dialog, "okButton"));
            compare(order, ["fileChanged", "volumeChanged", "nameChanged", "isNewChanged"]);
            compare([audio.file, audio.volume, audio.name, audio.isNew], [tone, 80, "Thunder", false]);
            compare(timeline.outputs.length, 1);
        }

        function test_returnInAnAudioFieldConfirms_data() {
            return [
                { tag: "Return in the file field", field: "audioFileField", key: Qt.Key_Return },
                { tag: "Enter in the volume field", field: "audioVolumeField", key: Qt.Key_Enter }
            ];
        }

        function test_returnInAnAudioFieldConfirms(data) {
            var audio = addAudio({});
            var dialog = openDialog(audio);
            focusItemOf(dialog, data.field).forceActiveFocus();
            keyClick(data.key);
            compare(dialog.visible, true, "no file yet: OK is disabled");
            content(dialog).chooseFile("file://" + tone);
            focusItemOf(dialog, data.field).forceActiveFocus();
            keyClick(data.key);
            compare(dialog.visible, false);
            compare(audio.file, tone);
            compare(audio.isNew, false);
        }

        function test_leavingWritesNothing_data() {
            return [
                { tag: "Cancel", how: "cancel" },
                { tag: "the window's close button", how: "close" }
            ];
        }

        function test_leavingWritesNothing(data) {
            var audio = addAudio({ isNew: false, file: tone, volume: 40 });
            var dialog = openDialog(audio);
            var order = Fixture.recordSignals(audio, ["fileChanged", "volumeChanged", "nameChanged",
                                                      "isNewChanged", "startTimeChanged"]);
            typeInto(dialog, "deviceNameField", "Rain");
            content(dialog).chooseFile("file://" + empty);
            closeBox(dialog);
            typeInto(dialog, "audioVolumeField", "90");
            if (data.how === "cancel")
                mouseClick(part(dialog, "cancelButton"));
            else
                dialog.close();
            compare(dialog.visible, false);
            compare(order, []);
            compare([audio.name, audio.file, audio.volume, audio.isNew], ["Audio 1", tone, 40, false]);
            dialog.open();
            compare(part(dialog, "audioFileField").input, tone);
            compare(part(dialog, "audioVolumeField").input, "40");
            compare(part(dialog, "okButton").enabled, true);
        }

        function test_keyboardOrder_data() {
            return [
                { tag: "name, Tab", from: "deviceNameField", key: Qt.Key_Tab, to: "audioFileField" },
                { tag: "file, Tab", from: "audioFileField", key: Qt.Key_Tab, to: "audioVolumeField" },
                { tag: "volume, Tab", from: "audioVolumeField", key: Qt.Key_Tab, to: "okButton" },
                { tag: "volume, Shift+Tab", from: "audioVolumeField", key: Qt.Key_Backtab,
                  to: "audioFileField" },
                { tag: "file, Shift+Tab", from: "audioFileField", key: Qt.Key_Backtab,
                  to: "deviceNameField" }
            ];
        }

        function test_keyboardOrder(data) {
            var dialog = openDialog(addAudio({ isNew: false, file: tone }));
            var from = focusItemOf(dialog, data.from);
            from.forceActiveFocus();
            verify(from.activeFocus);
            keyClick(data.key, data.key === Qt.Key_Backtab ? Qt.ShiftModifier : Qt.NoModifier);
            verify(focusItemOf(dialog, data.to).activeFocus, "focus on " + data.to);
        }
    }
}

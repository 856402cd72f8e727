import QtQuick 2.1
import QtQuick.Dialogs 1.2
import AudioWaveform 1.0
import "../Components"
import "AudioRules.js" as AudioRules
import "DeviceWrites.js" as DeviceWrites
import "Focus.js" as Focus

// The content of the audio track: its file and its preview volume. Return in the file or the
// volume field confirms the whole dialog.
Column {
    id: root

    property QtObject model: null
    readonly property url iconUrl: "qrc:/img/devices/device-audio.png"
    readonly property string deviceTypeName: "Audio"
    property alias audioPath: fileField.input
    readonly property int audioVolume: Math.round(volumeSlider.value)
    // Read without side effects, so that the OK button can follow it; validate() also explains.
    readonly property bool valid: root._recheck >= 0
                                  && AudioRules.isAcceptable(root.audioPath,
                                                             AudioFileMgr.getFileSize(root.audioPath))
    readonly property Item firstFocusItem: fileField.textInput
    property Item previousFocusItem: null
    property Item nextFocusItem: null
    property int _recheck: 0
    property bool _fromSlider: false

    signal ok()

    function validate() {
        root._recheck += 1;
        if (root.audioPath === "")
            return false;
        if (!AudioRules.isAcceptable(root.audioPath, AudioFileMgr.getFileSize(root.audioPath))) {
            badFileBox.text = AudioRules.badFileMessage(root.audioPath);
            badFileBox.open();
            return false;
        }
        return true;
    }

    // What the file dialog's acceptance does with the chosen file.
    function chooseFile(url) {
        root.audioPath = AudioFileMgr.getLocalFile(url);
        root.validate();
    }

    function reload() {
        if (!root.model)
            return;
        root.audioPath = root.model.file;
        root._showVolume(root.model.volume);
    }

    // Only an opened dialog explains a stored file that has gone: the hidden dialog of every
    // audio track is built, and reloaded, with the project.
    function opened() {
        if (root.audioPath !== "")
            root.validate();
    }

    function write() {
        if (!root.model)
            return;
        DeviceWrites.writeAudio(root.model, { file: root.audioPath, volume: root.audioVolume });
    }

    function _showVolume(value) {
        volumeSlider.value = value;
        volumeSlider.setValue(value);
    }

    function _volumeEdited() {
        if (root._fromSlider)
            return;
        var fixed = AudioRules.volumeText(volumeField.input);
        if (fixed !== volumeField.input) {
            volumeField.input = fixed;
            return;
        }
        root._showVolume(AudioRules.volumeValue(fixed));
    }

    function _sliderMoved() {
        var shown = String(Math.round(volumeSlider.value));
        if (volumeField.input === shown)
            return;
        root._fromSlider = true;
        volumeField.input = shown;
        root._fromSlider = false;
    }

    Connections {
        target: root.model
        ignoreUnknownSignals: true
        function onFileChanged() {
            root.audioPath = root.model.file;
        }
        function onVolumeChanged() {
            root._showVolume(root.model.volume);
        }
    }

    GroupBox {
        x: 5
        width: parent.width - 10
        height: 140
        description: "Configuration"

        Column {
            anchors.fill: parent
            anchors.margins: 10
            anchors.topMargin: 20
            spacing: 10

            Row {
                Text {
                    width: 70
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("File: ")
                    font.bold: true
                    font.pointSize: 9
                }

                KelvoraTextInput {
                    id: fileField
                    objectName: "audioFileField"
                    width: 350
                    height: 26
                    textInput.readOnly: true
                    Keys.onTabPressed: Focus.moveTo(volumeField.textInput)
                    Keys.onBacktabPressed: Focus.moveTo(root.previousFocusItem)
                    Keys.onReturnPressed: root.ok()
                    Keys.onEnterPressed: root.ok()

                    ImageFitButton {
                        id: uploadButton
                        objectName: "audioUploadButton"
                        toolTip: qsTr("Choose the audio file")
                        anchors.right: parent.right
                        anchors.rightMargin: 2
                        anchors.verticalCenter: parent.verticalCenter
                        normalState: "qrc:/img/buttons/upload-button-normal.png"
                        hoveredState: "qrc:/img/buttons/upload-button-hover.png"
                        pressedState: "qrc:/img/buttons/upload-button-hover.png"
                        onButtonClicked: fileDialog.open()
                    }
                }
            }

            Row {
                Text {
                    width: 55
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("Volume: ")
                    wrapMode: Text.WordWrap
                    font.bold: true
                    font.pointSize: 9
                }

                ZTSlider {
                    id: volumeSlider
                    objectName: "audioVolumeSlider"
                    width: 350
                    minimumValue: 0
                    maximumValue: 100
                    scaleInterval: 5
                    value: 50
                    onValueChanged: root._sliderMoved()
                }

                KelvoraTextInput {
                    id: volumeField
                    objectName: "audioVolumeField"
                    width: 30
                    height: 26
                    anchors.verticalCenter: parent.verticalCenter
                    input: "50"
                    Keys.onTabPressed: Focus.moveTo(root.nextFocusItem)
                    Keys.onBacktabPressed: Focus.moveTo(fileField.textInput)
                    Keys.onReturnPressed: root.ok()
                    Keys.onEnterPressed: root.ok()

                    Connections {
                        target: volumeField.textInput
                        function onTextChanged() {
                            root._volumeEdited();
                        }
                    }
                }
            }
        }
    }

    FileDialog {
        id: fileDialog
        objectName: "audioFileDialog"
        title: qsTr("Select an audio file")
        nameFilters: AudioRules.nameFilters
        selectExisting: true
        selectMultiple: false
        onAccepted: root.chooseFile(fileDialog.fileUrl)
    }

    MessageDialog {
        id: badFileBox
        objectName: "badAudioFileBox"
        title: qsTr("Bad Audio File")
        icon: StandardIcon.Critical
        standardButtons: StandardButton.Ok
    }
}

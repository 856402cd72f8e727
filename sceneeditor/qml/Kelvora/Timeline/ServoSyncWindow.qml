import QtQuick 2.1
import QtQuick.Controls 1.2
import QtQuick.Window 2.1
import "../Components"
import "ServoSync.js" as ServoSync

// Sync To Audio for a servo: how the voice is measured and turned into positions, with the
// curve a sync would write over the selected slices shown before OK. The curve is computed by a
// worker each time a setting changes; OK writes the curve shown as one step.
Window {
    id: root

    property var model: null
    readonly property var settings: ({
        leftChannel: channelBox.currentIndex === 0,
        sampleType: sampleTypeBox.currentIndex,
        level: levelBox.value,
        gain: gainBox.value,
        attenuation: attenuationBox.value,
        attack: attackBox.value,
        release: releaseBox.value
    })
    readonly property bool computing: root.model ? root.model.syncPreviewPending : false
    readonly property var preview: root.model ? root.model.syncPreview : []

    signal written()

    function openWindow() {
        root._opened = true;
        root.show();
        root.raise();
        root.requestActivate();
        root.refreshPreview();
    }

    function refreshPreview() {
        if (!root.model || !root.visible)
            return;
        var s = root.settings;
        root.model.previewSyncToAudio(s.leftChannel, s.sampleType, s.level, s.gain, s.attenuation,
                                      s.attack, s.release);
    }

    // A curve still being computed is written when the worker has it, as the same one step.
    function accept() {
        if (!root.model)
            return;
        if (root.preview.length > 0) {
            root.model.applySyncPreview();
        } else {
            var s = root.settings;
            root.model.clearSyncPreview();
            root.model.syncToAudio(s.leftChannel, s.sampleType, s.level, s.gain, s.attenuation,
                                   s.attack, s.release);
        }
        root.close();
        root.written();
    }

    function cancel() {
        if (root.model)
            root.model.clearSyncPreview();
        root.close();
    }

    property bool _opened: false

    title: qsTr("Sync to Audio")
    flags: Qt.Dialog
    modality: Qt.WindowModal
    visible: false
    width: 560
    height: 330
    minimumWidth: 560
    maximumWidth: 560
    minimumHeight: 330
    maximumHeight: 330
    color: "#E5E5E5"

    onSettingsChanged: root.refreshPreview()
    onPreviewChanged: curve.requestPaint()
    onClosing: {
        if (root.model)
            root.model.clearSyncPreview();
    }

    Item {
        anchors.fill: parent
        focus: true
        Keys.onReturnPressed: root.accept()
        Keys.onEnterPressed: root.accept()
        Keys.onEscapePressed: root.cancel()

        Grid {
            id: fields
            x: 15
            y: 12
            columns: 4
            columnSpacing: 10
            rowSpacing: 6
            verticalItemAlignment: Grid.AlignVCenter

            Text { text: qsTr("Channel") }
            ComboBox {
                id: channelBox
                objectName: "syncChannelBox"
                width: 110
                model: ["Left", "Right"]
            }
            Text { text: qsTr("Sample") }
            ComboBox {
                id: sampleTypeBox
                objectName: "syncSampleTypeBox"
                width: 110
                model: ServoSync.sampleTypes
                currentIndex: 1
            }

            Text { text: qsTr("Level °") }
            SpinBox {
                id: levelBox
                objectName: "syncLevelBox"
                width: 110
                minimumValue: -360
                maximumValue: 360
            }
            Text { text: qsTr("Gain %") }
            SpinBox {
                id: gainBox
                objectName: "syncGainBox"
                width: 110
                maximumValue: 1000
            }

            Text { text: qsTr("Attenuation %") }
            SpinBox {
                id: attenuationBox
                objectName: "syncAttenuationBox"
                width: 110
                maximumValue: 100
            }
            Text { text: qsTr("Attack ms") }
            SpinBox {
                id: attackBox
                objectName: "syncAttackBox"
                width: 110
                maximumValue: 5000
                stepSize: 10
            }

            Text { text: qsTr("Release ms") }
            SpinBox {
                id: releaseBox
                objectName: "syncReleaseBox"
                width: 110
                maximumValue: 5000
                stepSize: 10
            }
        }

        Rectangle {
            x: 15
            y: fields.y + fields.height + 10
            width: parent.width - 30
            height: 120
            color: "#303030"

            Canvas {
                id: curve
                objectName: "syncPreviewCurve"
                anchors.fill: parent
                onPaint: {
                    var ctx = curve.getContext("2d");
                    ctx.clearRect(0, 0, curve.width, curve.height);
                    if (!root.model)
                        return;
                    var points = ServoSync.curvePoints(root.preview, root.model.min, root.model.max,
                                                       curve.width, curve.height);
                    ctx.strokeStyle = "#FFE65A";
                    ctx.lineWidth = 2;
                    ctx.beginPath();
                    for (var i = 0; i < points.length; ++i) {
                        if (i === 0)
                            ctx.moveTo(points[i].x, points[i].y);
                        else
                            ctx.lineTo(points[i].x, points[i].y);
                    }
                    ctx.stroke();
                }
            }

            Text {
                objectName: "syncPreviewState"
                anchors.centerIn: parent
                color: "white"
                text: root.computing ? "Computing…"
                                     : (root.preview.length === 0 ? "No curve: select slices and "
                                                                    + "a timeline with audio" : "")
            }
        }

        Row {
            anchors.right: parent.right
            anchors.rightMargin: 15
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 10
            spacing: 10

            KelvoraButton {
                objectName: "windowOkButton"
                width: 110
                label: qsTr("Ok")
                onButtonClicked: root.accept()
            }

            KelvoraButton {
                objectName: "windowCancelButton"
                width: 110
                label: qsTr("Cancel")
                onButtonClicked: root.cancel()
            }
        }
    }
}

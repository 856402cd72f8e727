import QtQuick 2.1
import AudioWaveform 1.0
import "Devices.js" as Devices
import "SliceMath.js" as SliceMath

// The sound of the audio track on the grid: a band over the part of the strip in which it plays,
// with the waveform of that part and the channel letters.
Rectangle {
    id: root

    property string path
    property int startTime: 0
    property int duration: 0
    property real contentX: 0
    property real timeScale: 1.0
    property int timeResolution: 500
    property real stripWidth: 0
    property real stripHeight: Devices.defaultHeight
    readonly property alias waveform: waveform

    readonly property var _span: SliceMath.audioSpan(root.startTime, root.duration, root.contentX,
                                                      root.stripWidth, root.timeScale,
                                                      root.timeResolution)

    x: 1 + root._span.x
    width: root._span.width
    height: root.stripHeight - 1
    color: "transparent"
    clip: true

    // The band and its waveform are see-through; the letters over them are not.
    Item {
        anchors.fill: parent
        opacity: 0.5

        Rectangle {
            anchors.fill: parent
            color: "#1CC3BC"
        }

        AudioWaveform {
            id: waveform
            objectName: "AudioWaveform"
            anchors.fill: parent
            timeScale: root.timeScale
            resolution: root.timeResolution
            audioPath: root.path
            startTime: root._span.firstPair
            endTime: root._span.endPair
            leftColor: "red"
            rightColor: "blue"
        }
    }

    // The letters lie on a light patch of their own, readable over any waveform.
    Rectangle {
        objectName: "LeftChannelLetter"
        x: 2
        y: 2
        width: leftLetter.implicitWidth + 4
        height: leftLetter.implicitHeight
        radius: 2
        color: "#E6FFFFFF"

        Text {
            id: leftLetter
            anchors.centerIn: parent
            text: "L"
            color: "#C00000"
            font.bold: true
        }
    }

    Rectangle {
        objectName: "RightChannelLetter"
        x: 2
        y: 2 + root.height / 2
        width: rightLetter.implicitWidth + 4
        height: rightLetter.implicitHeight
        radius: 2
        color: "#E6FFFFFF"

        Text {
            id: rightLetter
            anchors.centerIn: parent
            text: "R"
            color: "#0000C0"
            font.bold: true
        }
    }
}

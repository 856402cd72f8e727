import QtQuick 2.1
import AudioWaveform 1.0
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
    property real stripHeight: 41
    readonly property alias waveform: waveform

    readonly property var _span: SliceMath.audioSpan(root.startTime, root.duration, root.contentX,
                                                      root.stripWidth, root.timeScale,
                                                      root.timeResolution)

    x: 1 + root._span.x
    width: root._span.width
    height: root.stripHeight - 1
    color: "#1CC3BC"
    opacity: 0.5
    clip: true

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

    Text {
        x: 3
        y: 3
        text: "L"
        color: "red"
        font.bold: true
    }

    Text {
        x: 3
        y: 3 + root.height / 2
        text: "R"
        color: "blue"
        font.bold: true
    }
}

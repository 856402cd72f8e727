import QtQuick 2.1
import "../Dialogs"
import "SliceMath.js" as SliceMath

// The strip of the audio output: its sound as a waveform. A file longer than the timeline
// lengthens the timeline; a timeline shorter than the file ends the sound early.
DeviceContent {
    id: root

    property string path: root.model ? root.model.file : ""
    property int startTime: root.model ? root.model.startTime : 0
    // The file's own length as the output last reported it; the output's end may be cut short
    // by the timeline, and must grow back with it.
    property int duration: 0
    readonly property alias stream: stream

    // Without a known length there is nothing to cut, and the stored end stays.
    function _applyEnd() {
        if (root.model && root.duration > 0)
            root.model.endTime = SliceMath.audioEndTime(root.startTime, root.duration, root.rightRangeMs);
    }

    height: 80
    configComponent: Component {
        DevicePropertiesBase {}
    }

    onModelChanged: root.duration = root.model ? root.model.duration : 0
    onRightRangeMsChanged: root._applyEnd()

    Connections {
        target: root.model
        ignoreUnknownSignals: true
        function onDurationChanged(d) {
            root.duration = d;
            if (root.rightRangeMs < d)
                root.changeRange(d);
        }
    }

    AudioStream {
        id: stream
        objectName: "AudioStream"
        path: root.path
        startTime: root.startTime
        duration: root.duration
        contentX: root.contentX
        timeScale: root.timeScale
        timeResolution: root.timeResolution
        stripWidth: root.width
        stripHeight: root.height
    }
}

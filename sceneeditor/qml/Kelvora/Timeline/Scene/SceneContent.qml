import QtQuick 2.1
import Project 1.0
import "../TimeMath.js" as TimeMath

// The bar of a scene row: as long as its timeline, green while that timeline plays.
Flickable {
    id: root

    property var model: null
    property real timeScale: 1.0
    property int timeResolution: 500
    property int rightRangeMs: 0
    readonly property bool playing: root.model !== null && root.model.playback !== null
                                    && root.model.playback.state !== Playback.STOPPED

    height: 70
    opacity: 0.6
    interactive: false
    contentWidth: bar.width
    contentHeight: height

    Image {
        id: bar
        objectName: "SceneBar"
        width: root.model ? TimeMath.timeToX(root.model.rightRange, root.timeScale,
                                             root.timeResolution) : 0
        height: root.height
        fillMode: Image.Tile
        source: "qrc:/img/timeline-startup-bg-scale_x.png"

        Rectangle {
            anchors.fill: parent
            color: root.playing ? "#00DD93" : "#0093DD"
        }
    }
}

import QtQuick 2.1
import "ScaleMath.js" as ScaleMath

// The play-head line of a timeline view. The view binds timeScale and timeResolution to those of
// its zoom control.
Rectangle {
    id: root

    property var model: null
    property int timePos: root.model ? root.model.time : 0
    property int rightRange: 0
    property real timeScale: 1.0
    property int timeResolution: 500
    // The handle on the ruler, above the line.
    readonly property int handleWidth: 11

    width: 1
    color: "#B49C06"
    x: ScaleMath.timeToX(root.timePos, root.timeScale, root.timeResolution)

    Rectangle {
        objectName: "PlayHeadHandle"
        x: (root.width - width) / 2
        y: -height + 4
        width: root.handleWidth
        height: 12
        radius: 2
        color: root.color
        border.color: "#7A6A04"
    }

    Behavior on x {
        SmoothedAnimation { duration: 50 }
    }

    // The play-head never rests beyond the end of the timeline.
    onRightRangeChanged: {
        if (root.visible && root.model && root.timePos > root.rightRange)
            root.model.time = root.rightRange;
    }
}

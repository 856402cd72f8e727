import QtQuick 2.1
import Project 1.0
import "../Components/ScaleMath.js" as ScaleMath
import "TimeMath.js" as TimeMath

// The grid lines of a timeline view; the time beyond the end of the timeline is shaded.
ListView {
    id: root

    property real timeScale: 1.0
    property int timeResolution: 500
    property int rightRange: ShowLimits.DefaultLengthMs
    property real position: 0
    property int contentTime: TimeMath.contentTime(root.rightRange)
    // How long the cell count waits for the last of a burst of changes, in ms.
    property int settleDelay: 100

    function _bindOffset() {
        root.contentX = Qt.binding(function() { return root.position; });
    }

    orientation: ListView.Horizontal
    interactive: false
    boundsBehavior: Flickable.StopAtBounds
    clip: true
    model: 0

    onContentTimeChanged: countTimer.restart()
    // The list moves its own offset when its model changes; it always follows the scroll bar.
    onContentXChanged: {
        if (root.contentX !== root.position)
            root._bindOffset();
    }
    Component.onCompleted: {
        root.model = TimeMath.cellCount(root.contentTime, false);
        root._bindOffset();
    }

    Timer {
        id: countTimer
        interval: root.settleDelay
        onTriggered: {
            root.model = TimeMath.cellCount(root.contentTime, false);
            root._bindOffset();
        }
    }

    delegate: Item {
        width: ScaleMath.cellPixels * root.timeScale
        height: root.height

        // Where the timeline ends, from the cell's left edge: the shading starts there, also
        // inside the cell.
        readonly property real endX: TimeMath.timeToX(root.rightRange - index * root.timeResolution,
                                                      root.timeScale, root.timeResolution)

        Rectangle {
            x: Math.max(1, parent.endX)
            width: parent.width - x
            height: parent.height
            color: "#E6E6E6"
            visible: parent.endX < parent.width
        }

        Rectangle {
            width: 1
            height: parent.height
            color: TimeMath.gridLineColor(index, root.timeResolution, root.rightRange)
        }
    }
}

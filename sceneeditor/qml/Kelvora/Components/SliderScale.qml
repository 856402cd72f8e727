import QtQuick 2.1
import "SliderMath.js" as SliderMath

// The label row and tick row above the track of ZTSlider and RangeSlider. It fills its slider.
Item {
    id: root

    property real minimum: 0
    property real maximum: 100
    property real scaleInterval: 10
    property string unit: " %"
    property real labelHeight: 10
    readonly property var _scale: SliderMath.scale(root.width, root.minimum, root.maximum,
                                                   root.scaleInterval)

    Item {
        id: labelRow
        x: 4
        width: root.width - 8
        height: root.labelHeight

        Text {
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            text: root.minimum + root.unit
            font.pointSize: 7
            color: "#5F6B75"
        }

        Text {
            x: SliderMath.zeroLabelX(root.minimum, root.maximum, labelRow.width)
            anchors.verticalCenter: parent.verticalCenter
            text: "0" + root.unit
            font.pointSize: 7
            color: "#5F6B75"
            visible: root.minimum < 0
        }

        Text {
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            text: root.maximum + root.unit
            font.pointSize: 7
            color: "#5F6B75"
        }
    }

    // One painted item for the whole row of ticks: a slider may have dozens.
    Canvas {
        id: ticks

        readonly property var tickXs: SliderMath.tickXs(root._scale, 10)
        readonly property real tickY: labelRow.height + 10
        // The ticks of the last paint.
        property var paintedXs: []

        objectName: "ScaleTicks"
        width: root.width
        height: ticks.tickY + 5
        onTickXsChanged: ticks.requestPaint()
        onPaint: {
            var context = ticks.getContext("2d");
            context.clearRect(0, 0, ticks.width, ticks.height);
            context.fillStyle = "#959595";
            for (var i = 0; i < ticks.tickXs.length; ++i)
                context.fillRect(Math.round(ticks.tickXs[i]), ticks.tickY, 1, 5);
            ticks.paintedXs = ticks.tickXs;
        }
    }
}

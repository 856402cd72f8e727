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

    Row {
        x: 10
        y: labelRow.height + 10
        spacing: root._scale.spacing

        Repeater {
            model: root._scale.count

            Rectangle {
                width: 1
                height: 5
                color: "#959595"
            }
        }
    }
}

import QtQuick 2.2
import "PanelRules.js" as Rules

// The connector markers over the controller picture: one line per output from the layer's edge
// to its middle, at the connector's place on the picture, lit while the output is active. A
// servo's marker carries a dial with its angle while one is known.
Rectangle {
    id: root

    // Controller outputs.
    property var model: null
    // When set, one bool per output that lights its marker instead of the output's own state.
    property var activeStates: null
    // When set, one value per output (a servo's angle, or null) instead of the outputs' own.
    property var values: null
    property color inactiveColor: "blue"
    property color activeColor: "lightgreen"
    property color activeTextColor: "#006400"
    // The picture the connector offsets refer to.
    property Item image: null
    readonly property real _scale: root.image
                                   ? Rules.pictureScale(root.image.paintedWidth,
                                                        root.image.sourceSize.width)
                                   : 1

    color: "transparent"

    Repeater {
        id: markers
        objectName: "PinRepeater"
        model: root.model ? root.model : 0

        Rectangle {
            id: marker

            property var pinout: modelData ? modelData.pinout : null
            property int side: marker.pinout ? marker.pinout.side : -1
            property bool active: root.activeStates ? root.activeStates[index] === true
                                                    : (marker.pinout ? marker.pinout.isActive
                                                                     : false)
            property var angle: Rules.servoAngle(modelData, index, root.values)
            property var _geometry: Rules.markerGeometry(marker.side,
                                                         marker.pinout ? marker.pinout.offset : 0,
                                                         root._scale, root.width, root.height)

            objectName: "PinMarker"
            x: marker._geometry.x
            y: marker._geometry.y
            width: marker._geometry.width
            height: marker._geometry.height
            color: marker.active ? root.activeColor : root.inactiveColor

            ServoDial {
                objectName: "PinDial"
                anchors.centerIn: parent
                visible: marker.angle !== null
                angle: marker.angle !== null ? marker.angle : 0
            }

            Item {
                id: label
                objectName: "PinLabel"

                property var _place: Rules.labelPosition(marker.side, marker.width, marker.height,
                                                         label.width, label.height)

                x: label._place.x
                y: label._place.y
                width: marker._geometry.vertical ? face.height : face.width
                height: marker._geometry.vertical ? face.width : face.height

                Rectangle {
                    id: face
                    anchors.centerIn: parent
                    width: labelText.implicitWidth + 8
                    height: labelText.implicitHeight + 2
                    radius: 4
                    color: "white"
                    rotation: marker._geometry.vertical ? 270 : 0

                    Text {
                        id: labelText
                        objectName: "PinLabelText"
                        anchors.centerIn: parent
                        // The light marker colour would vanish on the white face.
                        color: marker.active ? root.activeTextColor : marker.color
                        font.bold: marker.active
                        font.pointSize: 8
                        text: modelData ? modelData.name : ""
                    }
                }
            }
        }
    }
}

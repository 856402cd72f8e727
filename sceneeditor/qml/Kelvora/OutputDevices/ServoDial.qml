import QtQuick 2.2

// A small dial with a servo's angle: the needle points up at 0 degrees and turns with the angle.
Rectangle {
    id: root

    property int angle: 0

    width: 34
    height: 34
    radius: width / 2
    color: "#F0FFFFFF"
    border.color: "#C31A8D"
    border.width: 2

    Rectangle {
        objectName: "DialNeedle"
        x: root.width / 2 - width / 2
        y: root.height / 2 - height
        width: 2
        height: root.height / 2 - 4
        color: "#C31A8D"
        transformOrigin: Item.Bottom
        rotation: root.angle
    }

    Text {
        objectName: "PinAngle"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 2
        font.pointSize: 6
        font.bold: true
        color: "#332c2c"
        text: root.angle + "°"
    }
}

import QtQuick 2.1

Item {
    id: root

    property string description: "GroupBox"

    MouseArea {
        anchors.fill: parent
        onClicked: root.forceActiveFocus()
    }

    Rectangle {
        id: frame
        anchors.fill: parent
        color: "transparent"
        border.color: "#C7C7C7"
        radius: 6
        clip: true

        Rectangle {
            anchors.fill: parent
            anchors.margins: 1
            color: "transparent"
            border.color: "white"
            radius: 5
        }
    }

    Rectangle {
        id: captionBox
        x: 10
        y: -6
        width: caption.width + 10
        height: 20
        color: "#E5E5E5"

        Text {
            id: caption
            x: 5
            anchors.verticalCenter: parent.verticalCenter
            text: root.description
            color: "#ADADAD"
            font.italic: true
            font.pointSize: 9
        }
    }
}

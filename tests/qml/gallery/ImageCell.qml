import QtQuick 2.1

// One skin image at its natural size over a white and a grey half, with its file name.
Item {
    id: root

    property string name

    width: 128
    height: Math.max(40, picture.height) + 22

    Rectangle {
        width: 128
        height: parent.height - 20
        color: "white"
        border.color: "#DADADA"

        Rectangle {
            x: parent.width / 2
            width: parent.width / 2 - 1
            y: 1
            height: parent.height - 2
            color: "#D6D6D6"
        }

        Image {
            id: picture
            anchors.centerIn: parent
            source: "qrc:/img/" + root.name
            width: Math.min(implicitWidth, 124)
            height: Math.min(implicitHeight, 120)
            fillMode: Image.PreserveAspectFit
        }
    }

    Text {
        y: parent.height - 17
        width: 128
        text: root.name.substring(root.name.lastIndexOf("/") + 1).replace(".png", "")
        font.pixelSize: 9
        color: "#5F6B75"
        elide: Text.ElideMiddle
        horizontalAlignment: Text.AlignHCenter
    }
}

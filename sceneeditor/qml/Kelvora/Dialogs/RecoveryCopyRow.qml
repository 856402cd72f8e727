import QtQuick 2.1
import "RecoveryText.js" as RecoveryText

// One kept copy in the recovery question: its project, when it was written, its size, and the
// project file's time when that is later.
Rectangle {
    id: root

    property var copy: ({})
    property bool selected: false

    signal chosen()

    width: parent ? parent.width : 0
    height: column.implicitHeight + 8
    color: root.selected ? "#cfe3f7" : "transparent"

    Column {
        id: column
        x: 6
        y: 4
        width: root.width - 12

        Text {
            objectName: "RecoveryCopyText"
            width: parent.width
            elide: Text.ElideMiddle
            text: RecoveryText.row(root.copy)
        }

        Text {
            objectName: "RecoveryCopyLater"
            width: parent.width
            wrapMode: Text.WordWrap
            visible: text !== ""
            color: "#8a4b00"
            text: RecoveryText.later(root.copy)
        }
    }

    MouseArea {
        anchors.fill: parent
        onClicked: root.chosen()
    }
}

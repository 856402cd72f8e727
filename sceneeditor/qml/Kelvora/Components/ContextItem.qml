import QtQuick 2.1

// One entry of a ContextMenu: an icon and a text, a separator for the text "separator", nothing
// for an empty text.
Rectangle {
    id: root

    property string text
    property url icon
    property int itemIndex: 0
    property string shortcut
    // Chosen with the arrow keys.
    property bool current: false
    readonly property bool separator: root.text === "separator"
    readonly property bool hovered: mouseArea.containsMouse

    signal itemClicked(int menuIndex)

    width: 150
    height: root.separator ? 16 : 25
    color: "transparent"
    visible: root.text !== ""
    Accessible.role: root.separator ? Accessible.Separator : Accessible.MenuItem
    Accessible.name: root.separator ? "" : root.text
    Accessible.description: root.shortcut
    Accessible.onPressAction: if (root.enabled && !root.separator) root.itemClicked(root.itemIndex)

    Image {
        id: iconImage
        width: 25
        height: 25
        fillMode: Image.PreserveAspectFit
        source: root.icon
        visible: !root.separator
        opacity: root.enabled ? 1.0 : 0.4
    }

    Text {
        x: iconImage.width + 5
        width: root.width - x - shortcutText.width - 8
        anchors.verticalCenter: parent.verticalCenter
        text: root.text
        elide: Text.ElideRight
        color: root.enabled ? "black" : "gray"
        visible: !root.separator
    }

    Text {
        id: shortcutText
        objectName: "ContextItemShortcut"
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        text: root.shortcut
        color: root.enabled ? "#555555" : "gray"
        visible: !root.separator && root.shortcut !== ""
    }

    Rectangle {
        x: 5
        y: 8
        width: parent.width - 10
        height: 1
        color: "gray"
        opacity: 0.8
        visible: root.separator
    }

    Rectangle {
        anchors.fill: parent
        color: "#59C8E3"
        opacity: 0.2
        objectName: "ContextItemHighlight"
        visible: (mouseArea.containsMouse || root.current) && !root.separator
    }

    MouseArea {
        id: mouseArea
        anchors.fill: parent
        hoverEnabled: true
        enabled: root.enabled && !root.separator
        onClicked: root.itemClicked(root.itemIndex)
    }
}

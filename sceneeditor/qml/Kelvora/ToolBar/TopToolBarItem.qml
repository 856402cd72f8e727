import QtQuick 2.1
import "../Components"

// A menu title of the menu bar with its pop-up menu.
Text {
    id: root

    property int fontSize: 10
    property bool menuVisible: false
    property var itemTexts: []
    property var itemIcons: []
    property var itemShortcuts: []
    property string textRole: ""
    property alias menu: menu

    signal itemClicked(int index)
    signal menusShown()
    // Left or Right in the open menu.
    signal navigate(int direction)

    // Opens the menu with its first entry chosen, as Alt+letter and F10 do.
    function openByKeyboard() {
        root.menuVisible = true;
        menu.visible = true;
        menu.forceActiveFocus();
        menu.selectFirst();
    }

    color: "white"
    font.pointSize: root.fontSize

    // The menu hides itself (on losing the focus, after a choice), so its visibility is kept
    // in step both ways rather than bound.
    onMenuVisibleChanged: {
        menu.visible = root.menuVisible;
        if (root.menuVisible)
            root.menusShown();
    }

    Rectangle {
        objectName: "MenuOpenHighlight"
        z: -1
        anchors.fill: parent
        anchors.leftMargin: -7
        anchors.rightMargin: -7
        anchors.topMargin: -2
        anchors.bottomMargin: -2
        radius: 3
        color: "black"
        opacity: 0.3
        border.color: "black"
        visible: root.menuVisible
    }

    Rectangle {
        objectName: "MenuHoverHighlight"
        z: -1
        anchors.fill: parent
        anchors.leftMargin: -7
        anchors.rightMargin: -7
        anchors.topMargin: -2
        anchors.bottomMargin: -2
        radius: 3
        color: "white"
        opacity: 0.3
        visible: titleArea.containsMouse
    }

    MouseArea {
        id: titleArea
        anchors.fill: parent
        anchors.margins: -2
        hoverEnabled: true
        onClicked: root.menuVisible = !root.menuVisible
    }

    ContextMenu {
        id: menu
        objectName: "ContextMenu_" + root.text
        x: -10
        y: root.height + 5
        visible: false
        itemTexts: root.itemTexts
        itemIcons: root.itemIcons
        itemShortcuts: root.itemShortcuts
        textRole: root.textRole
        onNavigate: root.navigate(direction)
        onVisibleChanged: root.menuVisible = menu.visible
        onClicked: root.itemClicked(index)
    }
}

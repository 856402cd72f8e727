import QtQuick 2.1
import Project 1.0
import "ToolBarRules.js" as Rules

// The menu bar: the File, Edit and Help menus.
Item {
    id: root

    property alias fileMenu: fileMenu
    property alias helpMenu: helpMenu
    property alias editMenu: editMenu

    signal fileMenuClicked(int index)
    signal editMenuClicked(int index)
    signal helpMenuClicked(int index)

    readonly property var _menus: [fileMenu, editMenu, helpMenu]

    // 0 File, 1 Edit, 2 Help.
    function openMenuByKeyboard(which) {
        var count = root._menus.length;
        root._menus[((which % count) + count) % count].openByKeyboard();
    }

    function _navigate(from, direction) {
        root._menus[from].menuVisible = false;
        root.openMenuByKeyboard(from + direction);
    }

    width: 350
    height: 29

    Row {
        x: 10
        anchors.verticalCenter: parent.verticalCenter
        spacing: 20

        TopToolBarItem {
            id: fileMenu
            objectName: "FileMenu"
            text: qsTr("File")
            fontSize: 10
            itemTexts: [qsTr("Open Scene"), qsTr("New Scene"), qsTr("Save"), qsTr("Save As .."),
                        "separator", qsTr("Exit")]
            itemIcons: ["buttons/open-normal.png", "buttons/newproject-normal.png",
                        "buttons/save-normal.png", "buttons/save-normal.png", "", ""]
            itemShortcuts: ["Ctrl+O", "Ctrl+N", "Ctrl+S", "Ctrl+Shift+S", "", "Ctrl+Q"]
            menu.width: 220
            onItemClicked: root.fileMenuClicked(index)
            onNavigate: root._navigate(0, direction)
            onMenusShown: {
                editMenu.menuVisible = false;
                helpMenu.menuVisible = false;
            }
        }

        TopToolBarItem {
            id: editMenu
            objectName: "EditMenu"
            text: qsTr("Edit")
            fontSize: 10
            textRole: "text"
            // Room for the longest step names and the keys.
            menu.width: 270
            itemTexts: Rules.editMenuItems(ProjectModel.canUndo, ProjectModel.undoText,
                                           ProjectModel.canRedo, ProjectModel.redoText)
            itemIcons: ["", ""]
            itemShortcuts: ["Ctrl+Z", "Ctrl+Y"]
            onItemClicked: root.editMenuClicked(index)
            onNavigate: root._navigate(1, direction)
            onMenusShown: {
                fileMenu.menuVisible = false;
                helpMenu.menuVisible = false;
            }
        }

        TopToolBarItem {
            id: helpMenu
            objectName: "HelpMenu"
            text: qsTr("Help")
            fontSize: 10
            itemTexts: [qsTr("Getting Started"), qsTr("Technical Support"),
                        qsTr("Zantiro webpage"), qsTr("About")]
            itemIcons: ["", "", "", ""]
            itemShortcuts: ["F1", "", "", ""]
            menu.width: 190
            onItemClicked: root.helpMenuClicked(index)
            onNavigate: root._navigate(2, direction)
            onMenusShown: {
                fileMenu.menuVisible = false;
                editMenu.menuVisible = false;
            }
        }
    }
}

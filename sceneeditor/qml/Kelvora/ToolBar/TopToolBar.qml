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
            onItemClicked: root.fileMenuClicked(index)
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
            // Room for the longest step names.
            menu.width: 210
            itemTexts: Rules.editMenuItems(ProjectModel.canUndo, ProjectModel.undoText,
                                           ProjectModel.canRedo, ProjectModel.redoText)
            itemIcons: ["", ""]
            onItemClicked: root.editMenuClicked(index)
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
            onItemClicked: root.helpMenuClicked(index)
            onMenusShown: {
                fileMenu.menuVisible = false;
                editMenu.menuVisible = false;
            }
        }
    }
}

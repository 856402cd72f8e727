import QtQuick 2.0
import QtQuick.Controls 1.2

Item {
    id: root
    objectName: "MainView"

    Item {
        id: toolBar
        objectName: "ToolBar"
        width: parent.width
        height: fileButton.height

        signal exitProgram()

        Button {
            id: fileButton
            text: qsTr("File")
            menu: Menu {
                MenuItem {
                    objectName: "ExitMenuItem"
                    text: qsTr("Exit")
                    onTriggered: toolBar.exitProgram()
                }
            }
        }
    }
}

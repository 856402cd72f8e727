import QtQuick 2.1
import QtQuick.Controls 1.2
import QtQuick.Window 2.1
import Controller 1.0
import "Components"
import "OutputDevices"
import "Styles"
import "ToolBar"
import "ToolBar/ToolBarRules.js" as Rules

// The controller box above the left panel: the selected controller and the way to choose one.
Image {
    id: root

    property var controller: ControllerList.Selected
    property alias controllerStatus: status
    property alias selectionWindow: selectionWindow
    // What the "Select Controller" window shows; it closes the window with its close() signal.
    property Component selectionContent: selectionComponent

    function openSelection() {
        contentLoader.active = true;
        selectionWindow.show();
        selectionWindow.requestActivate();
    }

    source: "qrc:/img/controler.png"

    ControllerStatus {
        id: status
        controller: root.controller
    }

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        onPressed: root.forceActiveFocus()
        onDoubleClicked: root.openSelection()
    }

    Text {
        objectName: "ControllerLabel"
        anchors.left: parent.left
        anchors.leftMargin: 60
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.right: selectButton.left
        anchors.rightMargin: 10
        // A long name shrinks before it is cut, so that "<No Controller Selected>" reads whole.
        fontSizeMode: Text.HorizontalFit
        minimumPointSize: 9
        elide: Text.ElideRight
        verticalAlignment: Text.AlignVCenter
        color: "#40AED3"
        font.pointSize: 14
        text: Rules.controllerLabel(root.controller, status.online)
    }

    Button {
        id: selectButton
        objectName: "SelectControllerButton"
        anchors.right: parent.right
        anchors.rightMargin: 20
        anchors.verticalCenter: parent.verticalCenter
        text: qsTr("Select")
        style: KVButtonStyle { fontSize: 10 }
        onClicked: root.openSelection()
    }

    Component {
        id: selectionComponent

        ConfigController {}
    }

    Window {
        id: selectionWindow
        objectName: "ControllerSelectionWindow"
        title: qsTr("Select Controller")
        width: 500
        height: 500
        modality: Qt.ApplicationModal
        flags: Qt.Dialog
        visible: false

        BackgroundImage {}

        Loader {
            id: contentLoader
            anchors.fill: parent
            // Made when first opened: the table is costly at start.
            active: false
            sourceComponent: root.selectionContent
        }

        Connections {
            target: contentLoader.item
            ignoreUnknownSignals: true
            function onClose() { selectionWindow.close(); }
        }
    }
}

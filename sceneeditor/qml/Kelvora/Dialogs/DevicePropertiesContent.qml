import QtQuick 2.1
import Project 1.0
import "../Components"
import "../Components/UndoSteps.js" as UndoSteps
import "DeviceWrites.js" as DeviceWrites
import "Focus.js" as Focus

// The frame of the output properties dialog: the name, the kind's own content, OK, Cancel
// (only for an output that is not new) and Delete.
Column {
    id: root

    property QtObject model: null
    readonly property bool edit: root.model !== null && !root.model.isNew
    property alias deviceName: nameField.input
    readonly property url iconUrl: kindContent.item ? kindContent.item.iconUrl : ""
    readonly property string deviceTypeName: kindContent.item ? kindContent.item.deviceTypeName : ""
    property Component contentComponent: null
    readonly property Item kindItem: kindContent.item
    // Contents with a validate() keep OK disabled while their values cannot be used.
    readonly property bool canConfirm: root.model !== null
                                       && (!kindContent.item || kindContent.item.valid === undefined
                                           || kindContent.item.valid)

    signal ok()
    signal deleteDevice()
    signal cancel()
    signal close()

    // Shows the output as it is stored, dropping whatever an earlier Cancel left in the fields.
    function reload() {
        nameField.input = root.model ? root.model.name : "";
        if (kindContent.item)
            kindContent.item.reload();
    }

    // The window has just been shown: contents may explain what keeps OK disabled.
    function opened() {
        if (kindContent.item && kindContent.item.opened !== undefined)
            kindContent.item.opened();
    }

    function focusName() {
        nameField.textInput.forceActiveFocus();
    }

    function confirm() {
        if (!root.canConfirm)
            return;
        var item = kindContent.item;
        if (item && item.validate !== undefined && !item.validate())
            return;
        // Everything OK writes is one undo step.
        UndoSteps.asStep(ProjectModel, DeviceWrites.stepText(root.model.type), function() {
            if (item)
                item.write();
            DeviceWrites.writeFrame(root.model, root.deviceName);
        });
        root.ok();
        root.close();
    }

    function dismiss() {
        root.cancel();
        root.close();
    }

    width: 500
    spacing: 15

    Keys.onEscapePressed: root.dismiss()

    GroupBox {
        x: 5
        width: parent.width - 10
        height: 50
        description: "Device"

        Row {
            x: 20
            y: 10

            Text {
                width: 50
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Name: ")
                font.bold: true
                font.pointSize: 9
            }

            KelvoraTextInput {
                id: nameField
                objectName: "deviceNameField"
                width: 150
                textInput.focus: true
                Keys.onTabPressed: Focus.moveTo(kindContent.item && kindContent.item.firstFocusItem
                                             ? kindContent.item.firstFocusItem : okButton)
                Keys.onBacktabPressed: Focus.moveTo(root.edit ? cancelButton : deleteButton)
                Keys.onReturnPressed: root.confirm()
                Keys.onEnterPressed: root.confirm()
            }

            Item {
                width: 100
                height: 1
            }

            Text {
                objectName: "deviceTypeName"
                width: 70
                anchors.verticalCenter: parent.verticalCenter
                horizontalAlignment: Text.AlignRight
                text: root.deviceTypeName
                color: "gray"
                font.pointSize: 9
            }

            // Clear of the icon whatever the kind's name ends with.
            Item {
                objectName: "deviceTypeGap"
                width: 6
                height: 1
            }

            Image {
                objectName: "deviceIcon"
                width: 30
                height: 30
                anchors.verticalCenter: parent.verticalCenter
                fillMode: Image.PreserveAspectCrop
                clip: true
                source: root.iconUrl
            }
        }
    }

    Loader {
        id: kindContent
        width: parent.width
        sourceComponent: root.contentComponent
        onLoaded: {
            kindContent.item.model = Qt.binding(function() { return root.model; });
            kindContent.item.previousFocusItem = nameField.textInput;
            kindContent.item.nextFocusItem = okButton;
            kindContent.item.reload();
        }

        Connections {
            target: kindContent.item
            ignoreUnknownSignals: true
            function onOk() {
                root.confirm();
            }
        }
    }

    HorizontalLine {
        x: 5
        width: parent.width - 10
    }

    Item {
        width: parent.width
        height: buttons.height

        Row {
            id: buttons
            anchors.right: parent.right
            anchors.rightMargin: 15
            spacing: 10

            KelvoraButton {
                id: okButton
                objectName: "okButton"
                width: 110
                label: qsTr("OK")
                enabled: root.canConfirm
                Keys.onTabPressed: Focus.moveTo(root.edit ? cancelButton : deleteButton)
                Keys.onBacktabPressed: Focus.moveTo(deleteButton)
                Keys.onReturnPressed: root.confirm()
                Keys.onEnterPressed: root.confirm()
                onButtonClicked: root.confirm()
            }

            KelvoraButton {
                id: cancelButton
                objectName: "cancelButton"
                width: root.edit ? 110 : 0
                visible: root.edit
                label: qsTr("Cancel")
                Keys.onTabPressed: Focus.moveTo(deleteButton)
                Keys.onBacktabPressed: Focus.moveTo(okButton)
                Keys.onReturnPressed: root.dismiss()
                Keys.onEnterPressed: root.dismiss()
                onButtonClicked: root.dismiss()
            }

            KelvoraButton {
                id: deleteButton
                objectName: "deleteButton"
                width: 110
                label: qsTr("Delete")
                Keys.onTabPressed: Focus.moveTo(okButton)
                Keys.onBacktabPressed: Focus.moveTo(root.edit ? cancelButton : okButton)
                Keys.onReturnPressed: root.deleteDevice()
                Keys.onEnterPressed: root.deleteDevice()
                onButtonClicked: root.deleteDevice()
            }
        }
    }
}

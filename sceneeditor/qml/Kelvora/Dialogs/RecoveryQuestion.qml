import QtQuick 2.1
import QtQuick.Controls 1.2
import QtQuick.Dialogs 1.2
import Project 1.0
import "RecoveryText.js" as RecoveryText

// Offers the unsaved changes earlier runs left behind, each named with its time and size. One
// is recovered; the others stay for the next start. Closing the question without an answer
// keeps them all.
Dialog {
    id: root

    readonly property var copies: ProjectModel.recovery.pendingList
    readonly property string question: root.copies.length > 0 ? RecoveryText.question(root.copies)
                                                               : ""
    property int selected: 0
    property bool _answered: false

    function recover() {
        var index = root.selected;
        root._answer(function() { ProjectModel.recovery.recover(index); });
    }

    function discard() {
        var index = root.selected;
        root._answer(function() { ProjectModel.recovery.discard(index); });
    }

    function _pressFocused() {
        if (discardButton.activeFocus)
            root.discard();
        else
            root.recover();
    }

    function _answer(action) {
        root._answered = true;
        root.close();
        // The next file, if any, opens the question again.
        action();
    }

    title: qsTr("Recover Unsaved Changes")
    modality: Qt.WindowModal

    onVisibleChanged: {
        if (root.visible) {
            root._answered = false;
            root.selected = 0;
            recoverButton.forceActiveFocus();
        } else if (!root._answered) {
            ProjectModel.recovery.postpone();
        }
    }

    contentItem: Rectangle {
        implicitWidth: 480
        implicitHeight: text.implicitHeight + list.height + buttons.height + 62
        color: "#f0f0f0"

        Keys.onReturnPressed: root._pressFocused()
        Keys.onEnterPressed: root._pressFocused()
        Keys.onEscapePressed: root.close()
        Keys.onUpPressed: root.selected = Math.max(root.selected - 1, 0)
        Keys.onDownPressed: root.selected = Math.min(root.selected + 1, root.copies.length - 1)

        Text {
            id: text
            objectName: "RecoveryQuestionText"
            x: 20
            y: 20
            width: parent.width - 40
            wrapMode: Text.WordWrap
            text: root.question
        }

        Column {
            id: list
            x: 20
            anchors.top: text.bottom
            anchors.topMargin: 12
            // Until the dialog is laid out its content is not yet as wide as it asks to be.
            width: Math.max(parent.width, parent.implicitWidth) - 40

            Repeater {
                objectName: "RecoveryCopyList"
                model: root.copies

                RecoveryCopyRow {
                    objectName: "RecoveryCopy" + index
                    copy: modelData
                    selected: index === root.selected
                    onChosen: root.selected = index
                }
            }
        }

        Row {
            id: buttons
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 12
            spacing: 8

            Button {
                id: recoverButton
                objectName: "RecoverButton"
                text: qsTr("Recover")
                isDefault: true
                onClicked: root.recover()
            }

            Button {
                id: discardButton
                objectName: "DiscardButton"
                text: qsTr("Discard")
                onClicked: root.discard()
            }
        }
    }
}

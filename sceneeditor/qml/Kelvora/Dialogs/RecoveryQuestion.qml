import QtQuick 2.1
import QtQuick.Controls 1.2
import QtQuick.Dialogs 1.2
import Project 1.0

// Offers the unsaved changes an earlier run left behind, one file at a time. Closing the
// question without an answer keeps the file for the next start.
Dialog {
    id: root

    // Joined, not filled in with arg(): a "%2" in a file name would take the time's place.
    readonly property string question: qsTr("The Scene Builder did not close properly. Recover the unsaved changes of ")
                                       + ProjectModel.recovery.pendingName + qsTr(" from ")
                                       + ProjectModel.recovery.pendingTimeText + "?"
    property bool _answered: false

    function recover() {
        root._answer(function() { ProjectModel.recovery.recover(); });
    }

    function discard() {
        root._answer(function() { ProjectModel.recovery.discard(); });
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
            recoverButton.forceActiveFocus();
        } else if (!root._answered) {
            ProjectModel.recovery.postpone();
        }
    }

    contentItem: Rectangle {
        implicitWidth: 480
        implicitHeight: text.implicitHeight + buttons.height + 50
        color: "#f0f0f0"

        Keys.onReturnPressed: root._pressFocused()
        Keys.onEnterPressed: root._pressFocused()
        Keys.onEscapePressed: root.close()

        Text {
            id: text
            objectName: "RecoveryQuestionText"
            x: 20
            y: 20
            width: parent.width - 40
            wrapMode: Text.WordWrap
            text: root.question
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

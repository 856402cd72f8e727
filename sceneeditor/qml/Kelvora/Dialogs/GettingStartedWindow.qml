import QtQuick 2.1
import QtQuick.Controls 1.2
import QtQuick.Window 2.1
import Project 1.0
import "../Components"
import "../Styles"

// The built-in guide for a new user, read-only; it needs no network.
Window {
    id: root

    property string page: SupportInfo.gettingStartedPage

    objectName: "GettingStartedWindow"
    title: qsTr("Getting Started")
    width: 600
    height: 560
    modality: Qt.ApplicationModal
    flags: Qt.Dialog
    visible: false

    BackgroundImage {}

    TextArea {
        objectName: "GettingStartedPage"
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: closeButton.top
        anchors.margins: 10
        readOnly: true
        textFormat: TextEdit.RichText
        wrapMode: TextEdit.Wrap
        text: root.page
    }

    Button {
        id: closeButton
        objectName: "CloseGettingStartedButton"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 10
        text: qsTr("Close")
        style: KVButtonStyle { fontSize: 10 }
        onClicked: root.close()
    }
}

import QtQuick 2.1
import QtQuick.Window 2.1
import "../Components"

// The window "About Zantiro Scene Editor"; hidden until asked for with show().
Window {
    id: root

    objectName: "AboutBox"
    title: qsTr("About Zantiro Scene Editor")
    width: 500
    height: 500
    modality: Qt.ApplicationModal
    flags: Qt.Dialog
    visible: false

    BackgroundImage {}

    AboutDialog {
        objectName: "AboutDialog"
        anchors.fill: parent
    }
}

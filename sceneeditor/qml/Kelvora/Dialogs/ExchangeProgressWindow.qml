import QtQuick 2.1
import QtQuick.Controls 1.2
import QtQuick.Window 2.1
import "../Styles"

// Progress of a file of another tool being read, with Cancel.
Window {
    id: root

    property alias text: caption.text
    property int value: 0

    signal cancel()

    title: qsTr("Reading File")
    flags: Qt.Dialog
    modality: Qt.WindowModal
    visible: false
    width: 320
    height: 110
    minimumWidth: 320
    maximumWidth: 320
    minimumHeight: 110
    maximumHeight: 110
    color: "#E5E5E5"

    Text {
        id: caption
        objectName: "ExchangeProgressText"
        x: 12
        y: 10
        width: parent.width - 24
        elide: Text.ElideMiddle
    }

    ProgressBar {
        objectName: "ExchangeProgressBar"
        x: 12
        y: 36
        width: parent.width - 24
        minimumValue: 0
        maximumValue: 100
        value: root.value
    }

    Button {
        objectName: "ExchangeCancelButton"
        anchors.horizontalCenter: parent.horizontalCenter
        y: 70
        text: qsTr("Cancel")
        style: KVButtonStyle {}
        onClicked: root.cancel()
    }
}

import QtQuick 2.1
import QtQuick.Dialogs 1.2

MessageDialog {
    title: qsTr("Open Project")
    icon: StandardIcon.Question
    text: qsTr("You have not saved the current project.\nAre you sure you want to open another project?")
    standardButtons: StandardButton.Ok | StandardButton.Cancel
    modality: Qt.WindowModal
}

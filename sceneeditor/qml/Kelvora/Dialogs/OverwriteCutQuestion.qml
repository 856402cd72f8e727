import QtQuick 2.1
import QtQuick.Dialogs 1.2

// Save over a file that was opened without part of what it holds.
MessageDialog {
    title: qsTr("Save Project")
    icon: StandardIcon.Warning
    text: qsTr("This file holds more than the project kept when it was opened.\nSaving over it "
               + "loses the parts that were left out. Save over it anyway?\n(Save As keeps the "
               + "file as it is.)")
    standardButtons: StandardButton.Save | StandardButton.Cancel
    modality: Qt.WindowModal
}

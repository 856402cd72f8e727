import QtQuick 2.1
import QtQuick.Dialogs 1.2

// Asked before a deployment whose servo moves break a speed or acceleration limit: the
// controller would drive them as written.
MessageDialog {
    property var warnings: []

    title: qsTr("Deploy")
    icon: StandardIcon.Warning
    text: qsTr("Some servo moves are beyond their speed or acceleration limits.\n"
               + "Deploy anyway?")
    informativeText: warnings.join("\n")
    standardButtons: StandardButton.Ok | StandardButton.Cancel
    modality: Qt.WindowModal
}

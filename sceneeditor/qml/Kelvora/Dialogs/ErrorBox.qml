import QtQuick 2.1
import QtQuick.Dialogs 1.2

// Why something the user asked for did not happen.
MessageDialog {
    icon: StandardIcon.Critical
    standardButtons: StandardButton.Ok
    modality: Qt.WindowModal
}

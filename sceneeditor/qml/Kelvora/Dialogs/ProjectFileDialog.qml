import QtQuick 2.1
import QtQuick.Dialogs 1.2

// The file dialog for project files; selectExisting chooses between opening and saving.
FileDialog {
    nameFilters: [qsTr("Zantiro Project (*.zpr)")]
    defaultSuffix: "zpr"
    modality: Qt.WindowModal
}

import QtQuick 2.1
import QtQuick.Window 2.1
import "../../Dialogs"

// The window that configures where a timeline goes next; the form saves its own values on OK.
Window {
    id: root

    property var model: null
    readonly property Item form: form

    title: qsTr("Configure Timeline Transition")
    flags: Qt.Dialog
    modality: Qt.ApplicationModal
    width: form.width
    height: form.height
    color: "#e7e7e7"

    TimelineTransitionDialog {
        id: form
        objectName: "TimelineTransitionDialog"
        model: root.model
        onOk: root.close()
        onCancel: root.close()
    }
}

import QtQuick 2.1
import QtQuick.Window 2.1
import "DeviceKinds.js" as DeviceKinds

// The output properties dialog of a track: hidden until open() is called, reused for every
// opening. An output that is still new when the dialog hides is given up through deleteDevice(),
// so no half-configured output stays on its timeline.
Window {
    id: root

    property QtObject model: null
    // The kind's content; without one the dialog picks it from the output's type.
    property Component contentComponent: null
    property bool _deleteRequested: false

    signal deleteDevice()

    function open() {
        root.show();
        root.raise();
        root.requestActivate();
    }

    function _requestDelete() {
        if (root._deleteRequested)
            return;
        root._deleteRequested = true;
        root.deleteDevice();
    }

    function _defaultContent() {
        var kind = DeviceKinds.contentKind(root.model ? root.model.type : DeviceKinds.RELAY);
        if (kind === "servo")
            return servoContent;
        if (kind === "audio")
            return audioContent;
        return genericContent;
    }

    title: qsTr("Configure Output")
    flags: Qt.Dialog
    modality: Qt.ApplicationModal
    visible: false
    width: background.width
    height: background.height
    minimumWidth: background.width
    maximumWidth: background.width
    minimumHeight: background.height
    maximumHeight: background.height

    onModelChanged: {
        if (root.visible)
            frame.reload();
    }
    // However the window is shown, it shows the output as stored.
    onVisibleChanged: {
        if (root.visible) {
            root._deleteRequested = false;
            frame.reload();
            frame.opened();
            frame.focusName();
        } else if (root.model && root.model.isNew) {
            root._requestDelete();
        }
    }

    Component {
        id: genericContent
        DeviceProperties {}
    }

    Component {
        id: servoContent
        DevicePropertiesServo {}
    }

    Component {
        id: audioContent
        DevicePropertiesAudio {}
    }

    Rectangle {
        id: background
        width: frame.width + 40
        height: frame.height + 40
        color: "#E5E5E5"

        DevicePropertiesContent {
            id: frame
            objectName: "devicePropertiesContent"
            anchors.centerIn: parent
            model: root.model
            contentComponent: root.contentComponent ? root.contentComponent : root._defaultContent()
            onClose: root.close()
            onDeleteDevice: {
                root.close();
                root._requestDelete();
            }
        }
    }
}

import QtQuick 2.1
import "Devices.js" as Devices

// The base of every content strip of a track. A strip sets configComponent to its kind's
// properties dialog, which is made on the first opening and reused after that.
Rectangle {
    id: root

    property var model: null
    property int deviceType: -1
    property color deviceColor: "#FFFFFFFF"
    property real timeScale: 1.0
    property int timeResolution: 500
    property int rightRangeMs: 2000
    property real contentX: 0
    property Component configComponent: null
    readonly property var configDialog: root._dialog

    property var _dialog: null

    signal deleteDevice()

    // The track's cells, for a screen reader: one table per track, named after its output.
    Accessible.role: Accessible.Table
    Accessible.name: root.model ? qsTr("%1 cells").arg(root.model.name) : ""
    signal changeRange(int newRange)

    function _notImplemented(name) {
        console.warn("Function '" + name + "' must be implemented by an inheriting content control");
    }

    function setStartPos(pos) {
        root._notImplemented("setStartPos");
    }

    function openConfig() {
        if (!root.configComponent) {
            root._notImplemented("openConfig");
            return;
        }
        if (!root._dialog) {
            root._dialog = root.makeWindow(root.configComponent);
            if (!root._dialog)
                return;
            root._dialog.deleteDevice.connect(root.deleteDevice);
        }
        root._dialog.model = root.model;
        root._dialog.open();
    }

    function contextMenuActive(active) {
    }

    // The strip's windows are made when first needed: most tracks never open them.
    function makeWindow(component) {
        var window = component.createObject(root);
        if (!window)
            console.warn("DeviceContent - " + component.errorString());
        return window;
    }

    color: "transparent"
    height: Devices.defaultHeight
}

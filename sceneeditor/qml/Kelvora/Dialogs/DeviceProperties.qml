import QtQuick 2.1
import "DeviceKinds.js" as DeviceKinds

// The content of digital outputs, relays and wireless triggers: only the kind's icon and name.
Item {
    id: root

    property QtObject model: null
    readonly property url iconUrl: DeviceKinds.iconUrl(root.model ? root.model.type : DeviceKinds.RELAY)
    readonly property string deviceTypeName: DeviceKinds.typeName(root.model ? root.model.type
                                                                             : DeviceKinds.RELAY)
    readonly property Item firstFocusItem: null
    property Item previousFocusItem: null
    property Item nextFocusItem: null

    signal ok()

    function reload() {
    }

    function write() {
    }

    height: 0
}

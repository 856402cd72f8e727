import QtQuick 2.2
import "PanelRules.js" as Rules

// One output of the controller as a tile: dragged onto a timeline, or double-clicked, it
// becomes a track there.
Item {
    id: root

    property var outputModel: null
    property string name: root.outputModel ? root.outputModel.name : ""
    property int deviceType: -1
    // The output's position in the controller's list, which is what a timeline adds by.
    property int deviceID: -1
    // The tile's position in its group.
    property int index: -1
    property var selectedTimeline: null
    readonly property bool dragging: mouseArea.drag.active
    // Reparenting keeps the tile where it is on screen; it must not animate from where its old
    // parent had it.
    property bool _animate: true

    signal releaseItem(int index)
    signal itemDragged(int index)

    // Moves the tile under another parent without moving it on screen.
    function moveTo(newParent) {
        if (!newParent || newParent === root.parent)
            return;
        var scenePos = root.parent ? root.parent.mapToItem(null, root.x, root.y)
                                   : Qt.point(root.x, root.y);
        var local = newParent.mapFromItem(null, scenePos.x, scenePos.y);
        root._animate = false;
        root.parent = newParent;
        root.x = local.x;
        root.y = local.y;
        root._animate = true;
    }

    function _topItem() {
        var item = root;
        while (item.parent)
            item = item.parent;
        return item;
    }

    width: background.width
    height: background.height
    scale: 0.8
    clip: true

    Drag.active: mouseArea.drag.active
    Drag.keys: ["deviceType"]
    Drag.hotSpot.x: root.width / 2
    Drag.hotSpot.y: root.height / 2

    Behavior on x {
        enabled: root._animate && !root.dragging
        NumberAnimation { easing.type: Easing.InOutQuad }
    }
    Behavior on y {
        enabled: root._animate && !root.dragging
        NumberAnimation { easing.type: Easing.InOutQuad }
    }

    onDraggingChanged: {
        if (root.dragging) {
            // Out of the panel's scroll view, so that it can travel over the timeline.
            root.moveTo(root._topItem());
            root.z = 1000;
            root.itemDragged(root.index);
        }
    }

    Image {
        id: background
        source: "qrc:/img/devices/device-bg.png"
    }

    Image {
        id: icon
        objectName: "DeviceIcon"
        anchors.top: parent.top
        anchors.topMargin: 3
        anchors.left: parent.left
        anchors.leftMargin: 3
        anchors.right: parent.right
        anchors.rightMargin: 3
        fillMode: Image.PreserveAspectFit
        source: Rules.iconFor(root.deviceType)
    }

    Text {
        objectName: "DeviceName"
        anchors.top: icon.bottom
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 4
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 2
        anchors.rightMargin: 2
        color: "#332c2c"
        font.pointSize: 10
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.WrapAtWordBoundaryOrAnywhere
        elide: Text.ElideRight
        text: root.name
    }

    MouseArea {
        id: mouseArea
        objectName: "DeviceMouseArea"
        anchors.fill: parent
        drag.target: root
        drag.axis: Drag.XAndYAxis
        drag.threshold: 1

        onPressed: root.forceActiveFocus()
        onReleased: {
            root.z = 0;
            root.releaseItem(root.index);
        }
        onCanceled: {
            root.z = 0;
            root.releaseItem(root.index);
        }
        onDoubleClicked: {
            if (root.selectedTimeline)
                root.selectedTimeline.addOutput(root.deviceID);
        }
    }
}

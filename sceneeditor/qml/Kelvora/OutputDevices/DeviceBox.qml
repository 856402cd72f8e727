import QtQuick 2.2
import "../Components"
import "PanelRules.js" as Rules

// One group of the output devices panel: the tiles of one output kind, collapsible.
Rectangle {
    id: root

    property var devices: []
    property int count: 0
    // 1 while the tiles show, 0 while the group is collapsed.
    property int itemsVisible: 1
    property string name
    property int deviceType: -1
    property var selectedTimeline: null
    readonly property alias grid: grid

    // Empties the group; the tiles go at once so that the grid never lays out stale ones.
    function clear() {
        var old = root.devices;
        root.devices = [];
        root.count = 0;
        for (var i = 0; i < old.length; ++i) {
            old[i].visible = false;
            old[i].parent = null;
            old[i].destroy();
        }
    }

    // A tile for the controller output at position deviceID of its controller.
    function addDevice(component, output, deviceID) {
        var tile = component.createObject(grid, {
            outputModel: output,
            deviceID: deviceID,
            deviceType: root.deviceType,
            index: root.count
        });
        if (!tile)
            return null;
        tile.selectedTimeline = Qt.binding(function() { return root.selectedTimeline; });
        tile.releaseItem.connect(root._relayout);
        root.devices = root.devices.concat([tile]);
        root.count = root.devices.length;
        return tile;
    }

    function updateVisibilities(outputs) {
        for (var i = 0; i < root.devices.length; ++i) {
            var tile = root.devices[i];
            tile.visible = Rules.tileVisible(tile.outputModel, root.deviceType, outputs);
        }
    }

    // A released tile goes back into the grid, and the grid lays its tiles out again in their
    // order: every tile leaves and comes back in turn.
    function _relayout() {
        var top = root;
        while (top.parent)
            top = top.parent;
        for (var i = 0; i < root.devices.length; ++i) {
            root.devices[i].moveTo(top);
            root.devices[i].moveTo(grid);
        }
    }

    width: parent ? parent.width - 6 : 344
    x: 3
    height: Rules.boxHeight(root.count, root.itemsVisible)
    radius: 3
    border.color: "#CECECE"

    ImageFitButton {
        id: expander
        objectName: "DeviceBoxExpander"
        toolTip: qsTr("Show or hide these outputs")
        x: 10
        y: 10
        toggle: true
        normalState: "qrc:/img/devices/expander-expanded.png"
        clickedState: "qrc:/img/devices/expander-collapsed.png"
        onCheckedChanged: root.itemsVisible = expander.checked ? 0 : 1
    }

    Text {
        id: title
        objectName: "DeviceBoxTitle"
        anchors.left: expander.right
        anchors.leftMargin: 6
        anchors.verticalCenter: expander.verticalCenter
        color: "#332c2c"
        font.pointSize: 10
        font.bold: true
        text: root.name
    }

    HorizontalLine {
        id: line
        x: 5
        y: Math.max(expander.y + expander.height, title.y + title.height) + 5
        width: root.width - 10
    }

    Grid {
        id: grid
        objectName: "DeviceBoxGrid"
        x: 6
        y: line.y + line.height + 8
        columns: Rules.tilesPerRow
        visible: root.itemsVisible === 1

        add: Transition {
            NumberAnimation { properties: "x,y"; easing.type: Easing.InOutQuad }
        }
        move: Transition {
            NumberAnimation { properties: "x,y"; easing.type: Easing.InOutQuad }
        }
        populate: Transition {
            NumberAnimation { properties: "x,y"; easing.type: Easing.InOutQuad }
        }
    }
}

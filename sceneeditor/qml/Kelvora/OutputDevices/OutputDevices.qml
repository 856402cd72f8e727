import QtQuick 2.2
import QtQuick.Controls 1.2
import Controller 1.0
import "../Styles"

// The outputs of the selected controller as tiles grouped by kind, to be placed on the shown
// timeline; tiles already placed there are hidden.
Rectangle {
    id: root

    property var selectedTimeline: null
    readonly property var groups: [audioBox, digitalBox, relayBox, servoBox, wirelessBox]

    function refresh(controller) {
        for (var g = 0; g < root.groups.length; ++g) {
            root.groups[g].visible = false;
            root.groups[g].clear();
        }
        if (!controller)
            return;
        var outputs = controller.Outputs;
        for (var i = 0; i < outputs.length; ++i) {
            var output = outputs[i];
            var box = root._groupFor(output.type);
            if (!box) {
                console.warn("No group? " + output.type);
                continue;
            }
            if (tileComponent.status !== Component.Ready) {
                console.warn("Device - " + tileComponent.errorString());
                return;
            }
            if (!box.addDevice(tileComponent, output, i)) {
                console.warn("Device - " + tileComponent.errorString());
                continue;
            }
            box.visible = true;
        }
        root.updateVisibilities(root._shownOutputs());
    }

    function updateVisibilities(outputs) {
        for (var g = 0; g < root.groups.length; ++g)
            root.groups[g].updateVisibilities(outputs);
    }

    function _groupFor(type) {
        for (var g = 0; g < root.groups.length; ++g) {
            if (root.groups[g].deviceType === type)
                return root.groups[g];
        }
        return null;
    }

    function _shownOutputs() {
        return root.selectedTimeline ? root.selectedTimeline.outputs : [];
    }

    width: top.width
    color: "transparent"

    onSelectedTimelineChanged: root.updateVisibilities(root._shownOutputs())
    Component.onCompleted: root.refresh(ControllerList.Selected)

    Component {
        id: tileComponent
        Device {}
    }

    Connections {
        target: ControllerList
        function onSelectedChanged(selected) { root.refresh(selected); }
    }

    Connections {
        target: root.selectedTimeline
        ignoreUnknownSignals: true
        function onOutputsChanged(outputs) { root.updateVisibilities(outputs); }
    }

    Image {
        id: top
        source: "qrc:/img/sidebar-top.png"

        Text {
            objectName: "OutputDevicesTitle"
            x: 10
            anchors.verticalCenter: parent.verticalCenter
            color: "#332c2c"
            text: qsTr("Output Devices")
        }
    }

    Image {
        anchors.top: top.bottom
        anchors.bottom: bottom.top
        width: root.width
        fillMode: Image.Stretch
        source: "qrc:/img/sidebar-center.png"
    }

    Image {
        id: bottom
        anchors.bottom: parent.bottom
        source: "qrc:/img/sidebar-bottom.png"
    }

    ScrollView {
        id: scroll
        objectName: "OutputDevicesScroll"
        anchors.top: top.bottom
        anchors.topMargin: 5
        anchors.left: parent.left
        anchors.leftMargin: 1
        anchors.right: parent.right
        anchors.rightMargin: 5
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 5
        style: KVscrollViewStyle {}
        flickableItem.boundsBehavior: Flickable.StopAtBounds

        Column {
            id: column
            objectName: "OutputDevicesColumn"
            width: 350
            spacing: 5

            DeviceBox {
                id: audioBox
                objectName: "AudioBox"
                name: qsTr("Audio")
                deviceType: Output.AUDIO
                selectedTimeline: root.selectedTimeline
                visible: false
            }
            DeviceBox {
                id: digitalBox
                objectName: "DigitalBox"
                name: qsTr("Digital Output")
                deviceType: Output.DIGITAL
                selectedTimeline: root.selectedTimeline
                visible: false
            }
            DeviceBox {
                id: relayBox
                objectName: "RelayBox"
                name: qsTr("Relay")
                deviceType: Output.RELAY
                selectedTimeline: root.selectedTimeline
                visible: false
            }
            DeviceBox {
                id: servoBox
                objectName: "ServoBox"
                name: qsTr("RC Servo")
                deviceType: Output.RCSERVO
                selectedTimeline: root.selectedTimeline
                visible: false
            }
            DeviceBox {
                id: wirelessBox
                objectName: "WirelessBox"
                name: qsTr("Wireless Trigger")
                deviceType: Output.WIRELESS
                selectedTimeline: root.selectedTimeline
                visible: false
            }
        }
    }

    // Takes the focus from text fields elsewhere; the press still reaches the tiles.
    MouseArea {
        anchors.fill: scroll
        onPressed: {
            root.forceActiveFocus();
            mouse.accepted = false;
        }
    }
}

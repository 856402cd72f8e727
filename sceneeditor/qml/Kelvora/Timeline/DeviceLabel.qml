import QtQuick 2.1
import "../Components"
import "Devices.js" as Devices

// The label of a track in the labels column: the kind's icon, the output's name, a red frame
// while the output has an error, and the settings button.
Rectangle {
    id: root

    property int deviceType: -1
    property var model: null
    readonly property int index: root.model ? root.model.index : 0
    readonly property string name: root.model ? root.model.name : ""
    readonly property bool hasError: root.model !== null && root.model.error !== null
                                     && root.model.error.error === true
    readonly property string errorText: root.hasError ? root.model.error.errorString : ""

    signal openPropertiesDialog()
    signal clicked(var mouse)

    width: root.parent ? root.parent.width : 198
    height: Devices.defaultHeight
    gradient: Gradient {
        GradientStop { position: 0.0; color: "#F8F8F8" }
        GradientStop { position: 1.0; color: "#E5E5E5" }
    }
    state: Devices.iconState(root.deviceType)

    states: [
        State { name: "audio"; PropertyChanges { target: icon; source: "qrc:/img/devices/ico-audio.png" } },
        State { name: "relay"; PropertyChanges { target: icon; source: "qrc:/img/devices/ico-relay.png" } },
        State { name: "rcservo"; PropertyChanges { target: icon; source: "qrc:/img/devices/ico-rcservo.png" } },
        State { name: "solidstate"; PropertyChanges { target: icon; source: "qrc:/img/devices/ico-solidstate.png" } },
        State { name: "rftrigger"; PropertyChanges { target: icon; source: "qrc:/img/devices/ico-rftrigger.png" } }
    ]

    MouseArea {
        objectName: "DeviceLabelArea"
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        onPressed: root.forceActiveFocus()
        onClicked: {
            root.clicked(mouse);
            mouse.accepted = false;
        }
        onDoubleClicked: root.openPropertiesDialog()
    }

    Image {
        id: icon
        objectName: "DeviceLabelIcon"
        x: 10
        anchors.verticalCenter: parent.verticalCenter
    }

    Text {
        id: nameText
        objectName: "TrackLabelName"
        anchors.left: icon.right
        anchors.leftMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        // Room for the error text underneath while there is one.
        anchors.verticalCenterOffset: root.hasError ? -7 : 0
        // At most 130, and clear of the settings button.
        width: Math.max(0, Math.min(130, settingsButton.x - 6 - x))
        elide: Text.ElideRight
        font.pointSize: 9
        color: "#349AB0"
        text: root.name
    }

    Text {
        objectName: "DeviceLabelError"
        anchors.left: nameText.left
        anchors.top: nameText.bottom
        width: nameText.width
        elide: Text.ElideRight
        wrapMode: Text.WordWrap
        maximumLineCount: root.height > 50 ? 3 : 1
        font.pointSize: 7
        color: "red"
        text: root.errorText
        visible: root.hasError
    }

    ImageFitButton {
        id: settingsButton
        objectName: "DeviceSettingsButton"
        toolTip: qsTr("Properties of this track")
        anchors.right: parent.right
        anchors.rightMargin: 15
        anchors.verticalCenter: parent.verticalCenter
        normalState: "qrc:/img/devices/ico-configuration-normal.png"
        hoveredState: "qrc:/img/devices/ico-configuration-hover.png"
        pressedState: "qrc:/img/devices/ico-configuration-hover.png"
        // One opening per click: the button repeats while held, and the dialog is modal.
        onButtonClicked: {
            if (!settingsButton.mouse.pressed)
                root.openPropertiesDialog();
        }
    }

    Rectangle {
        objectName: "DeviceErrorFrame"
        anchors.fill: parent
        color: "transparent"
        border.color: "red"
        border.width: 2
        visible: root.hasError
    }
}

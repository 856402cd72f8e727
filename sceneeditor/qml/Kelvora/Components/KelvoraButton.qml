import QtQuick 2.1
import QtQuick.Window 2.2

// The push button of the dialogs.
Rectangle {
    id: root

    property string label
    property url icon
    property bool focusDisabled: false
    property bool _pressed: false

    signal buttonClicked()

    width: 130
    height: 28
    radius: 6
    border.color: "#857371"
    gradient: Gradient {
        GradientStop { position: 0.0; color: "#FFFCFD" }
        GradientStop { position: 1.0; color: "#EFEFED" }
    }
    state: "exited"
    Accessible.role: Accessible.Button
    Accessible.name: root.label
    Accessible.onPressAction: root.buttonClicked()
    // A dialog closed by its own button hides under the pointer, which never leaves the button:
    // shown again, the button would still look hovered.
    Window.onVisibilityChanged: root.state = "exited"

    states: [
        State { name: "entered"; PropertyChanges { target: hoverOverlay; visible: root.enabled } },
        State { name: "exited"; PropertyChanges { target: hoverOverlay; visible: false } }
    ]

    Rectangle {
        anchors.fill: parent
        anchors.margins: 1
        radius: 5
        color: "transparent"
        border.color: "white"
    }

    Image {
        id: iconImage
        x: 10
        anchors.verticalCenter: parent.verticalCenter
        source: root.icon
        opacity: root.enabled ? 1.0 : 0.4
    }

    Text {
        id: caption
        anchors.centerIn: parent
        anchors.horizontalCenterOffset: iconImage.width
        text: root.label
        font.pointSize: 10
        color: !root.enabled ? "gray" : (root._pressed ? "#59C8E3" : "black")
    }

    Rectangle {
        id: hoverOverlay
        objectName: "KelvoraButtonHover"
        anchors.fill: parent
        radius: root.radius
        color: "#59C8E3"
        opacity: 0.1
        visible: false
    }

    Rectangle {
        id: pressOverlay
        anchors.fill: parent
        radius: root.radius
        color: "white"
        opacity: 0.25
        visible: root._pressed
    }

    Rectangle {
        id: focusFrame
        anchors.fill: parent
        anchors.margins: 3
        radius: 3
        color: "transparent"
        border.color: "#59C8E3"
        visible: root.activeFocus && !root.focusDisabled
    }

    MouseArea {
        id: mouseArea
        anchors.fill: parent
        hoverEnabled: true
        onEntered: root.state = "entered"
        onExited: root.state = "exited"
        onPressed: root._pressed = true
        onReleased: root._pressed = false
        onCanceled: root._pressed = false
        onClicked: {
            root.forceActiveFocus();
            root.buttonClicked();
        }
    }
}

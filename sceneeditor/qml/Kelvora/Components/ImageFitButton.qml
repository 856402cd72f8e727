import QtQuick 2.1

// The image button used throughout: one image per state, sized to its image.
Image {
    id: root

    property bool toggle: false
    property bool checked: false
    property url normalState
    property url hoveredState
    property url pressedState
    property url clickedState
    property url disabledState
    property alias mouse: mouseArea
    property int delayTime: 50
    property int holdDelayTime: 150
    property int indexButton: 0
    // The action and its keys, shown when the pointer rests on the button.
    property string toolTip

    signal buttonClicked()

    function externalButtonClicked() {
        root.buttonClicked();
        if (root.toggle) {
            root.checked = !root.checked;
            root.forceActiveFocus();
        }
    }

    // A state without an image of its own shows the normal one rather than nothing.
    function _imageFor(url) {
        return url.toString() !== "" ? url : root.normalState;
    }

    source: root.normalState
    // A screen reader names the button by its action, with its keys as the description.
    Accessible.role: Accessible.Button
    Accessible.name: root.toolTip.replace(/ \(.*\)$/, "")
    Accessible.description: root.toolTip
    Accessible.onPressAction: root.externalButtonClicked()

    states: [
        State { name: "hovered"; PropertyChanges { target: root; source: root._imageFor(root.hoveredState) } },
        State { name: "pressed"; PropertyChanges { target: root; source: root._imageFor(root.pressedState) } },
        State { name: "clicked"; PropertyChanges { target: root; source: root._imageFor(root.clickedState) } },
        State { name: "disabled"; PropertyChanges { target: root; source: root._imageFor(root.disabledState) } }
    ]

    onCheckedChanged: root.state = root.checked ? "clicked" : ""
    onEnabledChanged: root.state = !root.enabled ? "disabled" : (root.checked ? "clicked" : "")
    Component.onCompleted: {
        if (!root.enabled)
            root.state = "disabled";
        else if (root.checked)
            root.state = "clicked";
    }

    MouseArea {
        id: mouseArea
        anchors.fill: parent
        enabled: root.visible
        hoverEnabled: true

        onPressed: {
            if (!root.toggle)
                root.state = "pressed";
            holdTimer.restart();
        }
        onReleased: {
            holdTimer.stop();
            if (!root.toggle)
                root.state = mouseArea.containsMouse ? "hovered" : "";
        }
        onEntered: {
            if (!root.toggle && !mouseArea.pressed)
                root.state = "hovered";
        }
        onExited: {
            if (!root.toggle)
                root.state = "";
        }
        onCanceled: {
            holdTimer.stop();
            if (!root.toggle)
                root.state = "";
        }
        onClicked: {
            root.forceActiveFocus();
            root.buttonClicked();
            if (root.toggle)
                root.checked = !root.checked;
        }
    }

    HoverTip {
        y: root.height + 4
        text: root.toolTip
        hovered: mouseArea.containsMouse && !mouseArea.pressed
    }

    Timer {
        id: holdTimer
        interval: root.holdDelayTime
        onTriggered: repeatTimer.start()
    }

    Timer {
        id: repeatTimer
        interval: root.delayTime
        repeat: true
        onTriggered: {
            if (!mouseArea.pressed) {
                repeatTimer.stop();
                return;
            }
            if (!root.toggle)
                root.buttonClicked();
        }
    }
}

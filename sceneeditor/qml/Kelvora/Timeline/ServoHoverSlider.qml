import QtQuick 2.12
import "../Components"

// The one position slider of a timeline view. It shows over the label of the servo track the
// pointer rests on, off the strip, so that it never hides cells or takes their clicks; it moves
// the selected positions of that track. Made when first shown.
Rectangle {
    id: root

    // The servo strip it edits, while shown.
    property var target: null
    readonly property bool shown: root.visible
    readonly property bool hovered: hover.containsMouse
    readonly property var slider: loader.item
    // How long the slider stays after the pointer has left both it and its strip, in ms.
    property int hideDelay: 500

    // Shown over the label of strip, at its row; y is in the coordinates of this item's parent.
    function showFor(strip, value) {
        if (root.slider && root.slider.mousePressed)
            return;
        root.target = strip;
        root.y = root.parent.mapFromItem(strip, 0, 0).y;
        root.height = strip.height;
        loader.active = true;
        root.slider.minimumValue = strip.model ? strip.model.min : 0;
        root.slider.maximumValue = strip.model ? strip.model.max : 0;
        root.slider.setValue(value);
        hideTimer.stop();
        fadeOut.stop();
        root.visible = true;
        fadeIn.start();
    }

    // The pointer left the strip: the slider fades unless the pointer went onto it.
    function leave() {
        if (!root.hovered)
            hideTimer.restart();
    }

    function stay() {
        hideTimer.stop();
    }

    function hideNow() {
        hideTimer.stop();
        fadeIn.stop();
        fadeOut.stop();
        root.visible = false;
        root.opacity = 0;
    }

    objectName: "ServoHoverSlider"
    visible: false
    opacity: 0
    color: "white"
    border.color: "#C6C6C6"

    // Escape in the slider's field clears the track's selection, as on the strip.
    Keys.onEscapePressed: {
        if (root.target && root.target.model)
            root.target.model.deselectAll();
        root.hideNow();
    }
    onVisibleChanged: {
        if (!root.visible && root.target)
            root.target._endStep();
    }

    // The slider is its child: resting on the slider's own parts still counts as over it.
    MouseArea {
        id: hover
        anchors.fill: parent
        hoverEnabled: true
        onContainsMouseChanged: {
            if (hover.containsMouse)
                hideTimer.stop();
            else
                hideTimer.restart();
        }

        Loader {
            id: loader
            x: 20
            y: root.height / 2 - 33
            width: 60
            active: false
            sourceComponent: ZTSlider {
                objectName: "ServoSlider"
                incrVisible: true
                numericVisible: true
                valuesVisible: false
                changeToOffset: true
                unit: "°"

                // A drag of the handle is one undo step, however it ends.
                onMousePressedChanged: {
                    if (!root.target)
                        return;
                    if (mousePressed)
                        root.target._beginStep(qsTr("Move Servo"));
                    else
                        root.target._endStep();
                }
                onValueOffset: {
                    if (root.target && root.target.model)
                        root.target.model.addSelectedOffset(offset);
                }
                onValueChanged: {
                    if (root.target && root.target.model)
                        root.target.model.setSelectedValue(value);
                }
            }
        }
    }

    Timer {
        id: hideTimer
        interval: root.hideDelay
        onTriggered: {
            if (!root.hovered && !(root.slider && root.slider.mousePressed))
                fadeOut.start();
        }
    }

    NumberAnimation {
        id: fadeIn
        target: root
        property: "opacity"
        to: 1
        duration: 300
    }

    NumberAnimation {
        id: fadeOut
        target: root
        property: "opacity"
        to: 0
        duration: 300
        onFinished: root.visible = false
    }
}

import QtQuick 2.12
import Project 1.0
import "../Components"
import "../Components/UndoSteps.js" as UndoSteps
import "ServoUtils.js" as ServoUtils

// The strip of an RC servo: cells are selected rather than switched, and a slider that appears
// while the mouse rests over the strip moves the selected positions.
SlicedContent {
    id: root

    property real lastMouseX: 0
    property bool menuActive: false
    readonly property alias slider: slider
    readonly property var servoConfigDialog: root.configDialog
    readonly property var sineWindow: root._sineWindow

    property var _sineWindow: null

    function contextVerify(fn) {
        if (fn === "servoSelectAll")
            return true;
        return root.model ? root.model.getSelectedIndices().length > 0 : false;
    }

    function contextMenuActive(active) {
        root.menuActive = active;
        root._hideNow();
    }

    function servoSelectAll() {
        root.model.selectAll();
        root.forceActiveFocus();
    }

    function servoRamp() {
        UndoSteps.asStep(ProjectModel, qsTr("Ramp"),
                         function() { ServoUtils.linearRamp(root.model); });
    }

    function servoSCurve() {
        UndoSteps.asStep(ProjectModel, qsTr("S-Curve"),
                         function() { ServoUtils.sCurve(root.model); });
    }

    function servoSine() {
        if (!root._sineWindow)
            root._sineWindow = root.makeWindow(sineWindowComponent);
        if (root._sineWindow)
            root._sineWindow.openWindow();
    }

    function servoInvert() {
        UndoSteps.asStep(ProjectModel, qsTr("Invert"),
                         function() { ServoUtils.invert(root.model); });
    }

    function _show() {
        if (!root.model || root.model.getFirstSelectedIndex() === -1 || slider.mousePressed)
            return;
        slider.setValue(root.model.getValue(root.cellIndex(root.lastMouseX)));
        slider.x = Math.max(0, root.lastMouseX - slider.sliderX);
        fadeOut.stop();
        slider.visible = true;
        fadeIn.start();
    }

    function _hide() {
        fadeOut.start();
        showDelay.stop();
        fadeIn.stop();
    }

    function _hideNow() {
        showDelay.stop();
        hideDelay.stop();
        fadeIn.stop();
        fadeOut.stop();
        slider.visible = false;
        slider.opacity = 0;
    }


    // In front of the strip; presses go on to the editing area below. The slider is its child so
    // that resting on the slider does not count as leaving the strip.
    MouseArea {
        id: hoverArea
        objectName: "ServoHoverArea"
        anchors.fill: parent
        hoverEnabled: true

        onEntered: hideDelay.stop()
        onExited: hideDelay.restart()
        onPositionChanged: {
            root.lastMouseX = mouse.x;
            if (!slider.visible)
                showDelay.restart();
        }
        onPressed: {
            showDelay.restart();
            mouse.accepted = false;
        }
        onReleased: mouse.accepted = false
        onDoubleClicked: mouse.accepted = false

        ZTSlider {
            id: slider
            objectName: "ServoSlider"
            y: root.height / 2 - 33
            width: 100
            visible: false
            opacity: 0
            incrVisible: true
            numericVisible: true
            valuesVisible: false
            changeToOffset: true
            unit: "°"
            minimumValue: root.model ? root.model.min : 0
            maximumValue: root.model ? root.model.max : 0

            // A drag of the handle is one undo step, however it ends.
            onMousePressedChanged: slider.mousePressed ? root._beginStep(qsTr("Move Servo"))
                                                       : root._endStep()

            onValueOffset: {
                if (root.model)
                    root.model.addSelectedOffset(offset);
            }
            onValueChanged: {
                if (root.model)
                    root.model.setSelectedValue(slider.value);
            }
        }
    }

    Timer {
        id: showDelay
        interval: 200
        onTriggered: root._show()
    }

    Timer {
        id: hideDelay
        interval: 500
        onTriggered: root._hide()
    }

    NumberAnimation {
        id: fadeIn
        target: slider
        property: "opacity"
        to: 1
        duration: 500
    }

    NumberAnimation {
        id: fadeOut
        target: slider
        property: "opacity"
        to: 0
        duration: 500
        onFinished: slider.visible = false
    }

    Component {
        id: sineWindowComponent
        SineFrequencyWindow {
            objectName: "SineFrequencyWindow"
            onAccepted: {
                if (root.model)
                    UndoSteps.asStep(ProjectModel, qsTr("Sine"),
                                     function() { ServoUtils.sine(root.model, chosen); });
            }
        }
    }
}

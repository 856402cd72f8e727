import QtQuick 2.12
import Project 1.0
import "../Components"
import "../Components/UndoSteps.js" as UndoSteps
import "ServoUtils.js" as ServoUtils

// The strip of an RC servo: cells are selected rather than switched, and the view's slider, which
// appears beside the track while the mouse rests over the strip, moves the selected positions.
SlicedContent {
    id: root

    property real lastMouseX: 0
    property bool menuActive: false
    // The view's position slider, set by the track.
    property var hoverSlider: null
    readonly property var slider: root.hoverSlider ? root.hoverSlider.slider : null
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
        if (!root.hoverSlider || !root.model || root.model.getFirstSelectedIndex() === -1)
            return;
        root.hoverSlider.showFor(root, root.model.getValue(root.cellIndex(root.lastMouseX)));
    }

    function _hideNow() {
        showDelay.stop();
        if (root.hoverSlider && root.hoverSlider.target === root)
            root.hoverSlider.hideNow();
    }

    Component.onDestruction: root._hideNow()

    // In front of the strip; presses go on to the editing area below.
    MouseArea {
        id: hoverArea
        objectName: "ServoHoverArea"
        anchors.fill: parent
        hoverEnabled: true

        onEntered: {
            if (root.hoverSlider && root.hoverSlider.target === root)
                root.hoverSlider.stay();
        }
        onExited: {
            showDelay.stop();
            if (root.hoverSlider && root.hoverSlider.target === root)
                root.hoverSlider.leave();
        }
        onPositionChanged: {
            root.lastMouseX = mouse.x;
            showDelay.restart();
        }
        onPressed: {
            showDelay.restart();
            mouse.accepted = false;
        }
        onReleased: mouse.accepted = false
        onDoubleClicked: mouse.accepted = false
    }

    // The slider waits until the pointer rests.
    Timer {
        id: showDelay
        interval: 200
        onTriggered: root._show()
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

import QtQuick 2.1
import Controller 1.0
import Project 1.0
import Timeline 1.0
import "../Dialogs"
import "Devices.js" as Devices
import "SliceMath.js" as SliceMath

// The strip of a digital output, relay or wireless trigger, and the base of the servo strip: the
// slice row drawn on the grid, edited by presses, Shift-presses and drags over its cells.
DeviceContent {
    id: root

    readonly property bool isServo: root.deviceType === Output.RCSERVO
    property bool dragMode: false
    property int dragValue: -1
    property int lastIndex: -1
    readonly property int slicesPerCell: SliceMath.slicesPerCell(root.timeResolution)
    readonly property var syncWindow: root._syncWindow

    property var _syncWindow: null
    // A press and the drag after it are one undo step, however the press ends.
    property bool _stepOpen: false
    property bool _keyGesture: false

    // The first slice of the cell under x pixels of the strip.
    function cellIndex(x) {
        return SliceMath.cellIndex(x, root.contentX, root.timeScale, root.timeResolution);
    }

    function contextVerify(fn) {
        return root.model ? root.model.hasAudioSibling() : false;
    }

    function syncToAudio() {
        if (!root._syncWindow)
            root._syncWindow = root.makeWindow(syncWindowComponent);
        if (root._syncWindow)
            root._syncWindow.openWindow();
    }

    function _beginStep(text) {
        root._endStep();
        ProjectModel.beginStep(text);
        root._stepOpen = true;
    }

    function _endStep() {
        if (!root._stepOpen)
            return;
        root._stepOpen = false;
        ProjectModel.endStep();
    }

    // A press taken away from the track (by a flick or a grab) leaves nothing painted.
    function _cancelStep() {
        if (!root._stepOpen)
            return;
        root._stepOpen = false;
        ProjectModel.cancelStep();
    }

    function _press(mouse) {
        var i = root.cellIndex(mouse.x);
        var n = root.slicesPerCell;
        // Alt on a servo strip keys the cell instead of selecting it.
        root._keyGesture = root.isServo && (mouse.modifiers & Qt.AltModifier) !== 0;
        if (root._keyGesture) {
            root.addKeyAt(i);
            return;
        }
        var fill = (mouse.modifiers & Qt.ShiftModifier) && root.lastIndex >= 0;
        if (fill) {
            var run = SliceMath.fillRun(root.lastIndex, i, n);
            if (root.isServo)
                root.model.setSelected(run.start, root.model.getSelected(root.lastIndex), run.count);
            else
                root.model.setValue(run.start, root.model.getValue(root.lastIndex), run.count);
        } else if (root.isServo) {
            if (!(mouse.modifiers & Qt.ControlModifier))
                root.model.deselectAll();
            root.model.toggleSelected(i, n);
        } else {
            root.model.toggleValue(i, n);
        }
        root.lastIndex = i;
    }

    // A drag paints the state that the first cell it touched has after the press; cells off the
    // strip or past the output's end are left alone.
    function _drag(x) {
        if (root._keyGesture)
            return;
        var i = root.cellIndex(x);
        if (!SliceMath.paintable(x, root.width, i, root.rightRangeMs))
            return;
        if (root.dragValue < 0) {
            root.dragValue = root.isServo ? (root.model.getSelected(i) ? 1 : 0) : root.model.getValue(i);
            return;
        }
        if (root.isServo)
            root.model.setSelected(i, root.dragValue !== 0, root.slicesPerCell);
        else
            root.model.setValue(i, root.dragValue, root.slicesPerCell);
    }

    deviceColor: Devices.color(root.deviceType)
    configComponent: Component {
        DevicePropertiesBase {}
    }

    onDragModeChanged: {
        if (!root.dragMode) {
            root.dragValue = -1;
            root._endStep();
        }
    }
    Component.onDestruction: root._endStep()

    Keys.onEscapePressed: {
        if (root.isServo && root.model)
            root.model.deselectAll();
        else
            event.accepted = false;
    }

    TimelineSlices {
        objectName: "TimelineSlices"
        width: root.width
        height: root.height - 1
        visible: !root.isServo
        color: root.deviceColor
        contentX: root.contentX
        rightRange: root.rightRangeMs
        timeScale: root.timeScale
        resolution: root.timeResolution
        model: root.model
    }

    ServoSlices {
        objectName: "ServoSlices"
        width: root.width
        height: root.height - 1
        visible: root.isServo
        color: root.deviceColor
        contentX: root.contentX
        rightRange: root.rightRangeMs
        timeScale: root.timeScale
        resolution: root.timeResolution
        model: root.model
    }

    MouseArea {
        id: editArea
        objectName: "SliceEditArea"
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton
        enabled: root.model !== null

        property real _dragX: 0

        onPressed: {
            var keying = root.isServo && (mouse.modifiers & Qt.AltModifier) !== 0;
            root._beginStep(keying ? qsTr("Add Key") : qsTr("Paint"));
            root.dragMode = true;
            root.forceActiveFocus();
            root._press(mouse);
            editArea._dragX = mouse.x;
            root._drag(mouse.x);
        }
        onPositionChanged: {
            if (!root.dragMode || mouse.x === editArea._dragX)
                return;
            editArea._dragX = mouse.x;
            root._drag(mouse.x);
        }
        onReleased: root.dragMode = false
        onCanceled: {
            // A track whose output went away ends its step: the removal is kept.
            if (root.model)
                root._cancelStep();
            root.dragMode = false;
        }
    }

    Component {
        id: syncWindowComponent
        SyncToAudioWindow {
            objectName: "SyncToAudioWindow"
            onAccepted: {
                if (root.model)
                    root.model.syncToAudio(Math.round(chosen));
            }
        }
    }
}

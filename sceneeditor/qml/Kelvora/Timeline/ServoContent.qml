import QtQuick 2.12
import QtQuick.Window 2.2
import Project 1.0
import "../Components"
import "../Components/UndoSteps.js" as UndoSteps
import "ServoKeys.js" as ServoKeys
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
    readonly property var servoSyncWindow: root._servoSyncWindow
    readonly property var keyMenu: root._keyMenu
    readonly property var keyList: root.model ? root.model.keyList : []
    // The slices of the selected keys.
    property var selectedKeys: []

    property var _sineWindow: null
    property var _servoSyncWindow: null
    property var _keyMenu: null
    property int _menuKey: -1
    // The index of the key a drag moves, which changes as it passes other keys.
    property int _draggedKey: -1

    function contextVerify(fn) {
        if (fn === "servoSelectAll")
            return true;
        if (!root.model)
            return false;
        if (fn === "syncToAudio")
            return root.model.hasAudioSibling();
        if (fn === "servoLimitSpeed")
            return (root.model.speedLimit > 0 || root.model.accelLimit > 0)
                   && (root.model.getSelectedIndices().length > 0 || root.keyList.length > 0);
        return root.model.getSelectedIndices().length > 0;
    }

    function servoLimitSpeed() {
        if (root.model)
            root.model.limitSpeed();
    }

    function addKeyAt(slice) {
        if (!root.model)
            return;
        var index = root.model.addKey(slice);
        if (index >= 0)
            root.selectedKeys = [slice];
    }

    function deleteSelectedKeys() {
        if (!root.model || root.selectedKeys.length === 0)
            return false;
        root.model.removeKeys(ServoKeys.indicesOf(root.selectedKeys, root.keyList));
        root.selectedKeys = [];
        return true;
    }

    function _keyPressed(index, mouse) {
        root.forceActiveFocus();
        var slice = root.keyList[index].slice;
        if (mouse.modifiers & Qt.ControlModifier) {
            var kept = root.selectedKeys.filter(function(s) { return s !== slice; });
            root.selectedKeys = kept.length === root.selectedKeys.length ? kept.concat([slice]) : kept;
        } else if (root.selectedKeys.indexOf(slice) < 0) {
            root.selectedKeys = [slice];
        }
        root._beginStep(qsTr("Move Key"));
        root._draggedKey = index;
    }

    // Time snaps to the grid; with Shift only the time changes.
    function _keyDragged(x, y, mouse) {
        if (root._draggedKey < 0 || !root.model)
            return;
        var key = root.keyList[root._draggedKey];
        var slice = ServoKeys.slotFor(root.keyList, root._draggedKey,
                                      ServoKeys.sliceAt(x, root.contentX, root.timeScale,
                                                        root.timeResolution));
        var angle = (mouse.modifiers & Qt.ShiftModifier)
                ? key.angle : ServoKeys.angleAt(y, root.model.min, root.model.max, root.height - 1);
        if (slice === key.slice && angle === key.angle)
            return;
        var moved = root.model.moveKey(root._draggedKey, slice * ServoKeys.sliceLength, angle);
        root._draggedKey = moved;
        if (moved >= 0)
            root.selectedKeys = [slice];
    }

    function _keyReleased() {
        root._draggedKey = -1;
        root._endStep();
    }

    // The easing menu of the key under (x, y), if any.
    function menuAt(x, y) {
        for (var i = 0; i < keyHandles.count; ++i) {
            var handle = keyHandles.itemAt(i);
            if (handle && handle.visible && x >= handle.x && x < handle.x + handle.width
                    && y >= handle.y && y < handle.y + handle.height) {
                root._openKeyMenu(i, handle, x - handle.x, y - handle.y);
                return true;
            }
        }
        return false;
    }

    function _openKeyMenu(index, handle, x, y) {
        if (!root._keyMenu)
            root._keyMenu = keyMenuComponent.createObject(root);
        if (!root._keyMenu)
            return;
        var view = root.Window.contentItem ? root.Window.contentItem : root;
        var menu = root._keyMenu;
        menu.parent = view;
        root._menuKey = index;
        root.contextMenuActive(true);
        var at = handle.mapToItem(view, x, y);
        menu.x = Math.max(0, Math.min(at.x - 10, view.width - menu.width));
        menu.y = Math.max(0, Math.min(at.y - 10, view.height - menu.height));
        menu.visible = true;
        menu.forceActiveFocus();
    }

    function _chooseEasing(menuIndex) {
        if (root.model && root._menuKey >= 0)
            root.model.setKeyEasing(root._menuKey, menuIndex - 1);
        root._keyMenu.visible = false;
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

    function syncToAudio() {
        if (!root._servoSyncWindow)
            root._servoSyncWindow = root.makeWindow(servoSyncWindowComponent);
        if (root._servoSyncWindow) {
            root._servoSyncWindow.model = root.model;
            root._servoSyncWindow.openWindow();
        }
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

    onKeyListChanged: root.selectedKeys = ServoKeys.keptSlices(root.selectedKeys, root.keyList)

    Keys.onDeletePressed: {
        if (!root.deleteSelectedKeys())
            event.accepted = false;
    }

    // By count: a handle must outlive the moves of its own drag.
    Repeater {
        id: keyHandles
        model: root.keyList.length

        KeyHandle {
            readonly property var key: index < root.keyList.length ? root.keyList[index] : null

            objectName: "KeyHandle"
            slice: key ? key.slice : 0
            selected: key !== null && root.selectedKeys.indexOf(key.slice) >= 0
            x: ServoKeys.sliceX(slice, root.contentX, root.timeScale, root.timeResolution) - width / 2
            // Kept inside the strip: a key at max or min would be cut in half.
            y: root.model && key ? Math.max(0, Math.min(root.height - 1 - height,
                                                        ServoKeys.angleY(key.angle, root.model.min,
                                                                         root.model.max,
                                                                         root.height - 1)
                                                        - height / 2))
                                 : 0
            visible: key !== null && x + width > 0 && x < root.width

            onKeyPressed: root._keyPressed(index, mouse)
            onKeyDragged: root._keyDragged(x, y, mouse)
            onKeyReleased: root._keyReleased()
        }
    }

    // The slider waits until the pointer rests.
    Timer {
        id: showDelay
        interval: 200
        onTriggered: root._show()
    }

    Component {
        id: keyMenuComponent
        ContextMenu {
            objectName: "KeyEasingMenu"
            visible: false
            itemTexts: ServoKeys.easingNames
            itemIcons: []
            onClicked: root._chooseEasing(index)
            Keys.onEscapePressed: visible = false
            onVisibleChanged: {
                if (!visible)
                    root.contextMenuActive(false);
            }
        }
    }

    Component {
        id: servoSyncWindowComponent
        ServoSyncWindow {
            objectName: "ServoSyncWindow"
        }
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

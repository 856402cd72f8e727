import QtQuick 2.1
import QtQuick.Window 2.2
import "../Components"
import "Devices.js" as Devices

// One output of a timeline as a track: its label in the labels column and the strip of its kind
// on the grid, with the track's context menu and, for a newly added output, its properties
// dialog.
TimelineItem {
    id: root

    property int deviceType: -1
    property int index: 0
    readonly property var content: root.contentLoader.item
    readonly property var menu: root._menu
    // Made the first time a command of the timeline is chosen.
    readonly property var exchangeDialogs: root._exchangeDialogs

    property var _menu: null
    property var _exchangeDialogs: null

    signal deleteMe(var output)
    signal changeRange(int newRange)

    function openConfig() {
        if (root.content)
            root.content.openConfig();
    }

    // Right click at (x, y) of source, the label or the track.
    function openContextMenu(source, x, y) {
        var view = root._mainView();
        if (!view || !root.content)
            return;
        if (!root._menu) {
            root._menu = menuComponent.createObject(root);
            if (!root._menu)
                return;
        }
        var menu = root._menu;
        menu.parent = view;
        root.content.contextMenuActive(true);
        menu.itemTexts = Devices.menuItems(root.deviceType, root._verifier());
        root._layOut(menu);
        var at = source.mapToItem(view, x, y);
        // Up and left of the click, and never out of the window.
        menu.x = Math.max(0, Math.min(at.x - 20, view.width - menu.width));
        menu.y = Math.max(0, Math.min(at.y - 20, view.height - menu.height));
        menu.visible = true;
        menu.forceActiveFocus();
    }

    // New entries of the menu are laid out on the next frame; until then they all lie at its
    // top, under the mouse, and the menu's height is not yet theirs.
    function _layOut(menu) {
        for (var i = 0; i < menu.children.length; ++i) {
            if (typeof menu.children[i].forceLayout === "function")
                menu.children[i].forceLayout();
        }
    }

    function _verifier() {
        var content = root.content;
        if (!content || typeof content.contextVerify !== "function")
            return null;
        return function(fn) { return content.contextVerify(fn); };
    }

    // The root of the window, over everything else in it.
    function _mainView() {
        if (root.Window.contentItem)
            return root.Window.contentItem;
        var item = root;
        while (item.parent)
            item = item.parent;
        return item;
    }

    // Where a comment made from the menu goes: the menu's corner in the view's comment layer,
    // which does not scroll with the track column.
    function _commentPoint() {
        var frame = root.parent;
        while (frame && frame.contentY === undefined)
            frame = frame.parent;
        var local = root.mapFromItem(root._menu.parent, root._menu.x, root._menu.y);
        var p = frame ? root.mapToItem(frame, local.x, local.y) : local;
        // A menu opened from the label lies left of the grid.
        return Qt.point(Math.max(0, p.x), Math.max(0, p.y));
    }

    function _choose(menuIndex) {
        if (menuIndex === Devices.PROPERTIES) {
            root.openConfig();
        } else if (menuIndex === Devices.ADD_COMMENT) {
            var p = root._commentPoint();
            root.addComment(p.x / root.timeScale, p.y);
        } else if (menuIndex === Devices.DELETE) {
            root.deleteMe(root.model);
        } else if (Devices.exchangeCommandAt(root.deviceType, menuIndex) !== "") {
            root.exchange(Devices.exchangeCommandAt(root.deviceType, menuIndex));
        } else {
            var fn = Devices.commandAt(root.deviceType, menuIndex);
            if (fn !== "" && root.content && typeof root.content[fn] === "function")
                root.content[fn]();
        }
    }

    // A command on the whole timeline this output is on.
    function exchange(fn) {
        if (!root._exchangeDialogs) {
            root._exchangeDialogs = exchangeComponent.createObject(root);
            if (!root._exchangeDialogs)
                return;
        }
        root._exchangeDialogs.timeline = root.model ? root.model.parent : null;
        root._exchangeDialogs[fn]();
    }

    function _takeModel() {
        if (!root.model || root.model.name === undefined || root.deviceType >= 0)
            return;
        root.deviceType = root.model.type;
        root.index = root.model.index;
        root.height = Devices.trackHeight(root.deviceType);
        // The strip starts at the timeline's end, so it does not cut an audio output short
        // before the view binds it.
        if (root.model.parent && root.model.parent.rightRange !== undefined)
            root.rightRangeMs = root.model.parent.rightRange;
        root.contentSource = Qt.resolvedUrl(Devices.contentFile(root.deviceType));
        root._applyModel();
    }

    height: Devices.defaultHeight
    label: DeviceLabel {
        deviceType: root.deviceType
        height: root.height
        onOpenPropertiesDialog: root.openConfig()
        onClicked: {
            if (mouse.button === Qt.RightButton)
                root.openContextMenu(root.label, mouse.x, mouse.y);
        }
    }

    onModelChanged: root._takeModel()
    Component.onCompleted: root._takeModel()
    onContentLoaded: {
        item.deviceColor = Devices.color(root.deviceType);
        item.deviceType = Qt.binding(function() { return root.deviceType; });
        item.deleteDevice.connect(function() { root.deleteMe(root.model); });
        item.changeRange.connect(function(newRange) { root.changeRange(newRange); });
        if (root.model && root.model.isNew)
            newOutputTimer.start();
    }

    MouseArea {
        objectName: "TrackMenuArea"
        anchors.fill: parent
        acceptedButtons: Qt.RightButton
        onClicked: {
            // A strip may have a menu of its own for what lies under the mouse.
            var content = root.content;
            if (content && typeof content.menuAt === "function" && content.menuAt(mouse.x, mouse.y))
                return;
            root.openContextMenu(root, mouse.x, mouse.y);
        }
    }

    // A freshly added output asks for its settings at once.
    Timer {
        id: newOutputTimer
        interval: 50
        onTriggered: {
            if (root.model && root.model.isNew)
                root.openConfig();
        }
    }

    Component {
        id: exchangeComponent
        TimelineExchangeDialogs {
            objectName: "TimelineExchangeDialogs"
        }
    }

    Component {
        id: menuComponent
        ContextMenu {
            objectName: "TrackContextMenu"
            visible: false
            textRole: "text"
            itemIcons: []
            onClicked: root._choose(index)
            Keys.onEscapePressed: visible = false
            onVisibleChanged: {
                if (!visible && root.content)
                    root.content.contextMenuActive(false);
            }
        }
    }
}

import QtQuick 2.1
import QtGraphicalEffects 1.0

// A pop-up menu. Its entries are itemTexts (strings, or objects read through textRole, whose
// enabled field can disable an entry) with itemIcons; menu indices start at 1.
Rectangle {
    id: root

    property bool autoHide: true
    property var itemTexts: ["sample text"]
    property var itemIcons: [""]
    property string textRole: ""
    // The keys of each entry, shown at its right ("" for none).
    property var itemShortcuts: []
    property int itemCount: root.itemTexts ? root.itemTexts.length : 0
    // The entry the arrow keys are on, from 0; -1 for none.
    property int currentIndex: -1

    signal clicked(int index)
    signal autoHidden()
    // Left (-1) or Right (+1) pressed while open: a menu bar moves to the next menu.
    signal navigate(int direction)

    function _selectable(i) {
        var text = root._text(i);
        return text !== "" && text !== "separator" && root._enabled(i);
    }

    // The next entry that can be chosen from the current one in direction, wrapping around.
    function _step(direction) {
        var n = root.itemCount;
        var i = root.currentIndex;
        for (var k = 0; k < n; ++k) {
            i = i < 0 ? (direction > 0 ? 0 : n - 1) : (i + direction + n) % n;
            if (root._selectable(i))
                return i;
        }
        return -1;
    }

    function selectFirst() {
        root.currentIndex = -1;
        root.currentIndex = root._step(1);
    }

    function _activate() {
        if (root.currentIndex < 0 || !root._selectable(root.currentIndex))
            return;
        var index = root.currentIndex + 1;
        if (root.autoHide)
            root.visible = false;
        root.clicked(index);
    }

    function _shortcut(i) {
        return root.itemShortcuts && i < root.itemShortcuts.length && root.itemShortcuts[i]
                ? String(root.itemShortcuts[i]) : "";
    }

    function _entry(i) {
        return root.itemTexts ? root.itemTexts[i] : undefined;
    }

    function _text(i) {
        var entry = root._entry(i);
        if (entry === undefined || entry === null)
            return "";
        if (root.textRole === "")
            return String(entry);
        var text = entry[root.textRole];
        return text === undefined || text === null ? "" : String(text);
    }

    function _enabled(i) {
        if (root.textRole === "")
            return true;
        var entry = root._entry(i);
        return !(entry && entry.enabled === false);
    }

    // A bare skin name ("buttons/open-normal.png") is taken from the image resources.
    function _icon(i) {
        var icon = root.itemIcons && i < root.itemIcons.length ? root.itemIcons[i] : "";
        if (!icon)
            return "";
        icon = String(icon);
        return icon.indexOf(":") < 0 && icon.charAt(0) !== "/" ? "qrc:/img/" + icon : icon;
    }

    width: 150
    height: column.height
    color: "transparent"

    onVisibleChanged: {
        root.currentIndex = -1;
        if (root.visible)
            root.forceActiveFocus();
    }

    // The window's own shortcuts must not take the keys an open menu moves with.
    Keys.onShortcutOverride: {
        event.accepted = [Qt.Key_Up, Qt.Key_Down, Qt.Key_Left, Qt.Key_Right, Qt.Key_Return,
                          Qt.Key_Enter, Qt.Key_Escape, Qt.Key_Home, Qt.Key_End,
                          Qt.Key_Space].indexOf(event.key) >= 0;
    }
    Keys.onUpPressed: root.currentIndex = root._step(-1)
    Keys.onDownPressed: root.currentIndex = root._step(1)
    Keys.onReturnPressed: root._activate()
    Keys.onEnterPressed: root._activate()
    Keys.onSpacePressed: root._activate()
    Keys.onEscapePressed: root.visible = false
    Keys.onLeftPressed: root.navigate(-1)
    Keys.onRightPressed: root.navigate(1)
    onActiveFocusChanged: {
        if (root.activeFocus)
            return;
        if (root.autoHide)
            root.visible = false;
        root.autoHidden();
    }

    // The shadow lies under the background rather than replacing it, so the menu stays opaque
    // where shader effects are not drawn (the software renderer).
    DropShadow {
        anchors.fill: background
        source: background
        horizontalOffset: 1
        verticalOffset: 1
        radius: 8
        samples: 16
        color: "#80000000"
        transparentBorder: true
    }

    Image {
        id: background
        anchors.fill: parent
        source: "qrc:/img/white.png"
    }

    Column {
        id: column
        width: parent.width

        Repeater {
            model: root.itemCount

            ContextItem {
                width: root.width
                text: root._text(index)
                icon: root._icon(index)
                enabled: root._enabled(index)
                shortcut: root._shortcut(index)
                current: root.currentIndex === index
                itemIndex: index + 1
                onHoveredChanged: {
                    if (hovered)
                        root.currentIndex = index;
                }
                onItemClicked: {
                    if (root.autoHide)
                        root.visible = false;
                    root.clicked(menuIndex);
                }
            }
        }
    }

    Rectangle {
        anchors.fill: parent
        color: "transparent"
        border.color: "#357DB7"
    }
}

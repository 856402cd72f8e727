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
    property int itemCount: root.itemTexts ? root.itemTexts.length : 0

    signal clicked(int index)
    signal autoHidden()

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
        if (root.visible)
            root.forceActiveFocus();
    }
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
                itemIndex: index + 1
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

import QtQuick 2.9
import QtQuick.Window 2.2
import "../Components/TextFocus.js" as TextFocus

// The keys of the Edit menu: Ctrl+Z undoes, Ctrl+Shift+Z and Ctrl+Y redo. A text field with the
// focus keeps them for its own undo.
Item {
    id: root

    readonly property bool textFocused: TextFocus.takesText(root.Window.activeFocusItem)

    signal undo()
    signal redo()

    Shortcut {
        objectName: "UndoShortcut"
        sequence: "Ctrl+Z"
        enabled: !root.textFocused
        onActivated: root.undo()
    }

    Shortcut {
        objectName: "RedoShortcut"
        sequences: ["Ctrl+Shift+Z", "Ctrl+Y"]
        enabled: !root.textFocused
        onActivated: root.redo()
    }
}

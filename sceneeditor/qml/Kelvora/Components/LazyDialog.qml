import QtQuick 2.1

// A dialog made from its file the first time it opens: compiling the standard dialogs costs a
// noticeable part of the program's start.
Loader {
    id: root

    readonly property bool shown: root.item !== null && root.item.visible

    signal accepted()
    signal rejected()

    // The dialog itself, made if it is not there yet.
    function get() {
        root.active = true;
        return root.item;
    }

    function open() {
        root.get().open();
    }

    function close() {
        if (root.item)
            root.item.close();
    }

    active: false

    Connections {
        target: root.item
        ignoreUnknownSignals: true
        function onAccepted() { root.accepted(); }
        function onRejected() { root.rejected(); }
    }
}

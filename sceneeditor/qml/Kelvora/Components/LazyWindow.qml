import QtQuick 2.1

// A window made the first time it is shown, so that the program's start does not pay for it.
Loader {
    id: root

    property Component window

    function show() {
        root.active = true;
        root.item.show();
        root.item.raise();
        root.item.requestActivate();
    }

    active: false
    sourceComponent: root.window
}

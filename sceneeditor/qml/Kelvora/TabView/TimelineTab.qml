import QtQuick.Controls 1.2

// A timeline's tab. It knows its timeline from the start; its view is built the first time the
// tab is shown and kept after that.
Tab {
    id: root

    property var timeline: null

    onLoaded: {
        root.item.model = root.timeline;
        root.item.commentModel = root.timeline;
    }
}

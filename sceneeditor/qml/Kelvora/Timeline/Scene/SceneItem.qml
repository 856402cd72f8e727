import QtQuick 2.1
import ".."

// One row of the scene: a timeline's bar and its label; the label's button configures where
// the timeline goes next.
TimelineItem {
    id: root

    readonly property var transitionWindow: root._window

    property var _window: null

    signal openConfig()

    function _openWindow() {
        if (!root._window)
            root._window = windowComponent.createObject(root, { model: root.model });
        root._window.model = root.model;
        root._window.show();
        root._window.requestActivate();
    }

    height: 70
    contentSource: Qt.resolvedUrl("SceneContent.qml")
    label: SceneLabel {
        onOpenConfig: root.openConfig()
    }

    onModelChanged: {
        if (root.model)
            root.rightRangeMs = root.model.rightRange;
    }
    onOpenConfig: root._openWindow()

    Connections {
        target: root.model
        ignoreUnknownSignals: true
        function onRightRangeChanged() {
            root.rightRangeMs = root.model.rightRange;
        }
    }

    Component {
        id: windowComponent
        TransitionWindow {}
    }
}

import QtQuick 2.1
import "Devices.js" as Devices

// The base of a track and of a scene row: a content file loaded for the model, and a label that
// the view takes into its labels column. The item keeps level with its label.
Item {
    id: root

    property var model: null
    property real timeScale: 1.0
    property int timeResolution: 500
    property int rightRangeMs: 2000
    property real contentX: 0
    // The view's servo slider, for a strip that has one.
    property var hoverSlider: null
    // Set by the subtype: its content file and its label.
    property url contentSource
    property Item label: null
    readonly property alias contentLoader: loader

    signal contentLoaded(var item)
    signal addComment(int x, int y)

    function _applyModel() {
        if (root.label)
            root.label.model = root.model;
        if (!root.model)
            return;
        if (loader.source.toString() === "")
            loader.source = root.contentSource;
        else if (loader.item)
            loader.item.model = root.model;
    }

    height: Devices.defaultHeight
    y: root.label ? root.label.y : 0

    onModelChanged: root._applyModel()
    onLabelChanged: {
        if (root.label)
            root.label.model = root.model;
    }
    Component.onCompleted: root._applyModel()

    Loader {
        id: loader
        width: root.width
        height: root.height

        onLoaded: {
            var content = loader.item;
            content.model = root.model;
            content.timeScale = Qt.binding(function() { return root.timeScale; });
            if (content.timeResolution !== undefined)
                content.timeResolution = Qt.binding(function() { return root.timeResolution; });
            content.rightRangeMs = Qt.binding(function() { return root.rightRangeMs; });
            content.width = Qt.binding(function() { return root.width; });
            if (content.contentX !== undefined)
                content.contentX = Qt.binding(function() { return root.contentX; });
            if (content.hoverSlider !== undefined)
                content.hoverSlider = Qt.binding(function() { return root.hoverSlider; });
            root.contentLoaded(content);
        }
    }
}

import QtQuick 2.1

// The view of one timeline tab: its outputs as tracks; output devices dropped on it are added.
TimelineBase {
    id: root

    function _takeDrop(source) {
        if (root.model && source && source.name)
            root.model.addOutput(source.deviceID);
    }

    trackSource: "qrc:/qml/qml/Kelvora/Timeline/DeviceOnTimeline.qml"

    onModelChanged: {
        if (!root.model)
            return;
        root.changeDevices(root.model.outputs);
        root.rightRange = root.model.rightRange;
    }
    onNewDevice: {
        track.deleteMe.connect(function(output) {
            if (root.model)
                root.model.removeOutput(output);
        });
        track.changeRange.connect(function(newRange) {
            root.rightRange = newRange;
        });
        track.rightRangeMs = Qt.binding(function() { return root.rightRange; });
    }

    Connections {
        target: root.model
        ignoreUnknownSignals: true
        function onOutputsChanged() {
            root.changeDevices(root.model.outputs);
        }
        function onRightRangeChanged() {
            root.rightRange = root.model.rightRange;
        }
    }

    Connections {
        target: root.ruler
        function onRightRangeMsChanged() {
            if (root.model && root.ruler.rightRangeMs !== root.model.rightRange)
                root.model.rightRange = root.ruler.rightRangeMs;
        }
    }

    // The devices panel's tiles end their drag over the view without dropping: a drag that
    // leaves while its source has stopped dragging ended here.
    DropArea {
        objectName: "DeviceDropArea"
        anchors.fill: parent
        onExited: {
            var source = drag.source;
            if (source && !source.Drag.active)
                root._takeDrop(source);
        }
        // A tile that does drop is taken as well; a drop ends the drag without leaving.
        onDropped: {
            root._takeDrop(drop.source);
            drop.accept();
        }
    }
}

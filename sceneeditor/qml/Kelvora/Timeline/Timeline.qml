import QtQuick 2.1
import Project 1.0
import "../Components/UndoSteps.js" as UndoSteps
import "CellEdits.js" as CellEdits
import "SliceMath.js" as SliceMath

// The view of one timeline tab: its outputs as tracks; output devices dropped on it are added.
TimelineBase {
    id: root

    // The selected cells of every track with a selection, for pasting here or in another view.
    function copyCells() {
        return root.model ? CellEdits.copy(root.model.outputs) : 0;
    }

    // The copied cells from the play-head on, into tracks of their kinds; one undo step.
    function pasteCells() {
        if (!root.model || !CellEdits.hasCells())
            return 0;
        var at = Math.floor(root.playTime / SliceMath.sliceLength);
        var count = 0;
        UndoSteps.asStep(ProjectModel, qsTr("Paste"), function() {
            count = CellEdits.paste(root.model.outputs, at);
        });
        return count;
    }

    // Selected cells go off, selected servo positions back to neutral; one undo step.
    function clearCells() {
        if (!root.model)
            return 0;
        // Selected servo keys are what Delete removes first; the cells stay.
        var keyed = root.tracks.filter(function(t) {
            return t.content && t.content.selectedKeys && t.content.selectedKeys.length > 0;
        });
        if (keyed.length > 0) {
            UndoSteps.asStep(ProjectModel, qsTr("Delete Keys"), function() {
                keyed.forEach(function(t) { t.content.deleteSelectedKeys(); });
            });
            return 0;
        }
        var count = 0;
        UndoSteps.asStep(ProjectModel, qsTr("Clear"), function() {
            count = CellEdits.clear(root.model.outputs);
        });
        return count;
    }

    function _takeDrop(source) {
        if (root.model && source && source.name)
            root.model.addOutput(source.deviceID);
    }

    trackSource: "qrc:/qml/qml/Kelvora/Timeline/DeviceOnTimeline.qml"
    boxSelectable: true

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
            if (!root.model || root.ruler.rightRangeMs === root.model.rightRange)
                return;
            root.model.rightRange = root.ruler.rightRangeMs;
            // A length the project cannot hold stops at the longest it can.
            if (root.model.rightRange !== root.ruler.rightRangeMs)
                root.ruler.setRightRange(root.model.rightRange);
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

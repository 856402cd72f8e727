import QtQuick 2.1
import Project 1.0
import ".."
import "../TimeMath.js" as TimeMath

// The scene tab: one row per timeline of the project, as long as the longest timeline.
TimelineBase {
    id: root

    signal created()

    function refresh() {
        root._updateRange();
        root.changeDevices(ProjectModel.timelines);
    }

    function _updateRange() {
        root.rightRange = TimeMath.longestRange(ProjectModel.timelines);
    }

    model: ProjectModel
    commentModel: ProjectModel
    trackSource: "qrc:/qml/qml/Kelvora/Timeline/Scene/SceneItem.qml"

    // A row follows its timeline's length; the scene follows its rows. Connected through the row,
    // the link goes when the view goes.
    onNewDevice: track.rightRangeMsChanged.connect(root._updateRange)
    Component.onCompleted: {
        root.ruler.handleVisible = false;
        root.playHead.enabled = false;
        root.refresh();
        root.created();
    }

    Connections {
        target: ProjectModel
        function onTimelinesChanged() {
            root.refresh();
        }
    }
}

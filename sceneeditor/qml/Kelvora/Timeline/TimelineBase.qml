import QtQuick 2.1
import QtQuick.Controls 1.2
import Project 1.0
import "../Components"
import "../Styles"
import "TimeMath.js" as TimeMath

// The view shared by the timeline tabs and the scene: labels at the left, tracks on a time grid
// under a ruler, a play-head, a scroll bar, a zoom control and the comment bubbles of
// commentModel. The concrete view sets model and trackSource and calls changeDevices().
Rectangle {
    id: root

    property var model: null
    property var commentModel: null
    readonly property int timeResolution: scaleSlider.timeResolution
    readonly property real timeScale: scaleSlider.timeScale
    property int rightRange: 10000
    readonly property int position: scrollBar.position
    readonly property int contentTime: TimeMath.contentTime(root.rightRange)
    readonly property var comments: root._bubbles
    readonly property var tracks: root._tracks
    // The track (or row) component of the concrete view.
    property url trackSource
    readonly property alias ruler: ruler
    readonly property alias playHead: pointer
    readonly property alias scaleSlider: scaleSlider
    readonly property alias scrollBar: scrollBar
    readonly property alias trackArea: trackArea

    property var _tracks: []
    property var _bubbles: []
    property var _trackComponent: null

    // Each new track, for the concrete view to wire up.
    signal newDevice(var track)

    function changeDevices(list) {
        if (!root._trackComponent)
            root._trackComponent = Qt.createComponent(root.trackSource, Component.PreferSynchronous,
                                                      root);
        var component = root._trackComponent;
        if (component.status !== Component.Ready) {
            console.warn("TimelineBase - " + component.errorString());
            return;
        }
        var items = [];
        for (var i = 0; i < list.length; ++i) {
            var track = root._trackFor(list[i]);
            if (!track) {
                track = root._createTrack(component, list[i]);
                if (!track)
                    continue;
            }
            items.push(track);
        }
        for (var k = 0; k < root._tracks.length; ++k) {
            var gone = root._tracks[k];
            if (items.indexOf(gone) >= 0)
                continue;
            // Out of the columns at once; the objects go when the event loop deletes them.
            if (gone.label)
                gone.label.parent = null;
            gone.parent = null;
            gone.destroy();
        }
        // The columns take their children in list order.
        for (var j = 0; j < items.length; ++j) {
            if (items[j].label)
                items[j].label.parent = null;
        }
        for (var n = 0; n < items.length; ++n) {
            items[n].parent = trackColumn;
            if (items[n].label)
                items[n].label.parent = labelsColumn;
        }
        root._tracks = items;
    }

    function _trackFor(model) {
        for (var i = 0; i < root._tracks.length; ++i) {
            if (root._tracks[i].model === model)
                return root._tracks[i];
        }
        return null;
    }

    function _createTrack(component, model) {
        var track = component.createObject(trackColumn, {
            timeScale: root.timeScale,
            timeResolution: root.timeResolution,
            model: model,
            width: trackArea.width
        });
        if (!track) {
            console.warn("TimelineBase - " + component.errorString());
            return null;
        }
        track.timeScale = Qt.binding(function() { return root.timeScale; });
        track.timeResolution = Qt.binding(function() { return root.timeResolution; });
        track.contentX = Qt.binding(function() { return root.position; });
        track.width = Qt.binding(function() { return trackArea.width; });
        track.addComment.connect(function(x, y) {
            if (root.commentModel)
                root.commentModel.addComment(x, y);
        });
        root.newDevice(track);
        return track;
    }

    function _syncComments() {
        var list = root.commentModel ? root.commentModel.comments : [];
        var kept = [];
        for (var i = 0; i < root._bubbles.length; ++i) {
            var bubble = root._bubbles[i];
            if (bubble.model && list.indexOf(bubble.model) >= 0)
                kept.push(bubble);
            else
                bubble.destroy();
        }
        var component = null;
        for (var c = 0; c < list.length; ++c) {
            if (root._bubbleFor(kept, list[c]))
                continue;
            if (!component)
                component = Qt.createComponent("qrc:/qml/qml/Kelvora/Components/Comment.qml",
                                               Component.PreferSynchronous, root);
            if (component.status !== Component.Ready) {
                console.warn("Comment - " + component.errorString());
                break;
            }
            var created = component.createObject(commentLayer, { active: true, model: list[c] });
            if (!created) {
                console.warn("Comment - " + component.errorString());
                break;
            }
            created.timeScale = Qt.binding(function() { return root.timeScale; });
            created.deleteComment.connect(root._removeComment);
            // Both coordinates of a drag are one undo step.
            created.moveBegins.connect(function() { ProjectModel.beginStep(qsTr("Move Comment")); });
            created.moveEnds.connect(function() { ProjectModel.endStep(); });
            kept.push(created);
        }
        root._bubbles = kept;
    }

    function _bubbleFor(bubbles, comment) {
        for (var i = 0; i < bubbles.length; ++i) {
            if (bubbles[i].model === comment)
                return bubbles[i];
        }
        return null;
    }

    function _removeComment(comment) {
        if (root.commentModel)
            root.commentModel.removeComment(comment);
    }

    color: "#e7e7e7"

    onRightRangeChanged: ruler.setRightRange(root.rightRange)
    onCommentModelChanged: root._syncComments()

    Connections {
        target: root.commentModel
        ignoreUnknownSignals: true
        function onCommentsChanged() {
            root._syncComments();
        }
    }

    // A press anywhere on the view takes the focus away from text fields.
    MouseArea {
        anchors.fill: parent
        onPressed: root.forceActiveFocus()
    }

    ScrollView {
        id: labelsView
        objectName: "LabelsView"
        y: ruler.height
        width: 200
        height: scaleSlider.y - y
        horizontalScrollBarPolicy: Qt.ScrollBarAlwaysOff
        style: KVscrollViewStyle {}

        Rectangle {
            width: labelsView.viewport.width
            height: Math.max(labelsView.viewport.height, labelsColumn.height)
            color: "white"

            Column {
                id: labelsColumn
                objectName: "LabelsColumn"
                width: parent.width
            }
        }
    }

    Rectangle {
        id: trackArea
        objectName: "TrackArea"
        x: labelsView.width
        y: ruler.height
        width: root.width - x
        height: scrollBar.y - y
        color: "white"

        GridArea {
            id: grid
            objectName: "GridArea"
            anchors.fill: parent
            timeScale: root.timeScale
            timeResolution: root.timeResolution
            rightRange: root.rightRange
            position: root.position
        }

        MouseArea {
            anchors.fill: parent
            onPressed: root.forceActiveFocus()
        }

        Flickable {
            id: trackFlick
            anchors.fill: parent
            interactive: false
            clip: true
            contentWidth: width
            contentHeight: labelsColumn.height
            // Tracks and labels scroll together.
            contentY: labelsView.flickableItem.contentY

            Item {
                id: trackColumn
                objectName: "TrackColumn"
                width: trackArea.width
                height: labelsColumn.height
            }
        }

        Item {
            id: commentLayer
            objectName: "CommentLayer"
            anchors.fill: parent
        }

        // Zooms; every other mouse event goes through to the tracks.
        MouseArea {
            objectName: "ZoomWheelArea"
            anchors.fill: parent
            acceptedButtons: Qt.NoButton
            onWheel: {
                if (wheel.angleDelta.y > 0)
                    scaleSlider.zoomIn();
                else if (wheel.angleDelta.y < 0)
                    scaleSlider.zoomOut();
            }
        }
    }

    TimeSlider {
        id: ruler
        objectName: "TimeSlider"
        x: trackArea.x
        width: trackArea.width
        timeScale: root.timeScale
        timeResolution: root.timeResolution
        contentXSetter: root.position
        contentTime: root.contentTime
    }

    Flickable {
        id: headLayer
        objectName: "PlayHeadLayer"
        x: trackArea.x - pointer.width / 2
        y: ruler.height - 10
        width: trackArea.width
        height: trackArea.y + trackArea.height - y
        interactive: false
        clip: true
        contentWidth: TimeMath.timeToX(root.contentTime, root.timeScale, root.timeResolution)
        contentHeight: height
        contentX: root.position

        CurrentTimePointer {
            id: pointer
            objectName: "PlayHead"
            height: headLayer.height
            model: root.model && root.model.playback ? root.model.playback : null
            rightRange: root.rightRange
            timeScale: root.timeScale
            timeResolution: root.timeResolution

            // The view jumps along so that the play-head stays in sight.
            onXChanged: {
                if (TimeMath.outOfSight(pointer.x, root.position, ruler.width))
                    scrollBar.setPosition(pointer.x);
            }
        }
    }

    ScrollBarH {
        id: scrollBar
        objectName: "ScrollBarH"
        x: trackArea.x
        y: scaleSlider.y - height
        width: trackArea.width
        contentWidth: TimeMath.timeToX(root.contentTime, root.timeScale, root.timeResolution)
    }

    ScaleSlider {
        id: scaleSlider
        objectName: "ScaleSlider"
        x: 1
        y: root.height - height - 1
        width: root.width - 1
    }
}

import QtQuick 2.1
import QtQuick.Controls 1.2
import Project 1.0
import "../Components"
import "../Styles"
import "../Components/ScaleMath.js" as ScaleMath
import "SliceMath.js" as SliceMath
import "TimeMath.js" as TimeMath
import "CellEdits.js" as CellEdits

// The view shared by the timeline tabs and the scene: labels at the left, tracks on a time grid
// under a ruler, a play-head, a scroll bar, a zoom control and the comment bubbles of
// commentModel. The concrete view sets model and trackSource and calls changeDevices().
// A zoom keeps one time in place on screen: the one under the pointer for the wheel, otherwise
// the play-head's (or the middle of the view when the play-head is out of sight).
Rectangle {
    id: root

    property var model: null
    property var commentModel: null
    readonly property int timeResolution: scaleSlider.timeResolution
    readonly property real timeScale: scaleSlider.timeScale
    property int rightRange: ShowLimits.DefaultLengthMs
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
    readonly property alias hoverSlider: hoverSlider
    // Whether the ruler and the keys move the play-head.
    readonly property bool seekable: ruler.handleVisible && root._clock !== null
    // Whether Shift+Alt and a drag select cells across tracks.
    property bool boxSelectable: false
    readonly property bool hasClock: root._clock !== null
    readonly property int playTime: root._clock ? root._clock.time : 0
    readonly property var _clock: root.model && root.model.playback ? root.model.playback : null
    // Where on screen the next zoom keeps its time, or -1 for the play-head.
    property real _zoomAnchorX: -1
    property real _zoomAnchorTime: 0
    property real _zoomViewX: 0
    // Where the last zoom left the view: a zoom that follows at the same spot keeps its exact
    // time, so that the whole-pixel scroll offset does not make the time drift step by step.
    property real _zoomedPosition: -1

    property var _tracks: []
    property var _bubbles: []
    property var _trackComponent: null

    // Each new track, for the concrete view to wire up.
    signal newDevice(var track)

    function seekTo(t) {
        if (root.seekable)
            root._clock.time = TimeMath.seekTime(t, root.rightRange);
    }

    function seekHome() {
        root.seekTo(0);
    }

    function seekEnd() {
        root.seekTo(root.rightRange);
    }

    // One grid cell back (-1) or on (1).
    function stepCell(direction) {
        if (root.seekable)
            root.seekTo(Math.max(0, root.playTime + direction * root.timeResolution));
    }

    // Zooms in (1) or out (-1), keeping the time at viewX pixels of the track area in place.
    function zoomAt(direction, viewX) {
        root._zoomAnchorX = viewX;
        if (direction > 0)
            scaleSlider.zoomIn();
        else
            scaleSlider.zoomOut();
        root._zoomAnchorX = -1;
    }

    function zoomToFit() {
        var fit = TimeMath.fitZoom(root.rightRange, trackArea.width - 10, ScaleMath.resolutions,
                                   scaleSlider.diff);
        scaleSlider.setZoom(fit.index, fit.scale);
        scrollBar.setPosition(0);
    }

    function _anchorX() {
        if (root._zoomAnchorX >= 0)
            return root._zoomAnchorX;
        var head = TimeMath.timeToX(root.playTime, root.timeScale, root.timeResolution)
                - root.position;
        return head >= 0 && head <= trackArea.width ? head : trackArea.width / 2;
    }

    function _wheel(wheel) {
        var delta = wheel.angleDelta.y !== 0 ? wheel.angleDelta.y : wheel.angleDelta.x;
        if (delta === 0)
            return;
        if (wheel.modifiers & Qt.ControlModifier) {
            root.zoomAt(delta > 0 ? 1 : -1, wheel.x);
        } else if (wheel.modifiers & Qt.ShiftModifier) {
            var step = trackArea.width / 8;
            scrollBar.setPosition(Math.max(0, root.position + (delta > 0 ? -step : step)));
        } else {
            var flick = labelsView.flickableItem;
            var room = Math.max(0, flick.contentHeight - flick.height);
            flick.contentY = Math.max(0, Math.min(room, flick.contentY - delta / 120 * 40));
        }
    }

    // The tracks whose rows meet [top, bottom] of the track area.
    function _tracksBetween(top, bottom) {
        return root._tracks.filter(function(track) {
            var y = track.y - trackFlick.contentY;
            return y <= bottom && y + track.height >= top;
        });
    }

    function _selectBox(x0, y0, x1, y1) {
        var left = Math.max(0, Math.min(x0, x1));
        var right = Math.max(0, x0, x1);
        var n = SliceMath.slicesPerCell(root.timeResolution);
        var first = SliceMath.cellIndex(left, root.position, root.timeScale, root.timeResolution);
        var end = SliceMath.cellIndex(right, root.position, root.timeScale, root.timeResolution) + n;
        var picked = root._tracksBetween(Math.min(y0, y1), Math.max(y0, y1)).map(function(t) {
            return t.model;
        });
        CellEdits.selectBox(root._tracks.map(function(t) { return t.model; }), picked, first, end);
    }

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
        if (track.hoverSlider !== undefined)
            track.hoverSlider = hoverSlider;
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
    // Escape that no track took clears the selection of every track.
    Keys.onEscapePressed: {
        if (root.boxSelectable)
            CellEdits.selectBox(root._tracks.map(function(t) { return t.model; }), [], 0, 0);
        else
            event.accepted = false;
    }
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

        // Ctrl+wheel zooms, Shift+wheel scrolls in time, the wheel alone scrolls the tracks;
        // every other mouse event goes through to the tracks.
        MouseArea {
            objectName: "ZoomWheelArea"
            anchors.fill: parent
            acceptedButtons: Qt.NoButton
            onWheel: root._wheel(wheel)
        }

        // Shift+Alt and a drag select the cells under a box, across tracks.
        MouseArea {
            id: boxArea
            objectName: "BoxSelectArea"
            anchors.fill: parent
            enabled: root.boxSelectable

            property point _start: Qt.point(0, 0)
            property bool _active: false

            onPressed: {
                var wanted = Qt.ShiftModifier | Qt.AltModifier;
                if ((mouse.modifiers & wanted) !== wanted) {
                    mouse.accepted = false;
                    return;
                }
                root.forceActiveFocus();
                boxArea._start = Qt.point(mouse.x, mouse.y);
                boxArea._active = true;
                root._selectBox(mouse.x, mouse.y, mouse.x, mouse.y);
            }
            onPositionChanged: {
                if (boxArea._active)
                    root._selectBox(boxArea._start.x, boxArea._start.y, mouse.x, mouse.y);
            }
            onReleased: boxArea._active = false
            onCanceled: boxArea._active = false

            Rectangle {
                objectName: "SelectionBox"
                visible: boxArea._active
                x: Math.min(boxArea._start.x, boxArea.mouseX)
                y: Math.min(boxArea._start.y, boxArea.mouseY)
                width: Math.abs(boxArea.mouseX - boxArea._start.x)
                height: Math.abs(boxArea.mouseY - boxArea._start.y)
                color: "#2059C8E3"
                border.color: "#59C8E3"
            }
        }
    }

    // Over the label of the track it belongs to, clear of the label's settings button.
    ServoHoverSlider {
        id: hoverSlider
        x: 0
        width: 158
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
        onSeek: root.seekTo(time)
    }

    Flickable {
        id: headLayer
        objectName: "PlayHeadLayer"
        // Room left of the start for the play-head's handle.
        x: trackArea.x - pointer.width / 2 - pointer.handleWidth / 2
        y: 0
        width: trackArea.width + pointer.handleWidth / 2
        height: trackArea.y + trackArea.height - y
        interactive: false
        clip: true
        contentWidth: TimeMath.timeToX(root.contentTime, root.timeScale, root.timeResolution)
        contentHeight: height
        contentX: root.position - pointer.handleWidth / 2

        CurrentTimePointer {
            id: pointer
            objectName: "PlayHead"
            y: ruler.height - 10
            height: headLayer.height - y
            model: root.model && root.model.playback ? root.model.playback : null
            rightRange: root.rightRange
            timeScale: root.timeScale
            timeResolution: root.timeResolution

            // The view jumps along so that the play-head stays in sight; where the play-head's
            // line is on its way to after a zoom does not count.
            Connections {
                target: root
                function onPlayTimeChanged() {
                    var x = TimeMath.timeToX(root.playTime, root.timeScale, root.timeResolution);
                    if (TimeMath.outOfSight(x, root.position, ruler.width))
                        scrollBar.setPosition(x);
                }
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

        onAboutToZoom: {
            var viewX = root._anchorX();
            if (root.position === root._zoomedPosition && viewX === root._zoomViewX)
                return;
            root._zoomViewX = viewX;
            root._zoomAnchorTime = TimeMath.exactTimeAt(root.position, viewX, root.timeScale,
                                                        root.timeResolution);
        }
        onZoomed: {
            scrollBar.setPosition(TimeMath.anchoredPosition(root._zoomAnchorTime, root._zoomViewX,
                                                            root.timeScale, root.timeResolution));
            // A view held at its start or end did not keep the time; the next zoom reads anew.
            var kept = TimeMath.timeToX(root._zoomAnchorTime, root.timeScale, root.timeResolution)
                    - root.position;
            root._zoomedPosition = Math.abs(kept - root._zoomViewX) < 1 ? root.position : -1;
        }
        onFitRequested: root.zoomToFit()
    }
}

import QtQuick 2.1
import Project 1.0
import "../Components"
import "TimeMath.js" as TimeMath
import "../Components/ScaleMath.js" as ScaleMath

// The time ruler of a timeline view, with the handle that marks the end of the timeline. A press
// or drag on the ruler asks to move the play-head there; only the handle changes the length.
Item {
    id: root

    property bool handleVisible: true
    property real timeScale: 1.0
    property int timeResolution: 500
    property real contentXSetter: 0
    property int rightRangeMs: ShowLimits.DefaultLengthMs
    property bool isFullLegend: false
    property int interval: 4
    property int contentTime: TimeMath.contentTime(root.rightRangeMs)
    readonly property bool dragging: handle.mouse.drag.active
    readonly property alias handle: handle

    // A drag of the end handle is one undo step, however it ends.
    property bool _stepOpen: false

    signal seek(int time)

    function setRightRange(r) {
        root.rightRangeMs = r;
        if (!root.dragging)
            root._placeHandle();
    }

    function _placeHandle() {
        handle.x = TimeMath.timeToX(root.rightRangeMs, root.timeScale, root.timeResolution);
    }

    function _timeAt(x) {
        return TimeMath.xToTime(x, root.timeScale, root.timeResolution);
    }

    function _endStep() {
        if (!root._stepOpen)
            return;
        root._stepOpen = false;
        ProjectModel.endStep();
    }

    height: 26

    onTimeScaleChanged: root._placeHandle()
    onTimeResolutionChanged: root._placeHandle()
    Component.onCompleted: handle.x = TimeMath.timeToX(ShowLimits.DefaultLengthMs, root.timeScale,
                                                       root.timeResolution)
    Component.onDestruction: root._endStep()

    ListView {
        id: legend
        objectName: "RulerLegend"
        // Over the strip and its end handle: the handle never hides a time.
        z: 1
        anchors.fill: parent
        orientation: ListView.Horizontal
        interactive: false
        clip: true
        contentX: root.contentXSetter
        model: TimeMath.cellCount(root.contentTime, root.isFullLegend)

        // A new cell count makes the list move its offset; it follows the scroll bar.
        onContentXChanged: {
            if (legend.contentX !== root.contentXSetter)
                legend.contentX = Qt.binding(function() { return root.contentXSetter; });
        }

        delegate: Item {
            width: ScaleMath.cellPixels * root.timeScale
            height: 26

            readonly property bool labelled: index % root.interval === 0

            Text {
                y: 2
                visible: parent.labelled
                text: parent.labelled ? TimeMath.rulerLabel(index, root.timeResolution,
                                                            root.timeScale) : ""
                font.pixelSize: 13
                color: "#4F5B66"
            }

            // Just above the strip, which would hide it at the very bottom.
            Rectangle {
                anchors.bottom: parent.bottom
                anchors.bottomMargin: strip.height
                width: 1
                height: 3
                color: "black"
                visible: parent.labelled
            }
        }
    }

    Flickable {
        anchors.fill: parent
        interactive: false
        contentX: root.contentXSetter
        contentWidth: strip.width
        contentHeight: height
        clip: true

        Image {
            id: strip
            objectName: "RulerStrip"
            anchors.bottom: parent.bottom
            width: root.contentTime * root.timeScale + root.width
            height: 9
            fillMode: Image.TileHorizontally
            source: "qrc:/img/time-slider-bg.png"

            MouseArea {
                objectName: "RulerClickArea"
                x: 0
                y: strip.height - root.height
                width: strip.width
                height: root.height
                enabled: root.handleVisible
                preventStealing: true
                onPressed: {
                    root.forceActiveFocus();
                    root.seek(root._timeAt(mouse.x));
                }
                onPositionChanged: {
                    if (pressed)
                        root.seek(root._timeAt(mouse.x));
                }
            }

            ImageFitButton {
                id: handle
                objectName: "RangeHandle"
                toolTip: qsTr("Drag to change the timeline's length")
                anchors.bottom: parent.bottom
                visible: root.handleVisible
                normalState: "qrc:/img/range-right-normal.png"
                hoveredState: "qrc:/img/range-right-hover.png"
                pressedState: "qrc:/img/range-right-hover.png"
                mouse.drag.target: handle
                mouse.drag.axis: Drag.XAxis
                mouse.drag.minimumX: 0
                mouse.drag.maximumX: strip.width - 7
                mouse.drag.threshold: 1

                onXChanged: {
                    if (root.dragging)
                        root.rightRangeMs = root._timeAt(handle.x);
                }

                Connections {
                    target: handle.mouse.drag
                    function onActiveChanged() {
                        if (handle.mouse.drag.active) {
                            root._endStep();
                            ProjectModel.beginStep(qsTr("Timeline Length"));
                            root._stepOpen = true;
                            return;
                        }
                        root.rightRangeMs = TimeMath.snapRound(root._timeAt(handle.x),
                                                               root.timeResolution);
                        root._placeHandle();
                        root._endStep();
                    }
                }
            }

            // The length while the end handle is dragged, left of the handle.
            Rectangle {
                objectName: "LengthReadout"
                x: handle.x - width - 2
                anchors.bottom: parent.bottom
                width: lengthText.implicitWidth + 8
                height: root.height - 2
                radius: 2
                color: "#4F5B66"
                visible: root.dragging

                Text {
                    id: lengthText
                    anchors.centerIn: parent
                    text: TimeMath.clockText(root.rightRangeMs)
                    font.pixelSize: 12
                    color: "white"
                }
            }
        }
    }
}

import QtQuick 2.1
import "ScrollMath.js" as ScrollMath

// The horizontal scroll bar of a timeline view. position is the scroll offset in content pixels.
Rectangle {
    id: root

    property int contentWidth: 0
    readonly property int position: Math.round(thumb.x * root._ratio)

    readonly property real _ratio: ScrollMath.ratio(root.contentWidth, root.width, thumb.width)
    readonly property real _step: ScrollMath.step(root.width, root._ratio)

    function setPosition(pos) {
        thumb.x = ScrollMath.thumbForPosition(pos, root._ratio);
    }

    height: 15
    color: "transparent"

    Image {
        anchors.fill: parent
        fillMode: Image.Tile
        source: "qrc:/img/scrollbar/scrollbar-X-bg.png"
    }

    ImageFitButton {
        id: leftArrow
        toolTip: qsTr("Scroll back")
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        normalState: "qrc:/img/scrollbar/scrollbar-X-left-normal.png"
        hoveredState: "qrc:/img/scrollbar/scrollbar-X-left-hover.png"
        pressedState: "qrc:/img/scrollbar/scrollbar-X-left-unactive.png"
        onButtonClicked: thumb.x -= root._step
    }

    ImageFitButton {
        id: rightArrow
        toolTip: qsTr("Scroll on")
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        normalState: "qrc:/img/scrollbar/scrollbar-X-right-normal.png"
        hoveredState: "qrc:/img/scrollbar/scrollbar-X-right-hover.png"
        pressedState: "qrc:/img/scrollbar/scrollbar-X-right-unactiv.png"
        onButtonClicked: thumb.x += root._step
    }

    Item {
        id: track
        anchors.left: leftArrow.right
        anchors.leftMargin: 14
        anchors.right: rightArrow.left
        anchors.rightMargin: 14
        height: parent.height

        onWidthChanged: thumb.x = ScrollMath.clampThumb(thumb.x, track.width, thumb.width)

        MouseArea {
            anchors.fill: parent
            onClicked: thumb.x = ScrollMath.clampThumb(mouse.x - thumb.width / 2, track.width,
                                                       thumb.width)
            // A turn away from the user steps the view left, towards the user right.
            onWheel: {
                root.forceActiveFocus();
                if (wheel.angleDelta.y > 0)
                    thumb.x -= root._step;
                else if (wheel.angleDelta.y < 0)
                    thumb.x += root._step;
            }
        }

        ImageFitButton {
            id: thumb
            Accessible.role: Accessible.Indicator
            Accessible.name: qsTr("Scroll position")
            anchors.verticalCenter: parent.verticalCenter
            normalState: "qrc:/img/scrollbar/scroller-X-normal.png"
            hoveredState: "qrc:/img/scrollbar/scroller-X-hover.png"
            pressedState: "qrc:/img/scrollbar/scroller-X-hover.png"
            mouse.drag.target: thumb
            mouse.drag.axis: Drag.XAxis
            mouse.drag.minimumX: 0
            mouse.drag.maximumX: Math.max(0, track.width - thumb.width)
            mouse.drag.threshold: 1
            onXChanged: {
                var clamped = ScrollMath.clampThumb(thumb.x, track.width, thumb.width);
                if (clamped !== thumb.x)
                    thumb.x = clamped;
            }
        }
    }
}

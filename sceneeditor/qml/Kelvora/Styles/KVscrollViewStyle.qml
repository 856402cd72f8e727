import QtQuick 2.1
import QtQuick.Controls 1.2
import QtQuick.Controls.Styles 1.2

// The scroll bars of the skin.
ScrollViewStyle {
    id: scrollStyle

    transientScrollBars: false

    scrollBarBackground: Item {
        implicitWidth: 15
        implicitHeight: 15

        Image {
            anchors.fill: parent
            fillMode: Image.Tile
            source: styleData.horizontal ? "qrc:/img/scrollbar/scrollbar-X-bg.png"
                                         : "qrc:/img/scrollbar/scrollbar-Y-bg.png"
        }
    }

    decrementControl: Image {
        source: styleData.horizontal
                ? (styleData.hovered ? "qrc:/img/scrollbar/scrollbar-X-left-hover.png"
                                     : "qrc:/img/scrollbar/scrollbar-X-left-normal.png")
                : (styleData.hovered ? "qrc:/img/scrollbar/scrollbar-Y-top-hover.png"
                                     : "qrc:/img/scrollbar/scrollbar-Y-top-normal.png")
    }

    incrementControl: Image {
        source: styleData.horizontal
                ? (styleData.hovered ? "qrc:/img/scrollbar/scrollbar-X-right-hover.png"
                                     : "qrc:/img/scrollbar/scrollbar-X-right-normal.png")
                : (styleData.hovered ? "qrc:/img/scrollbar/scrollbar-Y-bottom-hover.png"
                                     : "qrc:/img/scrollbar/scrollbar-Y-bottom-normal.png")
    }

    handle: Item {
        id: handle

        property bool hovered: styleData.hovered
        property string _look: handle.hovered ? "hover" : "normal"
        // The stretch pieces share what the caps (4 + 4) and the grip (15) leave over.
        property real _stretch: 0

        function _piece(name) {
            return "qrc:/img/scrollbar/" + name + "-" + handle._look + ".png";
        }

        function _updateStretch() {
            var stretch = (handle.height - 15 - 8) / 2;
            if (stretch >= 0 && stretch <= 1000)
                handle._stretch = stretch;
        }

        implicitWidth: 15
        implicitHeight: 30
        onHeightChanged: handle._updateStretch()
        Component.onCompleted: handle._updateStretch()

        Column {
            width: 15
            visible: !styleData.horizontal

            Image { source: handle._piece("scroller-Y-top2") }
            Image { source: handle._piece("scroller-Y-top"); height: handle._stretch }
            Image { source: handle._piece("scroller-Y-mid") }
            Image { source: handle._piece("scroller-Y-top"); height: handle._stretch }
            Image { source: handle._piece("scroller-Y-bot") }
        }

        // A horizontal handle stretches its one image; its rounded ends keep their shape.
        BorderImage {
            anchors.fill: parent
            visible: styleData.horizontal
            border.left: 6
            border.right: 6
            source: handle._piece("scroller-X")
        }
    }
}

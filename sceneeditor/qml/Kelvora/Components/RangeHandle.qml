import QtQuick 2.1

// One handle of a RangeSlider, dragged along its track within [minimumX, maximumX].
Image {
    id: root

    property real minimumX: 0
    property real maximumX: 0
    readonly property bool pressed: mouseArea.pressed

    y: -5
    source: mouseArea.containsMouse || mouseArea.pressed ? "qrc:/img/slider-pointer-hover.png"
                                                          : "qrc:/img/slider-pointer-normal.png"

    Keys.onLeftPressed: {
        if (root.x > 5)
            root.x = Math.max(root.minimumX, root.x - 5);
    }
    Keys.onRightPressed: {
        if (root.x + 5 <= root.maximumX)
            root.x = root.x + 5;
    }

    MouseArea {
        id: mouseArea
        anchors.fill: parent
        hoverEnabled: true
        drag.target: root
        drag.axis: Drag.XAxis
        drag.minimumX: root.minimumX
        drag.maximumX: root.maximumX
        drag.threshold: 1
        onPressed: root.forceActiveFocus()
    }
}

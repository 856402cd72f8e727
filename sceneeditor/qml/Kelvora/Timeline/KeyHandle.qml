import QtQuick 2.1

// One key of a servo track: a diamond at its time and angle. Pressing selects it and dragging
// moves it; the strip does the work.
Item {
    id: root

    property int slice: 0
    property bool selected: false
    readonly property alias pressed: area.pressed

    signal keyPressed(var mouse)
    signal keyDragged(real x, real y, var mouse)
    signal keyReleased()

    width: 14
    height: 14

    Rectangle {
        anchors.centerIn: parent
        width: 9
        height: 9
        rotation: 45
        color: root.selected ? "#FFE65A" : "#FFFFFF"
        border.color: "#202020"
        border.width: 1
    }

    MouseArea {
        id: area
        objectName: "KeyHandleArea"
        anchors.fill: parent
        preventStealing: true

        onPressed: root.keyPressed(mouse)
        onPositionChanged: {
            if (area.pressedButtons & Qt.LeftButton) {
                var p = area.mapToItem(root.parent, mouse.x, mouse.y);
                root.keyDragged(p.x, p.y, mouse);
            }
        }
        onReleased: root.keyReleased()
        onCanceled: root.keyReleased()
    }
}

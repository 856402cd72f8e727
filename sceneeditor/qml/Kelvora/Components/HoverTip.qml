import QtQuick 2.1

// A tool tip under its owner: shown once the pointer has rested on it, gone when it leaves.
Rectangle {
    id: root

    property string text
    property bool hovered: false
    property int delay: 600
    property bool _rested: false

    onHoveredChanged: {
        if (!root.hovered)
            root._rested = false;
    }

    objectName: "HoverTip"
    width: tipText.implicitWidth + 12
    height: tipText.implicitHeight + 6
    z: 1000
    color: "#ffffe1"
    border.color: "#767676"
    visible: root.text !== "" && root._rested

    Text {
        id: tipText
        anchors.centerIn: parent
        text: root.text
        color: "black"
        font.pointSize: 9
    }

    Timer {
        interval: root.delay
        running: root.hovered && !root._rested
        onTriggered: root._rested = true
    }
}

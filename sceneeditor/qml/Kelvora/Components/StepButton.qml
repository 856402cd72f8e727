import QtQuick 2.1

// The small "-" and "+" buttons of ZTSlider: each press is one step.
Rectangle {
    id: root

    property alias text: label.text

    signal step()

    width: 14
    height: 14
    radius: 2
    Accessible.role: Accessible.Button
    Accessible.name: root.text === "-" ? qsTr("Decrease") : qsTr("Increase")
    Accessible.onPressAction: root.step()
    border.color: mouseArea.containsMouse ? "#59C8E3" : "#888"
    gradient: Gradient {
        GradientStop { position: 0.0; color: mouseArea.pressed ? "#ccc" : "#eee" }
        GradientStop { position: 1.0; color: mouseArea.pressed ? "#aaa" : "#ccc" }
    }

    Text {
        id: label
        anchors.centerIn: parent
        anchors.verticalCenterOffset: -1
        font.pixelSize: 12
        font.bold: true
        color: "#4F5B66"
    }

    MouseArea {
        id: mouseArea
        anchors.fill: parent
        hoverEnabled: true
        onPressed: root.step()
    }
}

import QtQuick 2.1

// The "-" and "+" boxes of ScaleSlider.
Rectangle {
    id: root

    property alias text: label.text

    signal pressed()

    width: 18
    height: 18
    border.color: "#C6C6C6"
    gradient: Gradient {
        GradientStop { position: 0.0; color: "#FDFDFD" }
        GradientStop { position: 1.0; color: "#E6E6E6" }
    }

    Text {
        id: label
        anchors.centerIn: parent
        anchors.verticalCenterOffset: -1
        font.bold: true
        font.pixelSize: 14
        style: Text.Raised
        styleColor: "white"
        color: "#4F5B66"
    }

    Rectangle {
        anchors.fill: parent
        color: "#59C8E3"
        opacity: 0.3
        visible: mouseArea.containsMouse
    }

    Rectangle {
        anchors.fill: parent
        color: "white"
        opacity: 0.3
        visible: mouseArea.pressed
    }

    MouseArea {
        id: mouseArea
        anchors.fill: parent
        hoverEnabled: true
        onPressed: root.pressed()
    }
}

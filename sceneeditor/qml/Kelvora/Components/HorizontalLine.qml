import QtQuick 2.1

// An etched line: one grey pixel over white.
Rectangle {
    id: root

    width: 100
    height: 2
    color: "#C7C7C7"

    Rectangle {
        y: 1
        width: parent.width
        height: parent.height - 1
        color: "white"
    }
}

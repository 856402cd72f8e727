import QtQuick 2.1

// A simple track for one output of a timeline: its label names the output. The full tracks
// with their editing take its place.
TimelineItem {
    id: root

    signal deleteMe(var output)
    signal changeRange(int newRange)

    height: 41
    label: Rectangle {
        property var model: null

        width: 198
        height: 41
        color: "white"

        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 1
            color: "#C7C7C7"
        }

        Text {
            objectName: "TrackLabelName"
            x: 10
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 20
            elide: Text.ElideRight
            font.pointSize: 9
            color: "#349AB0"
            text: parent.model ? parent.model.name : ""
        }
    }

    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: "#C7C7C7"
    }
}

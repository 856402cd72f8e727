import QtQuick 2.1

// A short message that needs no answer: shown for a few seconds, then fades.
Rectangle {
    id: root

    property alias text: label.text
    property int showTime: 4000

    function show(message) {
        label.text = message;
        root.opacity = 1;
        hideTimer.restart();
    }

    width: label.implicitWidth + 40
    height: 34
    radius: 17
    color: "#333333"
    opacity: 0
    visible: opacity > 0

    Behavior on opacity {
        NumberAnimation { duration: 300 }
    }

    Text {
        id: label
        objectName: "QuietNoticeText"
        anchors.centerIn: parent
        color: "white"
        font.pointSize: 10
    }

    Timer {
        id: hideTimer
        objectName: "QuietNoticeTimer"
        interval: root.showTime
        onTriggered: root.opacity = 0
    }
}

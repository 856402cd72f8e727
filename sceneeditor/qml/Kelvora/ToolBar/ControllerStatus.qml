import QtQuick 2.1
import Project 1.0

// The live state of a controller. Its online flag and audio memory are asked of the plug-in on
// every read and announce no change, so they are read again every pollInterval; never while a
// deployment talks to the controller from its own thread.
Item {
    id: root

    property var controller: null
    property int pollInterval: 1000
    property bool polling: ProjectModel.state === ProjectModel.READY
    readonly property bool online: root._online
    readonly property int audioSize: root._audioSize
    property bool _online: false
    property int _audioSize: 0

    function refresh() {
        var controller = root.controller;
        root._online = controller ? controller.online === true : false;
        root._audioSize = controller ? Number(controller.audioSize) : 0;
    }

    width: 0
    height: 0
    visible: false

    onControllerChanged: root.refresh()
    Component.onCompleted: root.refresh()

    Timer {
        interval: root.pollInterval
        repeat: true
        running: root.polling && root.controller ? true : false
        onTriggered: root.refresh()
    }
}

import QtQuick 2.1
import QtQuick.Controls 1.2
import QtQuick.Controls.Styles 1.2
import Project 1.0
import Controller 1.0
import AudioWaveform 1.0
import "../Styles"
import "../Components"
import "ToolBarRules.js" as Rules
import "../Timeline/TimeMath.js" as TimeMath

// The button bar: file and comment buttons, play/pause and stop with the play-head's time, and
// "Deploy Project".
Item {
    id: root

    // The model values the rules read; bound to the models, set by tests.
    property var controller: ControllerList.Selected
    property alias controllerStatus: status
    property int audioTotalSize: AudioFileMgr.totalSize
    property int playbackState: PlaybackMgr.state
    property int projectState: ProjectModel.state
    property bool canPlay: ProjectModel.canPlay
    property bool deployDirty: ProjectModel.deployDirty
    property bool audioDirty: ProjectModel.audioDirty
    // The play-head of the shown timeline in ms; -1 hides the readout.
    property int playTime: -1

    readonly property bool deployEnabled: Rules.deployEnabled(root.controller, status.online,
                                                              root.audioTotalSize,
                                                              status.audioSize,
                                                              root.playbackState,
                                                              root.deployDirty, root.audioDirty)

    signal newProject()
    signal openProject()
    signal saveProject()
    signal addComment()
    signal play()
    signal pause()
    signal stop()
    signal deployProject()

    // What a click on the play/pause button does, when it is enabled.
    function togglePlayback() {
        if (!playButton.enabled)
            return;
        if (Rules.playClickAction(root.playbackState) === "pause")
            root.pause();
        else
            root.play();
    }

    height: 56

    ControllerStatus {
        id: status
        controller: root.controller
    }

    Image {
        id: buttonBox
        x: 10
        anchors.verticalCenter: parent.verticalCenter
        width: fileGroup.width + commentGroup.width + 20
        height: 40
        source: "qrc:/img/menu-buttons-bg.png"

        Row {
            x: 10
            anchors.verticalCenter: parent.verticalCenter
            spacing: 10

            Image {
                id: fileGroup
                source: "qrc:/img/buttons-bg-3.png"

                Row {
                    anchors.centerIn: parent
                    spacing: 5

                    ToolBarButton {
                        objectName: "NewButton"
                        toolTip: qsTr("New project (Ctrl+N)")
                        normalState: "qrc:/img/buttons/newproject-normal.png"
                        hoveredState: "qrc:/img/buttons/newproject-hover.png"
                        pressedState: "qrc:/img/buttons/newproject-click.png"
                        onButtonClicked: root.newProject()
                    }
                    ToolBarButton {
                        objectName: "OpenButton"
                        toolTip: qsTr("Open project (Ctrl+O)")
                        normalState: "qrc:/img/buttons/open-normal.png"
                        hoveredState: "qrc:/img/buttons/open-hover.png"
                        pressedState: "qrc:/img/buttons/open-click.png"
                        onButtonClicked: root.openProject()
                    }
                    ToolBarButton {
                        objectName: "SaveButton"
                        toolTip: qsTr("Save project (Ctrl+S)")
                        normalState: "qrc:/img/buttons/save-normal.png"
                        hoveredState: "qrc:/img/buttons/save-hover.png"
                        pressedState: "qrc:/img/buttons/save-click.png"
                        onButtonClicked: root.saveProject()
                    }
                }
            }

            Image {
                id: commentGroup
                source: "qrc:/img/buttons-bg-1.png"

                ToolBarButton {
                    objectName: "AddCommentButton"
                        toolTip: qsTr("Add a comment to the timeline")
                    anchors.centerIn: parent
                    normalState: "qrc:/img/buttons/commentadd-normal.png"
                    hoveredState: "qrc:/img/buttons/commentadd-hover.png"
                    pressedState: "qrc:/img/buttons/commentadd-click.png"
                    onButtonClicked: root.addComment()
                }
            }
        }
    }

    Image {
        id: playbackGroup
        anchors.left: buttonBox.right
        anchors.leftMargin: 40
        anchors.verticalCenter: parent.verticalCenter
        source: "qrc:/img/playback-bg.png"

        Row {
            anchors.centerIn: parent
            spacing: 5

            ImageFaceButton {
                id: playButton
                objectName: "PlayPauseButton"
                toolTip: root.playbackState === Playback.PLAYING ? qsTr("Pause (Space)")
                                                                 : qsTr("Play (Space)")
                enabled: Rules.playEnabled(root.projectState, root.canPlay)
                face: Rules.playFace(playButton.enabled, root.playbackState)
                onClicked: root.togglePlayback()
            }
            ImageFaceButton {
                id: stopButton
                objectName: "StopButton"
                toolTip: qsTr("Stop and go back to the start")
                enabled: Rules.stopEnabled(root.playbackState, root.projectState)
                face: Rules.stopFace(root.playbackState, stopButton.pressed)
                onClicked: root.stop()
            }
        }
    }

    Text {
        objectName: "TimeReadout"
        anchors.left: playbackGroup.right
        anchors.leftMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        visible: root.playTime >= 0
        text: TimeMath.clockText(root.playTime)
        font.pixelSize: 18
        font.family: "monospace"
        color: "#4F5B66"
    }

    Button {
        id: deployButton
        objectName: "DeployButton"
        // Also while disabled: then it says why.
        readonly property string toolTip: Rules.deployToolTip(root.controller, status.online,
                                                              root.audioTotalSize,
                                                              status.audioSize,
                                                              root.playbackState,
                                                              root.deployDirty, root.audioDirty)

        anchors.right: parent.right
        anchors.rightMargin: 20
        anchors.verticalCenter: parent.verticalCenter
        text: qsTr("Deploy Project")
        enabled: root.deployEnabled
        style: KVButtonStyle {}
        onClicked: root.deployProject()
    }

    // A disabled button and its children see no pointer: this area beside it in the tree watches
    // it without taking the clicks.
    MouseArea {
        id: deployHover
        anchors.fill: deployButton
        hoverEnabled: true
        acceptedButtons: Qt.NoButton
    }

    HoverTip {
        objectName: "DeployTip"
        x: deployButton.x + deployButton.width - width
        y: deployButton.y + deployButton.height + 4
        text: deployButton.toolTip
        hovered: deployHover.containsMouse
    }
}

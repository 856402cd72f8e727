import QtQuick 2.1
import Project 1.0
import Controller 1.0
import "../../Components"
import "SceneText.js" as SceneText

// The label of a scene row: the timeline's name, when it ends and where the scene goes next.
Rectangle {
    id: root

    property var model: null
    readonly property var _transition: root.model ? root.model.transition : null
    readonly property var _triggers: ControllerList.Selected ? ControllerList.Selected.Triggers : []
    readonly property string whenText: root._transition
            ? SceneText.whenText(root._transition.type, root._transition.triggerIndex,
                                 root._names(root._triggers))
            : ""
    readonly property string goToText: root._transition
            ? SceneText.goToText(root._transition.destinationIndices,
                                 root._names(ProjectModel.timelines))
            : "-"

    signal openConfig()

    function _names(list) {
        var names = [];
        for (var i = 0; i < list.length; ++i)
            names.push(list[i] ? list[i].name : "");
        return names;
    }

    width: 198
    height: 70
    color: "transparent"

    Image {
        anchors.fill: parent
        fillMode: Image.Tile
        source: "qrc:/img/timeline-startup-bg-scale_x.png"
    }

    MouseArea {
        anchors.fill: parent
        onPressed: root.forceActiveFocus()
        onDoubleClicked: root.openConfig()
    }

    Image {
        id: icon
        objectName: "SceneLabelIcon"
        x: 10
        y: 5
        // Reading the list first makes the icon follow reorders.
        source: ProjectModel.timelines.length > 0 && root.model
                && ProjectModel.getTimelineIndex(root.model) === 0
                ? "qrc:/img/icons/timeline-startup.png" : "qrc:/img/icons/timeline-normal.png"
    }

    Text {
        objectName: "SceneLabelName"
        anchors.left: icon.right
        anchors.leftMargin: 15
        anchors.verticalCenter: icon.verticalCenter
        // At most 130, and clear of the configuration button.
        width: Math.min(130, configButton.x - 4 - x)
        elide: Text.ElideRight
        color: "#349AB0"
        font.bold: true
        text: root.model ? root.model.name : ""
    }

    Image {
        id: arrow
        x: icon.x + 3
        anchors.top: icon.bottom
        source: "qrc:/img/icons/90arrow.png"
    }

    Rectangle {
        id: frame
        anchors.left: arrow.right
        anchors.leftMargin: 4
        anchors.top: arrow.top
        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 5
        color: "transparent"
        border.color: "#289E16"
        radius: 3
        clip: true

        Column {
            x: 4
            anchors.verticalCenter: parent.verticalCenter
            width: frame.width - 8

            Text {
                objectName: "SceneWhenText"
                width: parent.width
                elide: Text.ElideRight
                font.bold: true
                font.pixelSize: frame.height / 4
                text: root.whenText
            }

            Row {
                Text {
                    text: qsTr("Go to: ")
                    color: "gray"
                    font.pixelSize: frame.height / 4
                }

                Text {
                    objectName: "SceneGoToText"
                    width: 100
                    elide: Text.ElideRight
                    font.bold: true
                    font.pixelSize: frame.height / 4
                    text: root.goToText
                }
            }
        }
    }

    ImageFitButton {
        id: configButton
        objectName: "SceneConfigButton"
        toolTip: qsTr("What follows this timeline")
        anchors.right: parent.right
        anchors.rightMargin: 10
        y: 5
        normalState: "qrc:/img/devices/ico-configuration-normal.png"
        hoveredState: "qrc:/img/devices/ico-configuration-hover.png"
        pressedState: "qrc:/img/devices/ico-configuration-hover.png"
        onButtonClicked: root.openConfig()
    }
}

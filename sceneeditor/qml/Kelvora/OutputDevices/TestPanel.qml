import QtQuick 2.2
import Controller 1.0
import Project 1.0
import "../Components"
import "PanelRules.js" as Rules

// The selected controller's picture with its connectors, lit while their outputs are active.
// A virtual controller lights them from the show it plays, and takes its trigger from a button.
Rectangle {
    id: root

    readonly property var controller: ControllerList.Selected

    width: top.width
    color: "transparent"
    clip: true

    Image {
        id: top
        source: "qrc:/img/sidebar-top.png"

        Text {
            objectName: "TestPanelTitle"
            x: 10
            anchors.verticalCenter: parent.verticalCenter
            color: "#332c2c"
            text: qsTr("Scene Editor")
        }
    }

    Image {
        anchors.top: top.bottom
        anchors.bottom: bottom.top
        width: root.width
        fillMode: Image.Stretch
        source: "qrc:/img/sidebar-center.png"
    }

    Image {
        id: bottom
        anchors.bottom: parent.bottom
        source: "qrc:/img/sidebar-bottom.png"
    }

    Pin {
        id: pins
        objectName: "TestPanelPins"
        anchors.top: top.bottom
        anchors.bottom: bottom.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.margins: 5
        model: root.controller ? root.controller.Outputs : null
        activeStates: root.controller && root.controller.isVirtual
                      ? root.controller.activeOutputs : null
        // While the stored show drives a virtual controller, its servos show what it plays.
        values: root.controller && root.controller.isVirtual && root.controller.activeOutputs
                && root.controller.outputValues.some(function(v) { return v !== null; })
                ? root.controller.outputValues : null
        image: picture

        // Top-left aligned, so that a connector offset times the scale lands on the picture.
        Image {
            id: picture
            objectName: "ControllerPicture"
            anchors.fill: parent
            anchors.topMargin: 50
            anchors.leftMargin: 50
            anchors.rightMargin: 50
            anchors.bottomMargin: 50
            fillMode: Image.PreserveAspectFit
            horizontalAlignment: Image.AlignLeft
            verticalAlignment: Image.AlignTop
            asynchronous: true
            z: -1
            // Loaded while the panel is shown only: the timeline tabs hide it most of the time.
            source: root.visible && root.controller ? Rules.pictureUrl(root.controller.image) : ""
        }
    }

    // Under the picture, drawn over the marker layer so it always takes the click.
    KelvoraButton {
        id: triggerButton
        objectName: "triggerButton"
        anchors.bottom: bottom.top
        anchors.bottomMargin: 10
        anchors.horizontalCenter: parent.horizontalCenter
        visible: root.controller ? root.controller.isVirtual : false
        // The controller is busy storing the scene meanwhile.
        enabled: ProjectModel.state === ProjectModel.READY
        label: qsTr("Trigger")
        onButtonClicked: root.controller.fireTrigger(0)
    }
}

import QtQuick 2.1
import QtQuick.Controls 1.2
import "../Components"
import "../Styles"
import "../ToolBar/ToolBarRules.js" as Rules

// The deployment progress box: the model's text, a bar filling from the left and the percent.
Item {
    id: root

    property int value: 0
    property int maxValue: 100
    property string progressText: qsTr("Loading scene...")
    property string percentText: "0%"
    readonly property alias firstStopPosition: firstStop.position
    readonly property alias secondStopPosition: secondStop.position
    readonly property alias secondStopColor: secondStop.color

    signal cancelDeploy()

    function setProgressMax(max) {
        root.maxValue = max;
    }

    function setProgressValue(v) {
        root.value = v;
        var look = Rules.progressLook(v, root.maxValue);
        if (look === null)
            return;
        firstStop.position = look.firstStop;
        secondStop.position = look.secondStop;
        secondStop.color = look.secondColor;
        root.percentText = look.percent;
    }

    function setProgressVisible(v) {
        root.visible = v;
    }

    function setProgressText(text) {
        root.progressText = text;
    }

    width: 400
    height: 125
    // Shown by the main view while a deployment runs.
    visible: false

    BackgroundImage {}

    Text {
        objectName: "ProgressText"
        anchors.horizontalCenter: parent.horizontalCenter
        y: 5
        height: 18
        text: root.progressText
        wrapMode: Text.NoWrap
        verticalAlignment: Text.AlignVCenter
    }

    Rectangle {
        id: capsule
        objectName: "ProgressCapsule"
        x: 8
        y: 38
        width: 384
        height: 40
        radius: 12
        border.width: 2
        border.color: "#64c8e7"
        color: "#0064c8e7"

        // Turned so that the vertical gradient runs from the left end to the right end.
        Rectangle {
            id: bar
            objectName: "ProgressBar"
            anchors.centerIn: parent
            width: 36
            height: 380
            rotation: -90
            radius: 7
            border.color: "transparent"
            gradient: Gradient {
                GradientStop { id: firstStop; objectName: "FirstStop"; position: 0; color: "#64c8e7" }
                GradientStop { id: secondStop; objectName: "SecondStop"; position: 0.001; color: "#0064c8e7" }
            }
        }

        Text {
            objectName: "PercentText"
            anchors.centerIn: parent
            height: 12
            verticalAlignment: Text.AlignVCenter
            text: root.percentText
        }
    }

    Button {
        objectName: "CancelDeployButton"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: capsule.bottom
        anchors.topMargin: 10
        text: qsTr("Cancel")
        style: KVButtonStyle {}
        onClicked: root.cancelDeploy()
    }
}

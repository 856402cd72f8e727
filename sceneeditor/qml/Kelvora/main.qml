import QtQuick 2.5
import QtQuick.Controls 1.2
import QtQuick.Dialogs 1.2
import Project 1.0
import "ToolBar"
import "TabView"
import "Dialogs"
import "Components"
import "OutputDevices"

Item {
    id: root
    objectName: "MainView"

    readonly property int panelHeight: height - toolBar.height - myController.height - 10

    function newProject() {
        if (ProjectModel.saveDirty)
            newProjectQuestion.open();
        else
            ProjectModel.resetProject();
    }

    function openProject() {
        if (ProjectModel.saveDirty)
            openProjectQuestion.open();
        else
            openDialog.open();
    }

    function saveProject() {
        if (ProjectModel.filename === "")
            saveDialog.open();
        else
            ProjectModel.saveProject();
    }

    function openFile(url) {
        ProjectModel.filename = url;
        ProjectModel.loadProject();
    }

    function saveFileAs(url) {
        ProjectModel.filename = url;
        ProjectModel.saveProject();
    }

    function showError(title, reason) {
        errorBox.title = title;
        errorBox.text = reason;
        errorBox.open();
    }

    MouseArea {
        anchors.fill: parent
        onClicked: root.forceActiveFocus()
    }

    BackgroundImage {}

    Shortcut {
        objectName: "SaveShortcut"
        sequence: "Ctrl+S"
        onActivated: root.saveProject()
    }

    Row {
        id: mainRow

        x: 3
        y: toolBar.height
        width: parent.width - x
        height: parent.height - y
        spacing: 2

        Column {
            id: leftColumn

            width: 379
            height: parent.height
            spacing: 3

            MyController {
                id: myController
                objectName: "MyController"
            }

            OutputDevices {
                objectName: "OutputDevicesPanel"
                height: root.panelHeight
                visible: !testPanel.visible
                selectedTimeline: tabView.selectedTimeline
            }

            TestPanel {
                id: testPanel
                objectName: "TestPanel"
                height: root.panelHeight
                visible: tabView.currentIndex === 0
            }
        }

        Item {
            id: timelineArea

            width: mainRow.width - leftColumn.width - mainRow.spacing
            height: parent.height

            Image {
                id: topLeft
                x: 1
                y: 1
                source: "qrc:/img/timeline-top-left.png"
            }

            Image {
                x: topLeft.x + topLeft.width
                y: 1
                width: topRight.x - x
                fillMode: Image.TileHorizontally
                source: "qrc:/img/timeline-top-center.png"
            }

            Image {
                id: topRight
                x: parent.width - width - 1
                y: 1
                source: "qrc:/img/timeline-top-center.png"
            }

            MainTabView {
                id: tabView
                objectName: "TabView"
                anchors.fill: parent
                anchors.leftMargin: 5
                anchors.topMargin: 5
                anchors.rightMargin: 10
                anchors.bottomMargin: 5
            }

            QuietNotice {
                id: notice
                objectName: "QuietNotice"
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 60
            }
        }
    }

    ToolBar {
        id: toolBar
        objectName: "ToolBar"
        width: parent.width

        onNewProject: root.newProject()
        onOpenProject: root.openProject()
        onSaveProject: root.saveProject()
        onSaveProjectAs: saveDialog.open()
        onAddComment: tabView.addComment()
        onPlay: tabView.play()
        onPause: PlaybackMgr.pause()
        onStop: PlaybackMgr.stop()
        onDeployProject: ProjectModel.deployProject()
        onGettingStarted: gettingStarted.show()
        onTechnicalSupport: technicalSupport.show()
        onKelvoraWeb: aboutBox.show()
        onAbout: aboutBox.show()
    }

    Rectangle {
        id: dimming
        objectName: "DimmingLayer"
        anchors.fill: parent
        color: "gray"
        opacity: 0.5
        visible: ProjectModel.state !== ProjectModel.READY
    }

    LoadingDialog {
        id: loadingDialog
        objectName: "LoadingDialog"
        anchors.centerIn: parent
        visible: false
        progressText: qsTr("Preparing Controller...")
        onCancelDeploy: ProjectModel.cancelDeploy()
    }

    Connections {
        target: ProjectModel
        function onStateChanged(state) {
            loadingDialog.setProgressVisible(state === ProjectModel.DEPLOYING);
        }
        function onProgressChanged(progress) { loadingDialog.setProgressValue(progress); }
        function onProgressMaxChanged(progressMax) { loadingDialog.setProgressMax(progressMax); }
        function onProgressTextChanged(text) { loadingDialog.setProgressText(text); }
        function onSaveFailed(reason) { root.showError(qsTr("Save Failed"), reason); }
        function onLoadFailed(reason) { root.showError(qsTr("Open Failed"), reason); }
        function onDeployFailed(reason) { root.showError(qsTr("Deployment Failed"), reason); }
        function onDeployResultChanged(result) {
            if (result === ProjectModel.DEPLOY_CANCELLED)
                notice.show(ProjectModel.deployMessage);
        }
    }

    MessageDialog {
        id: newProjectQuestion
        objectName: "NewProjectQuestion"
        title: qsTr("New Project")
        icon: StandardIcon.Question
        text: qsTr("You have not saved the current project.\nAre you sure you want to start a new project?")
        standardButtons: StandardButton.Ok | StandardButton.Cancel
        modality: Qt.WindowModal
        onAccepted: ProjectModel.resetProject()
    }

    MessageDialog {
        id: openProjectQuestion
        objectName: "OpenProjectQuestion"
        title: qsTr("Open Project")
        icon: StandardIcon.Question
        text: qsTr("You have not saved the current project.\nAre you sure you want to open another project?")
        standardButtons: StandardButton.Ok | StandardButton.Cancel
        modality: Qt.WindowModal
        onAccepted: openDialog.open()
    }

    MessageDialog {
        id: errorBox
        objectName: "ErrorBox"
        icon: StandardIcon.Critical
        standardButtons: StandardButton.Ok
        modality: Qt.WindowModal
    }

    FileDialog {
        id: saveDialog
        objectName: "SaveDialog"
        title: qsTr("Save project as...")
        nameFilters: [qsTr("Zantiro Project (*.zpr)")]
        defaultSuffix: "zpr"
        selectExisting: false
        modality: Qt.WindowModal
        onAccepted: root.saveFileAs(fileUrl)
    }

    FileDialog {
        id: openDialog
        objectName: "OpenDialog"
        title: qsTr("Open project")
        nameFilters: [qsTr("Zantiro Project (*.zpr)")]
        selectExisting: true
        modality: Qt.WindowModal
        onAccepted: root.openFile(fileUrl)
    }

    AboutBox {
        id: aboutBox
        objectName: "AboutBox"
    }

    GettingStartedWindow {
        id: gettingStarted
        objectName: "GettingStartedWindow"
    }

    TechnicalSupportWindow {
        id: technicalSupport
        objectName: "TechnicalSupportWindow"
    }
}

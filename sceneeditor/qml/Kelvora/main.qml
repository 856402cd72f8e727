import QtQuick 2.5
import QtQuick.Controls 1.2
import QtQuick.Window 2.2
import Project 1.0
import "ToolBar"
import "TabView"
import "Dialogs"
import "Components"
import "OutputDevices"
import "Components/TextFocus.js" as TextFocus

Item {
    id: root
    objectName: "MainView"

    readonly property int panelHeight: height - toolBar.height - myController.height - 10
    readonly property bool _typing: TextFocus.takesText(root.Window.activeFocusItem)
    // The keys of the timeline (arrows, Home, End, Delete) while no field or menu has them.
    readonly property bool _viewKeys: !root._typing && root._focusIsFree(root.Window.activeFocusItem)
    readonly property Item _shownView: {
        var tab = tabView.currentIndex >= 0 && tabView.currentIndex < tabView.count
                  ? tabView.getTab(tabView.currentIndex) : null;
        return tab ? tab.item : null;
    }
    // Save from the exit question: the program ends once the project is saved.
    property bool _exitAfterSave: false
    // A preview deploys as well; only the user's own Deploy is announced.
    property bool _deployAsked: false

    function newProject() {
        if (ProjectModel.saveDirty)
            newProjectQuestion.open();
        else
            ProjectModel.resetProject();
    }

    // Moves beyond a servo's limits are named before the deployment starts.
    function deployProject() {
        var warnings = ProjectModel.limitWarnings();
        if (warnings.length === 0) {
            root._deployAsked = true;
            ProjectModel.deployProject();
            return;
        }
        limitWarningQuestion.get().warnings = warnings;
        limitWarningQuestion.open();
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
        else if (ProjectModel.cutPath !== "" && ProjectModel.cutPath === ProjectModel.filename)
            overwriteCutQuestion.open();
        else
            ProjectModel.saveProject();
    }

    function openFile(url) {
        ProjectModel.openFile(url);
    }

    function saveFileAs(url) {
        ProjectModel.saveProjectAs(url);
        root._exitOnceSaved();
    }

    function saveThenExit() {
        root._exitAfterSave = true;
        root.saveProject();
        if (!saveDialog.shown && !overwriteCutQuestion.shown)
            root._exitOnceSaved();
    }

    function _exitOnceSaved() {
        var exiting = root._exitAfterSave && !ProjectModel.saveDirty;
        root._exitAfterSave = false;
        if (exiting)
            toolBar.exitProgram();
    }

    function _focusIsFree(item) {
        if (!item || item === root || item === root.Window.contentItem)
            return true;
        for (var up = item; up; up = up.parent) {
            if (up === tabView)
                return true;
        }
        return false;
    }

    // Runs fn on the shown view, when it has it (the scene view has no cells).
    function _onView(fn) {
        var view = root._shownView;
        if (view && typeof view[fn] === "function")
            view[fn]();
    }

    function showError(title, reason) {
        var box = errorBox.get();
        box.title = title;
        box.text = reason;
        box.open();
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

    // The File commands, and keys a text field needs for itself, which wait while one has focus.
    Shortcut { sequence: "Ctrl+N"; onActivated: root.newProject() }
    Shortcut { sequence: "Ctrl+O"; onActivated: root.openProject() }
    Shortcut { sequence: "Ctrl+Shift+S"; onActivated: toolBar.saveProjectAs() }
    Shortcut { sequence: "Ctrl+Q"; onActivated: toolBar.exitProgram() }
    Shortcut { sequence: "F1"; onActivated: gettingStarted.show() }
    // The menu bar from the keyboard; the open menu then takes the arrows, Return and Escape.
    Shortcut { sequence: "Alt+F"; onActivated: toolBar.topToolBar.openMenuByKeyboard(0) }
    Shortcut { sequence: "F10"; onActivated: toolBar.topToolBar.openMenuByKeyboard(0) }
    Shortcut { sequence: "Alt+E"; onActivated: toolBar.topToolBar.openMenuByKeyboard(1) }
    Shortcut { sequence: "Alt+H"; onActivated: toolBar.topToolBar.openMenuByKeyboard(2) }
    Shortcut {
        sequence: "Space"
        enabled: !root._typing
        onActivated: toolBar.bottomToolBar.togglePlayback()
    }
    Shortcut { sequence: "Ctrl++"; enabled: !root._typing; onActivated: tabView.zoomIn() }
    Shortcut { sequence: "Ctrl+="; enabled: !root._typing; onActivated: tabView.zoomIn() }
    Shortcut { sequence: "Ctrl+-"; enabled: !root._typing; onActivated: tabView.zoomOut() }
    Shortcut { sequence: "Ctrl+0"; enabled: !root._typing; onActivated: root._onView("zoomToFit") }
    Shortcut { sequence: "Ctrl+C"; enabled: !root._typing; onActivated: root._onView("copyCells") }
    Shortcut { sequence: "Ctrl+V"; enabled: !root._typing; onActivated: root._onView("pasteCells") }
    Shortcut { sequence: "Delete"; enabled: root._viewKeys; onActivated: root._onView("clearCells") }
    Shortcut { sequence: "Home"; enabled: root._viewKeys; onActivated: root._onView("seekHome") }
    Shortcut { sequence: "End"; enabled: root._viewKeys; onActivated: root._onView("seekEnd") }
    Shortcut {
        sequence: "Left"
        enabled: root._viewKeys
        onActivated: {
            if (root._shownView)
                root._shownView.stepCell(-1);
        }
    }
    Shortcut {
        sequence: "Right"
        enabled: root._viewKeys
        onActivated: {
            if (root._shownView)
                root._shownView.stepCell(1);
        }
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
        onUndo: ProjectModel.undo()
        onRedo: ProjectModel.redo()
        onAddComment: tabView.addComment()
        onPlay: tabView.play()
        onPause: PlaybackMgr.pause()
        onStop: PlaybackMgr.stop()
        onDeployProject: root.deployProject()
        onGettingStarted: gettingStarted.show()
        onTechnicalSupport: technicalSupport.show()
        onKelvoraWeb: aboutBox.show()
        onAbout: aboutBox.show()
    }

    Binding {
        target: toolBar.bottomToolBar
        property: "playTime"
        value: root._shownView && root._shownView.hasClock ? root._shownView.playTime : -1
    }

    EditShortcuts {
        objectName: "EditShortcuts"
        onUndo: ProjectModel.undo()
        onRedo: ProjectModel.redo()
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
        function onLoadCut(reason) { root.showError(qsTr("Opened in Part"), reason); }
        function onEditRefused(reason) { notice.show(reason); }
        function onDeployFailed(reason) { root.showError(qsTr("Deployment Failed"), reason); }
        function onDeployResultChanged(result) {
            if (result === ProjectModel.DEPLOY_CANCELLED)
                notice.show(ProjectModel.deployMessage);
            else if (result === ProjectModel.DEPLOY_SUCCEEDED && root._deployAsked)
                notice.show(qsTr("Deployed to the controller"));
            if (result !== ProjectModel.DEPLOY_NONE)
                root._deployAsked = false;
        }
        function onSoundUnavailable(reason) { notice.show(reason); }
        function onDeletedByUser(what) {
            notice.show(qsTr("%1 deleted. Undo (Ctrl+Z) brings it back.").arg(what));
        }
        function onProjectSaved(filename) {
            notice.show(qsTr("Saved %1").arg(filename));
        }
    }

    Connections {
        target: PlaybackMgr
        function onPreviewStopped(reason) { notice.show(reason); }
    }

    LazyDialog {
        id: newProjectQuestion
        objectName: "NewProjectQuestion"
        source: "Dialogs/NewProjectQuestion.qml"
        onAccepted: ProjectModel.resetProject()
    }

    LazyDialog {
        id: limitWarningQuestion
        objectName: "LimitWarningQuestion"
        source: "Dialogs/LimitWarningQuestion.qml"
        onAccepted: {
            root._deployAsked = true;
            ProjectModel.deployProject();
        }
    }

    LazyDialog {
        id: openProjectQuestion
        objectName: "OpenProjectQuestion"
        source: "Dialogs/OpenProjectQuestion.qml"
        onAccepted: openDialog.open()
    }

    LazyDialog {
        id: overwriteCutQuestion
        objectName: "OverwriteCutQuestion"
        source: "Dialogs/OverwriteCutQuestion.qml"
        onAccepted: {
            ProjectModel.saveProject();
            root._exitOnceSaved();
        }
        onRejected: root._exitAfterSave = false
    }

    LazyDialog {
        id: recoveryQuestion
        objectName: "RecoveryQuestion"
        source: "Dialogs/RecoveryQuestion.qml"
    }

    Connections {
        target: ProjectModel.recovery
        function onPendingChanged() {
            if (ProjectModel.recovery.hasPending)
                recoveryQuestion.open();
        }
        function onRecoveryFailed(reason) { root.showError(qsTr("Recovery Failed"), reason); }
        function onWriteFailed(reason) {
            // The reason begins with "Cannot write the recovery copy:".
            notice.show(reason);
        }
    }

    LazyDialog {
        id: errorBox
        objectName: "ErrorBox"
        source: "Dialogs/ErrorBox.qml"
    }

    LazyDialog {
        id: saveDialog
        objectName: "SaveDialog"
        source: "Dialogs/ProjectFileDialog.qml"
        onLoaded: {
            item.title = qsTr("Save project as...");
            item.selectExisting = false;
        }
        onAccepted: root.saveFileAs(item.fileUrl)
        onRejected: root._exitAfterSave = false
    }

    LazyDialog {
        id: openDialog
        objectName: "OpenDialog"
        source: "Dialogs/ProjectFileDialog.qml"
        onLoaded: {
            item.title = qsTr("Open project");
            item.selectExisting = true;
        }
        onAccepted: root.openFile(item.fileUrl)
    }

    LazyWindow {
        id: aboutBox
        objectName: "AboutBoxLoader"
        window: Component { AboutBox {} }
    }

    LazyWindow {
        id: gettingStarted
        objectName: "GettingStartedLoader"
        window: Component { GettingStartedWindow {} }
    }

    LazyWindow {
        id: technicalSupport
        objectName: "TechnicalSupportLoader"
        window: Component { TechnicalSupportWindow {} }
    }
}

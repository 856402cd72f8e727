import QtQuick 2.1
import "ToolBarRules.js" as Rules

// The tool bar across the top of the main view: the menus and the button bar. Its signals are
// the user's project-level commands; exitProgram goes to the shell.
Rectangle {
    id: root

    property alias topToolBar: topToolBar
    property alias bottomToolBar: bottomToolBar

    signal newProject()
    signal openProject()
    signal saveProject()
    signal saveProjectAs()
    signal exitProgram()
    signal undo()
    signal redo()
    signal deployProject()
    signal play()
    signal pause()
    signal stop()
    signal addComment()
    signal gettingStarted()
    signal technicalSupport()
    signal kelvoraWeb()
    signal about()
    signal fileMenuClicked(int index)
    signal editMenuClicked(int index)
    signal helpMenuClicked(int index)

    function _emit(name) {
        if (name !== "")
            root[name]();
    }

    objectName: "ToolBar"
    height: 92
    color: "transparent"

    onFileMenuClicked: root._emit(Rules.fileMenuSignal(index))
    onEditMenuClicked: root._emit(Rules.editMenuSignal(index))
    onHelpMenuClicked: root._emit(Rules.helpMenuSignal(index))

    Image {
        anchors.fill: parent
        fillMode: Image.TileHorizontally
        source: "qrc:/img/top-menu.png"
    }

    Image {
        anchors.horizontalCenter: parent.horizontalCenter
        y: 6
        source: "qrc:/img/kelvora-logo.png"
    }

    // Below the menu bar, so that the open menus lie over the buttons.
    BottomToolBar {
        id: bottomToolBar
        objectName: "BottomToolBar"
        anchors.top: topToolBar.bottom
        width: parent.width
        onNewProject: root.newProject()
        onOpenProject: root.openProject()
        onSaveProject: root.saveProject()
        onAddComment: root.addComment()
        onPlay: root.play()
        onPause: root.pause()
        onStop: root.stop()
        onDeployProject: root.deployProject()
    }

    TopToolBar {
        id: topToolBar
        objectName: "TopToolBar"
        width: parent.width
        z: 1
        onFileMenuClicked: root.fileMenuClicked(index)
        onEditMenuClicked: root.editMenuClicked(index)
        onHelpMenuClicked: root.helpMenuClicked(index)
    }
}

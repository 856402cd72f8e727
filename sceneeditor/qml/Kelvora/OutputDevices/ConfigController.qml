import QtQuick 2.7
import QtQuick.Controls 1.2
import QtQuick.Window 2.2
import Controller 1.0
import Project 1.0
import "../Components"
import "PanelRules.js" as Rules

// The content of the "Select Controller" window: the controllers the plug-ins report, to
// choose the one the project is made for.
Rectangle {
    id: root

    readonly property alias table: table
    property int _pendingRow: -1
    property bool _completed: false

    // Asks the window holding this content to close.
    signal close()

    function refresh() {
        ControllerList.refreshControllers();
    }

    // Makes the controller of that row the selected one and closes.
    function choose(row) {
        if (row >= 0 && row < ControllerList.Controllers.length
                && row !== ControllerList.SelectedIndex) {
            ControllerList.SelectedIndex = row;
            // Another controller holds none of this project yet, and the file names it.
            if (ControllerList.SelectedIndex === row)
                ControllerList.onSelectedChanged(ControllerList.Selected);
        }
        closeTimer.restart();
    }

    function cancel() {
        closeTimer.restart();
    }

    function _selectedRow() {
        var row = -1;
        table.selection.forEach(function(r) { row = r; });
        return row;
    }

    // Shows that row alone selected (none for -1). The view learns of new rows a moment after
    // the list changes; a row it does not have yet is selected once it has.
    function _selectRow(row) {
        root._pendingRow = -1;
        table.selection.clear();
        if (row < 0)
            return;
        if (row >= table.rowCount) {
            root._pendingRow = row;
            return;
        }
        table.currentRow = row;
        table.selection.clear();
        table.selection.select(row);
    }

    // A refresh announces the new selection before the new list, while the view still holds
    // the destroyed controllers: the view is touched only once the list has been replaced.
    function _followSelectedIndex() {
        var index = ControllerList.SelectedIndex;
        if (index !== -1 && !table.selection.contains(index))
            root._selectRow(Rules.rowForIndex(index, ControllerList.Controllers.length));
    }

    function _controllerAt(row) {
        var controllers = ControllerList.Controllers;
        return row >= 0 && row < controllers.length ? controllers[row] : null;
    }

    function _isOwnButton(item) {
        return item === refreshButton || item === selectButton || item === cancelButton;
    }

    function _takeFocusOnOpen() {
        if (root && root._completed && root.Window.active
                && !root._isOwnButton(root.Window.activeFocusItem))
            table.forceActiveFocus();
    }

    // The table holds the keyboard unless one of the dialog's buttons was given it.
    function _reclaimFocus() {
        if (!root || !root._completed || !root.Window.active || table.activeFocus
                || root._isOwnButton(root.Window.activeFocusItem))
            return;
        table.forceActiveFocus();
    }

    objectName: "ConfigController"
    width: 500
    height: 500
    color: "#e5e5e5"
    Component.onCompleted: root._completed = true

    // The window is attached while the content is still being made: focus waits until it is.
    Window.onActiveChanged: {
        if (root)
            Qt.callLater(root._takeFocusOnOpen);
    }

    Timer {
        id: closeTimer
        interval: 10
        onTriggered: root.close()
    }

    Connections {
        target: ControllerList
        function onSelectedIndexChanged(selectedIndex) {
            if (selectedIndex !== -1)
                Qt.callLater(root._followSelectedIndex);
        }
    }

    GroupBox {
        id: devicesBox
        objectName: "DevicesGroupBox"
        anchors.fill: parent
        anchors.topMargin: 5
        anchors.leftMargin: 5
        anchors.rightMargin: 5
        anchors.bottomMargin: 70
        description: qsTr("Devices")

        TableView {
            id: table
            objectName: "ControllerTable"
            anchors.top: parent.top
            anchors.topMargin: 20
            anchors.left: parent.left
            anchors.leftMargin: 10
            anchors.right: refreshButton.left
            anchors.rightMargin: 10
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 10
            headerVisible: true
            selectionMode: SelectionMode.SingleSelection
            model: ControllerList.Controllers
            focus: true
            KeyNavigation.tab: selectButton
            KeyNavigation.backtab: cancelButton

            onModelChanged: {
                root._selectRow(Rules.rowForIndex(ControllerList.SelectedIndex,
                                                  ControllerList.Controllers.length));
            }
            onRowCountChanged: {
                if (root._pendingRow >= 0 && root._pendingRow < table.rowCount)
                    root._selectRow(root._pendingRow);
            }
            onActiveFocusChanged: {
                if (!table.activeFocus)
                    Qt.callLater(root._reclaimFocus);
            }
            onDoubleClicked: root.choose(row)
            // Return on a row (and the platform's activation click) chooses it as well.
            onActivated: root.choose(row)
            Component.onCompleted: {
                if (ControllerList.SelectedIndex >= 0)
                    root._selectRow(ControllerList.SelectedIndex);
            }

            TableViewColumn {
                title: qsTr("Controller")
                // A text role: the desktop style measures cells with its own text delegate.
                role: "Name"
                // The names get what the status leaves.
                width: Math.max(table.viewport.width - 80, 100)
                delegate: Text {
                    property int row: styleData.row
                    property var _controller: root._controllerAt(styleData.row)

                    objectName: "ControllerCell"
                    verticalAlignment: Text.AlignVCenter
                    leftPadding: 4
                    elide: Text.ElideRight
                    color: styleData.textColor
                    text: _controller ? _controller.pluginName + " " + _controller.Name : ""
                }
            }
            TableViewColumn {
                title: qsTr("Status")
                role: "Name"
                width: 80
                delegate: Text {
                    property int row: styleData.row
                    property var _controller: root._controllerAt(styleData.row)

                    objectName: "StatusCell"
                    verticalAlignment: Text.AlignVCenter
                    leftPadding: 4
                    color: styleData.textColor
                    text: _controller ? (_controller.online ? qsTr("Online") : qsTr("Offline")) : ""
                }
            }
        }

        KelvoraButton {
            id: refreshButton
            objectName: "RefreshButton"
            anchors.top: parent.top
            anchors.topMargin: 20
            anchors.right: parent.right
            anchors.rightMargin: 10
            width: 120
            label: qsTr("Refresh")
            icon: "qrc:/img/icons/refresh.png"
            // The list must stay as it is while a deployment writes to a controller of it.
            enabled: ProjectModel.state === ProjectModel.READY
            KeyNavigation.tab: cancelButton
            KeyNavigation.backtab: cancelButton
            Keys.onReturnPressed: root.refresh()
            Keys.onEnterPressed: root.refresh()
            onButtonClicked: root.refresh()
        }
    }

    HorizontalLine {
        anchors.top: devicesBox.bottom
        anchors.topMargin: 10
        x: 100
        width: root.width - 100 - 2
    }

    Row {
        anchors.right: parent.right
        anchors.rightMargin: 15
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 15
        spacing: 10

        KelvoraButton {
            id: selectButton
            objectName: "SelectButton"
            width: 110
            label: qsTr("Select")
            KeyNavigation.tab: cancelButton
            KeyNavigation.backtab: cancelButton
            Keys.onReturnPressed: root.choose(root._selectedRow())
            Keys.onEnterPressed: root.choose(root._selectedRow())
            onButtonClicked: root.choose(root._selectedRow())
        }

        KelvoraButton {
            id: cancelButton
            objectName: "CancelButton"
            width: 110
            label: qsTr("Cancel")
            KeyNavigation.tab: refreshButton
            KeyNavigation.backtab: selectButton
            Keys.onReturnPressed: root.cancel()
            Keys.onEnterPressed: root.cancel()
            onButtonClicked: root.cancel()
        }
    }
}

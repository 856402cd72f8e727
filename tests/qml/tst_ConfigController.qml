import QtQuick 2.2
import QtTest 1.1
import QtQuick.Window 2.2
import Project 1.0
import Controller 1.0
import "qrc:/qml/qml/Kelvora/OutputDevices"
import "qrc:/qml/qml/Kelvora/OutputDevices/PanelRules.js" as Rules
import "TestHelpers.js" as Helpers

// The controller selection over the test plug-in's controllers, on its own and in the
// controller box's "Select Controller" window.
Item {
    id: top
    width: 600
    height: 600

    readonly property string threeControllers: "Alpha|1|0||R;Beta|0|0||S;Gamma|1|0||D"

    Component {
        id: dialogComponent
        ConfigController {}
    }

    Component {
        id: spyComponent
        SignalSpy {}
    }

    // The controller list outlives every test: one spy, cleared before each.
    SignalSpy {
        id: listSpy
        target: ControllerList
        signalName: "controllersChanged"
    }

    Component {
        id: contentComponent
        ConfigController {}
    }

    TestCase {
        id: testCase
        name: "ConfigController"
        when: windowShown

        function dialog() {
            var d = createTemporaryObject(dialogComponent, top);
            verify(d !== null);
            return d;
        }

        function spy(target, signalName) {
            return createTemporaryObject(spyComponent, top, { target: target, signalName: signalName });
        }

        function cells(root, name) {
            var found = Helpers.findAll(root, function(item) {
                return item.objectName === name && item.visible && item.row >= 0
                        && item.text !== "";
            });
            found.sort(function(a, b) { return a.row - b.row; });
            return found;
        }

        function cellTexts(root, name) {
            return cells(root, name).map(function(cell) { return cell.text; });
        }

        function waitForSelection(d, rows) {
            tryVerify(function() { return JSON.stringify(selectedRows(d)) === JSON.stringify(rows); },
                      1000, "selected rows " + JSON.stringify(selectedRows(d)));
        }

        function selectedRows(d) {
            var rows = [];
            d.table.selection.forEach(function(row) { rows.push(row); });
            return rows;
        }

        function init() {
            // The controller box's window may have taken the activation in an earlier test.
            top.Window.window.requestActivate();
            tryVerify(function() { return top.Window.active; });
            TestSupport.setControllers("");
            ProjectModel.resetProject();
        }

        function cleanup() {
            TestSupport.restoreControllers();
            ProjectModel.resetProject();
        }

        function test_listsTheControllers() {
            TestSupport.setControllers(top.threeControllers);
            var d = dialog();
            compare(d.width, 500);
            compare(d.height, 500);
            tryCompare(d.table, "rowCount", 3);
            var plugin = ControllerList.Controllers[0].pluginName;
            tryVerify(function() { return cells(d, "ControllerCell").length === 3; });
            compare(cellTexts(d, "ControllerCell"),
                    [plugin + " Alpha", plugin + " Beta", plugin + " Gamma"]);
            compare(cellTexts(d, "StatusCell"), ["Online", "Offline", "Online"]);
            compare(d.table.getColumn(0).title, "Controller");
            compare(d.table.getColumn(1).title, "Status");
        }

        function test_opensOnTheSelectedController() {
            TestSupport.setControllers(top.threeControllers);
            ControllerList.SelectedIndex = 2;
            var d = dialog();
            waitForSelection(d, [2]);
        }

        function test_selectionFollowsTheList() {
            TestSupport.setControllers(top.threeControllers);
            var d = dialog();
            waitForSelection(d, [0]);
            ControllerList.SelectedIndex = 1;
            waitForSelection(d, [1]);
            // A refresh that leaves fewer controllers moves the selection to the last one.
            ControllerList.SelectedIndex = 2;
            waitForSelection(d, [2]);
            TestSupport.setControllers("Alpha|1|0||R;Beta|0|0||S");
            compare(ControllerList.SelectedIndex, 1);
            tryCompare(d.table, "rowCount", 2);
            waitForSelection(d, [1]);
            TestSupport.setControllers("");
            waitForSelection(d, []);
        }

        function test_doubleClickChoosesAndCloses() {
            TestSupport.setControllers(top.threeControllers);
            var d = dialog();
            var closed = spy(d, "close");
            tryVerify(function() { return cells(d, "ControllerCell").length === 3; });
            mouseDoubleClickSequence(cells(d, "StatusCell")[2]);
            compare(ControllerList.SelectedIndex, 2);
            compare(closed.count, 0);
            closed.wait(500);
            compare(closed.count, 1);
        }

        function test_selectButtonChoosesTheSelectedRow() {
            TestSupport.setControllers(top.threeControllers);
            var d = dialog();
            var closed = spy(d, "close");
            tryVerify(function() { return cells(d, "ControllerCell").length === 3; });
            mouseClick(cells(d, "ControllerCell")[1]);
            compare(selectedRows(d), [1]);
            compare(ControllerList.SelectedIndex, 0);
            mouseClick(findChild(d, "SelectButton"));
            compare(ControllerList.SelectedIndex, 1);
            closed.wait(500);
        }

        // Another controller holds none of the project: it must be deployable even when
        // nothing was edited since the last deployment.
        function test_choosingAnotherControllerMarksTheProjectForDeployment_data() {
            return [
                { tag: "another controller", row: 1, dirty: true },
                { tag: "the same controller", row: 0, dirty: false },
            ];
        }

        function test_choosingAnotherControllerMarksTheProjectForDeployment(data) {
            TestSupport.setControllers(top.threeControllers);
            var d = dialog();
            tryVerify(function() { return cells(d, "ControllerCell").length === 3; });
            TestSupport.markDeployed();
            mouseDoubleClickSequence(cells(d, "ControllerCell")[data.row]);
            compare(ControllerList.SelectedIndex, data.row);
            compare(ProjectModel.deployDirty, data.dirty);
            compare(ProjectModel.audioDirty, data.dirty);
        }

        function test_cancelKeepsTheController() {
            TestSupport.setControllers(top.threeControllers);
            var d = dialog();
            var closed = spy(d, "close");
            tryVerify(function() { return cells(d, "ControllerCell").length === 3; });
            mouseClick(cells(d, "ControllerCell")[2]);
            mouseClick(findChild(d, "CancelButton"));
            closed.wait(500);
            compare(ControllerList.SelectedIndex, 0);
        }

        function test_returnOnAButton_data() {
            return [
                { tag: "select", button: "SelectButton", closes: true, selected: 1 },
                { tag: "cancel", button: "CancelButton", closes: true, selected: 0 },
                { tag: "refresh", button: "RefreshButton", closes: false, selected: 0 }
            ];
        }

        function test_returnOnAButton(data) {
            TestSupport.setControllers(top.threeControllers);
            var d = dialog();
            var closed = spy(d, "close");
            var refreshed = listSpy;
            refreshed.clear();
            tryVerify(function() { return cells(d, "ControllerCell").length === 3; });
            mouseClick(cells(d, "ControllerCell")[1]);
            findChild(d, data.button).forceActiveFocus();
            keyClick(Qt.Key_Return);
            compare(ControllerList.SelectedIndex, data.selected);
            compare(refreshed.count, data.closes ? 0 : 1);
            wait(50);
            compare(closed.count, data.closes ? 1 : 0);
        }

        function test_refreshRediscovers() {
            TestSupport.setControllers(top.threeControllers);
            ControllerList.SelectedIndex = 1;
            var d = dialog();
            var before = ControllerList.Controllers[1];
            var refreshed = listSpy;
            refreshed.clear();
            mouseClick(findChild(d, "RefreshButton"));
            compare(refreshed.count, 1);
            verify(ControllerList.Controllers[1] !== before);
            compare(ControllerList.SelectedIndex, 1);
            waitForSelection(d, [1]);
        }

        function test_hostedInTheControllerBox() {
            TestSupport.setControllers(top.threeControllers);
            var component = Qt.createComponent("qrc:/qml/qml/Kelvora/MyController.qml");
            compare(component.status, Component.Ready, component.errorString());
            var box = createTemporaryObject(component, top, { selectionContent: contentComponent });
            var label = findChild(box, "ControllerLabel");
            compare(label.text, "Alpha");
            box.openSelection();
            var window = findChild(box, "ControllerSelectionWindow");
            tryCompare(window, "visible", true);
            var content = Helpers.findFirst(window.contentItem, function(item) {
                return item.objectName === "ConfigController";
            });
            verify(content !== null);
            // The table has the keyboard as the window opens.
            tryVerify(function() { return content.table.activeFocus; });
            tryVerify(function() { return cells(content, "ControllerCell").length === 3; });
            mouseDoubleClickSequence(cells(content, "ControllerCell")[2]);
            tryCompare(window, "visible", false);
            compare(ControllerList.SelectedIndex, 2);
            compare(label.text, "Gamma");
        }

        function test_refreshWaitsForTheDeployment() {
            TestSupport.setControllers("Alpha|1|0||R");
            var d = dialog();
            var refresh = findChild(d, "RefreshButton");
            verify(refresh.enabled);
            ProjectModel.deployProject(false, false);
            verify(!refresh.enabled);
            tryCompare(ProjectModel, "state", 0);
            verify(refresh.enabled);
        }

        function test_keyboardOrder_data() {
            return [
                { tag: "tab from refresh", from: "RefreshButton", key: Qt.Key_Tab, to: "CancelButton" },
                { tag: "tab from select", from: "SelectButton", key: Qt.Key_Tab, to: "CancelButton" },
                { tag: "tab from cancel", from: "CancelButton", key: Qt.Key_Tab, to: "RefreshButton" },
                { tag: "backtab from refresh", from: "RefreshButton", key: Qt.Key_Backtab, to: "CancelButton" },
                { tag: "backtab from select", from: "SelectButton", key: Qt.Key_Backtab, to: "CancelButton" },
                { tag: "backtab from cancel", from: "CancelButton", key: Qt.Key_Backtab, to: "SelectButton" },
                { tag: "tab from the table", from: "ControllerTable", key: Qt.Key_Tab, to: "SelectButton" }
            ];
        }

        function test_keyboardOrder(data) {
            TestSupport.setControllers(top.threeControllers);
            var d = dialog();
            findChild(d, data.from).forceActiveFocus();
            verify(findChild(d, data.from).activeFocus);
            keyClick(data.key);
            verify(findChild(d, data.to).activeFocus, data.to + " has no focus");
        }

        function test_tableHoldsTheFocus() {
            TestSupport.setControllers(top.threeControllers);
            var d = dialog();
            var table = findChild(d, "ControllerTable");
            table.forceActiveFocus();
            verify(table.activeFocus);
            // A click on the frame takes the focus; the table takes it back.
            mouseClick(findChild(d, "DevicesGroupBox"), 400, 300);
            tryVerify(function() { return table.activeFocus; });
            // A button keeps the focus it was given.
            mouseClick(findChild(d, "CancelButton"));
            wait(20);
            verify(findChild(d, "CancelButton").activeFocus);
        }

        function test_keysMoveAndReturnChooses() {
            TestSupport.setControllers(top.threeControllers);
            var d = dialog();
            var closed = spy(d, "close");
            findChild(d, "ControllerTable").forceActiveFocus();
            keyClick(Qt.Key_Down);
            compare(selectedRows(d), [1]);
            keyClick(Qt.Key_Return);
            compare(ControllerList.SelectedIndex, 1);
            closed.wait(500);
        }

        function test_rowForIndex_data() {
            return [
                { tag: "none", index: -1, rows: 3, row: -1 },
                { tag: "first", index: 0, rows: 3, row: 0 },
                { tag: "last", index: 2, rows: 3, row: 2 },
                { tag: "beyond", index: 3, rows: 3, row: -1 },
                { tag: "empty list", index: 0, rows: 0, row: -1 }
            ];
        }

        function test_rowForIndex(data) {
            compare(Rules.rowForIndex(data.index, data.rows), data.row);
        }
    }
}

import QtQuick 2.1
import QtTest 1.0
import Controller 1.0
import "qrc:/qml/qml/Kelvora"

// The controller box with the test plug-in's real controllers.
Item {
    id: host
    width: 500
    height: 200

    Component {
        id: boxComponent
        MyController { x: 3; y: 10 }
    }

    TestCase {
        name: "MyController"
        when: windowShown

        property var box: null

        function init() {
            TestSupport.setControllers("");
            box = createTemporaryObject(boxComponent, host);
            verify(box !== null);
        }

        function cleanup() {
            if (box)
                box.selectionWindow.close();
            TestSupport.setControllers("");
        }

        function item(name) {
            var found = findChild(box, name);
            verify(found !== null, "no item " + name);
            return found;
        }

        function test_look() {
            compare(String(box.source), "qrc:/img/controler.png");
            compare(box.width, 379);
            compare(box.height, 50);
            var label = item("ControllerLabel");
            compare(label.x, 60);
            compare(String(label.color), "#40aed3");
            compare(label.font.pointSize, 14);
            fuzzyCompare(label.y + label.height / 2, box.height / 2, 0.5);
            var select = item("SelectControllerButton");
            compare(select.text, "Select");
            compare(select.x + select.width, box.width - 20);
        }

        function test_label_data() {
            return [
                { tag: "none", controllers: "", text: "<No Controller Selected>" },
                { tag: "online", controllers: TestSupport.halvorn("Halvorn 7", true),
                  text: "Halvorn 7" },
                { tag: "offline", controllers: TestSupport.halvorn("Halvorn 7", false),
                  text: "Halvorn 7 <Offline>" }
            ];
        }
        function test_label(data) {
            TestSupport.setControllers(data.controllers);
            tryCompare(item("ControllerLabel"), "text", data.text, 1000);
        }

        // The online flag announces no change; the box reads it again by itself.
        function test_labelFollowsAControllerGoingOffline() {
            var controller = { Name: "Halvorn 8", online: true, audioSize: 100 };
            box.controllerStatus.pollInterval = 20;
            box.controller = controller;
            var label = item("ControllerLabel");
            compare(label.text, "Halvorn 8");
            controller.online = false;
            tryCompare(label, "text", "Halvorn 8 <Offline>", 1000);
            box.controller = null;
            compare(label.text, "<No Controller Selected>");
        }

        function test_selectButtonOpensTheWindow() {
            var window = box.selectionWindow;
            verify(!window.visible);
            mouseClick(item("SelectControllerButton"));
            verify(window.visible);
            compare(window.title, "Select Controller");
            compare(window.width, 500);
            compare(window.height, 500);
            compare(window.modality, Qt.ApplicationModal);
        }

        function test_doubleClickOpensTheWindow_data() {
            return [{ tag: "left", button: Qt.LeftButton }, { tag: "right", button: Qt.RightButton }];
        }
        function test_doubleClickOpensTheWindow(data) {
            var window = box.selectionWindow;
            mouseDoubleClickSequence(box, 30, 25, data.button);
            verify(window.visible);
        }

        function test_singleClickDoesNotOpenButTakesTheFocus() {
            verify(!box.activeFocus);
            mouseClick(box, 30, 25);
            verify(!box.selectionWindow.visible);
            verify(box.activeFocus);
        }

        function test_contentCloseClosesTheWindow() {
            mouseClick(item("SelectControllerButton"));
            var window = box.selectionWindow;
            verify(window.visible);
            var content = findChild(box, "ConfigController");
            verify(content !== null);
            content.close();
            verify(!window.visible);
            mouseClick(item("SelectControllerButton"));
            verify(window.visible, "the window opens again");
        }
    }
}

import QtQuick 2.1
import QtTest 1.0
import "qrc:/qml/qml/Kelvora/Components"
import "TestHelpers.js" as Helpers

Item {
    id: top
    width: 300
    height: 200

    Component {
        id: buttonComponent
        KelvoraButton {
            x: 20
            y: 20
            label: "Refresh"
        }
    }

    Component {
        id: spyComponent
        SignalSpy {}
    }

    TestCase {
        name: "KelvoraButton"
        when: windowShown

        function create(properties) {
            var button = createTemporaryObject(buttonComponent, top, properties);
            verify(button !== null);
            return button;
        }

        function caption(button) {
            return Helpers.findFirst(button, function(item) { return item.text === "Refresh"; });
        }

        function focusFrame(button) {
            return Helpers.findFirst(button, function(item) {
                return item.border !== undefined && item.radius === 3;
            });
        }

        function init() {
            mouseMove(top, 290, 190);
        }

        function test_defaults() {
            var button = create({});
            compare(button.width, 130);
            compare(button.height, 28);
            compare(button.radius, 6);
            compare(button.border.color, "#857371");
            compare(caption(button).color, "#000000");
            compare(caption(button).font.pointSize, 10);
        }

        function test_clickEmitsAndTakesFocus_data() {
            return [
                { tag: "focus frame", focusDisabled: false, frame: true },
                { tag: "no focus frame", focusDisabled: true, frame: false }
            ];
        }

        function test_clickEmitsAndTakesFocus(data) {
            var button = create({ focusDisabled: data.focusDisabled });
            var spy = createTemporaryObject(spyComponent, top, { target: button, signalName: "buttonClicked" });
            verify(!focusFrame(button).visible);
            mouseClick(button);
            compare(spy.count, 1);
            verify(button.activeFocus);
            compare(focusFrame(button).visible, data.frame);
        }

        function test_pressAndRelease() {
            var button = create({});
            mousePress(button);
            compare(caption(button).color, "#59c8e3");
            mouseRelease(button);
            compare(caption(button).color, "#000000");
        }

        function test_hoverStates() {
            var button = create({});
            compare(button.state, "exited");
            mouseMove(button, 10, 10);
            compare(button.state, "entered");
            mouseMove(top, 290, 190);
            compare(button.state, "exited");
        }

        function test_disabled() {
            var button = create({ enabled: false });
            var spy = createTemporaryObject(spyComponent, top, { target: button, signalName: "buttonClicked" });
            compare(caption(button).color, "#808080");
            mouseClick(button);
            compare(spy.count, 0);
        }

        function test_iconShiftsTheLabel() {
            var plain = create({});
            var withIcon = create({ y: 80, icon: "qrc:/img/icons/refresh.png" });
            var icon = Helpers.findFirst(withIcon, function(item) { return item.status === Image.Ready; });
            compare(icon.x, 10);
            compare(caption(withIcon).x - caption(plain).x, icon.width);
        }
    }
}

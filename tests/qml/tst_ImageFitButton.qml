import QtQuick 2.1
import QtTest 1.0
import "qrc:/qml/qml/Kelvora/Components"

Item {
    id: top
    width: 300
    height: 200

    Component {
        id: buttonComponent
        ImageFitButton {
            x: 50
            y: 50
            normalState: "qrc:/img/buttons/open-normal.png"
            hoveredState: "qrc:/img/buttons/open-hover.png"
            pressedState: "qrc:/img/buttons/open-click.png"
            clickedState: "qrc:/img/devices/expander-collapsed.png"
            disabledState: "qrc:/img/buttons/player-play-disabled.png"
        }
    }

    Component {
        id: spyComponent
        SignalSpy {}
    }

    TestCase {
        name: "ImageFitButton"
        when: windowShown

        function create(properties) {
            var button = createTemporaryObject(buttonComponent, top, properties);
            verify(button !== null);
            return button;
        }

        function clicks(button) {
            return createTemporaryObject(spyComponent, top, { target: button, signalName: "buttonClicked" });
        }

        function image(button) {
            var path = String(button.source);
            return path.substring(path.lastIndexOf("/") + 1);
        }

        function init() {
            mouseMove(top, 1, 1);
        }

        function test_sizedToItsImage() {
            var button = create({});
            compare(button.width, 30);
            compare(button.height, 30);
            compare(button.delayTime, 50);
            compare(button.holdDelayTime, 150);
        }

        function test_imagesFollowTheMouse() {
            var button = create({});
            compare(image(button), "open-normal.png");
            mouseMove(button, 10, 10);
            compare(image(button), "open-hover.png");
            mousePress(button, 10, 10);
            compare(image(button), "open-click.png");
            mouseRelease(button, 10, 10);
            compare(image(button), "open-hover.png");
            mouseMove(top, 1, 1);
            compare(image(button), "open-normal.png");
        }

        function test_releaseOutsideShowsNormal() {
            var button = create({});
            mousePress(button, 10, 10);
            mouseMove(top, 1, 1);
            mouseRelease(top, 1, 1);
            compare(image(button), "open-normal.png");
        }

        function test_checkedAndEnabledStates() {
            var button = create({});
            button.checked = true;
            compare(image(button), "expander-collapsed.png");
            button.checked = false;
            compare(image(button), "open-normal.png");
            button.enabled = false;
            compare(image(button), "player-play-disabled.png");
            button.enabled = true;
            compare(image(button), "open-normal.png");
        }

        function test_missingStateImageFallsBackToNormal() {
            var button = create({ hoveredState: "" });
            mouseMove(button, 10, 10);
            compare(image(button), "open-normal.png");
        }

        function test_clickTakesFocusAndEmits() {
            var button = create({});
            var spy = clicks(button);
            mouseClick(button, 10, 10);
            compare(spy.count, 1);
            verify(button.activeFocus);
            verify(!button.checked);
        }

        function test_toggleFlipsChecked() {
            var button = create({ toggle: true });
            var spy = clicks(button);
            mouseClick(button, 10, 10);
            compare(spy.count, 1);
            verify(button.checked);
            compare(image(button), "expander-collapsed.png");
            mouseMove(top, 1, 1);
            compare(image(button), "expander-collapsed.png");
            mouseClick(button, 10, 10);
            verify(!button.checked);
        }

        function test_externalClick_data() {
            return [
                { tag: "push button", toggle: false, checked: false },
                { tag: "toggle button", toggle: true, checked: true }
            ];
        }

        function test_externalClick(data) {
            var button = create({ toggle: data.toggle });
            var spy = clicks(button);
            button.externalButtonClicked();
            compare(spy.count, 1);
            compare(button.checked, data.checked);
            compare(button.activeFocus, data.toggle);
        }

        function test_autoRepeatAfterTheHoldDelay() {
            var button = create({ holdDelayTime: 60, delayTime: 10 });
            var spy = clicks(button);
            mousePress(button, 10, 10);
            wait(30);
            compare(spy.count, 0);
            tryVerify(function() { return spy.count >= 3; }, 2000);
            mouseRelease(button, 10, 10);
            var afterRelease = spy.count;
            wait(60);
            compare(spy.count, afterRelease);
        }

        function test_releaseBeforeTheHoldDelayDoesNotRepeat() {
            var button = create({ holdDelayTime: 40, delayTime: 10 });
            var spy = clicks(button);
            mousePress(button, 10, 10);
            mouseRelease(button, 10, 10);
            compare(spy.count, 1);
            wait(100);
            compare(spy.count, 1);
        }

        function test_toggleDoesNotRepeat() {
            var button = create({ toggle: true, holdDelayTime: 20, delayTime: 10 });
            var spy = clicks(button);
            mousePress(button, 10, 10);
            wait(80);
            compare(spy.count, 0);
            mouseRelease(button, 10, 10);
            compare(spy.count, 1);
        }

        function test_invisibleButtonIgnoresTheMouse() {
            var button = create({});
            var spy = clicks(button);
            button.visible = false;
            mouseClick(button, 10, 10);
            compare(spy.count, 0);
        }

        function test_mouseAreaCanDrag() {
            var button = create({});
            button.mouse.drag.target = button;
            button.mouse.drag.axis = Drag.XAxis;
            button.mouse.drag.threshold = 1;
            var startX = button.x;
            mouseDrag(button, 10, 10, 40, 0);
            verify(button.x > startX + 30);
        }
    }
}

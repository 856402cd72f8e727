import QtQuick 2.1
import QtTest 1.0
import Controller 1.0
import Project 1.0
import "qrc:/qml/qml/Kelvora/Dialogs"
import "DialogFixture.js" as Fixture

// The output properties dialog of a real servo output on a real timeline.
Item {
    id: top
    width: 200
    height: 100

    Component {
        id: dialogComponent
        DevicePropertiesBase {
            onDeleteDevice: model.parent.removeOutput(model)
        }
    }

    TestCase {
        name: "DevicePropertiesServo"
        when: windowShown

        property var timeline: null

        function init() {
            timeline = Fixture.freshTimeline(ProjectModel);
        }

        function cleanup() {
            Fixture.reset(ProjectModel, TestSupport);
        }

        // A servo as a loaded project has it: not new, with its own settings.
        function addServo(settings) {
            timeline.addOutput(Fixture.SERVO_1);
            var outputs = timeline.outputs;
            var servo = outputs[outputs.length - 1];
            for (var key in settings)
                servo[key] = settings[key];
            return servo;
        }

        function openDialog(output) {
            var dialog = createTemporaryObject(dialogComponent, top, { model: output });
            verify(dialog !== null);
            dialog.open();
            tryCompare(dialog, "active", true);
            return dialog;
        }

        function part(dialog, name) {
            var item = findChild(dialog.contentItem, name);
            verify(item !== null, name);
            return item;
        }

        function focusItemOf(dialog, name) {
            var item = part(dialog, name);
            return item.textInput !== undefined ? item.textInput : item;
        }

        function typeInto(dialog, name, text) {
            mouseClick(part(dialog, name));
            keyClick(Qt.Key_A, Qt.ControlModifier);
            for (var i = 0; i < text.length; ++i)
                keyClick(text[i]);
        }

        function servoSignals(servo) {
            return Fixture.recordSignals(servo, ["invertedChanged", "minChanged", "maxChanged",
                                                 "servoRangeChanged", "nameChanged",
                                                 "isNewChanged"]);
        }

        function test_existingServoShowsItsSettings_data() {
            return [
                { tag: "0 to 90", range: 1, min: 10, max: 60, inverted: true, text: "0 to 90",
                  minimum: 0, maximum: 90 },
                { tag: "-90 to 90", range: 0, min: -45, max: 30, inverted: false, text: "-90 to 90",
                  minimum: -90, maximum: 90 }
            ];
        }

        function test_existingServoShowsItsSettings(data) {
            var servo = addServo({ isNew: false, range: data.range, min: data.min, max: data.max,
                                   inverted: data.inverted });
            var dialog = openDialog(servo);
            compare(part(dialog, "servoRangeBox").currentIndex, data.range);
            compare(part(dialog, "servoRangeBox").currentText, data.text);
            var slider = part(dialog, "servoRangeSlider");
            compare(slider.minimum, data.minimum);
            compare(slider.maximum, data.maximum);
            compare(slider.minValue, data.min);
            compare(slider.maxValue, data.max);
            compare(part(dialog, "servoMinField").input, String(data.min));
            compare(part(dialog, "servoMaxField").input, String(data.max));
            compare(part(dialog, "servoInvertBox").checked, data.inverted);
        }

        function test_newServoShowsTheBandOfItsRange() {
            // A new servo allows -180 to 180, which the first range choice narrows.
            var dialog = openDialog(addServo({}));
            compare(part(dialog, "servoMinField").input, "-90");
            compare(part(dialog, "servoMaxField").input, "90");
        }

        function test_maxUnderMinPullsMinDown_data() {
            return [
                { tag: "Tab after typing", key: Qt.Key_Tab },
                { tag: "Return after typing", key: Qt.Key_Return }
            ];
        }

        function test_maxUnderMinPullsMinDown(data) {
            var servo = addServo({ isNew: false, min: 30, max: 60 });
            var dialog = openDialog(servo);
            typeInto(dialog, "servoMaxField", "20");
            keyClick(data.key);
            compare(part(dialog, "servoMinField").input, "15");
            compare(part(dialog, "servoMaxField").input, "20");
            compare(part(dialog, "servoRangeSlider").minValue, 15);
            compare(part(dialog, "servoRangeSlider").maxValue, 20);
        }

        function test_typingAMaxAboveMinKeepsMin() {
            // On the way to 60 the field reads 6, which must not push the minimum of 30 away.
            var dialog = openDialog(addServo({ isNew: false, min: 30, max: 80 }));
            typeInto(dialog, "servoMaxField", "60");
            compare(part(dialog, "servoRangeSlider").maxValue, 60);
            compare(part(dialog, "servoRangeSlider").minValue, 30);
            compare(part(dialog, "servoMinField").input, "30");
        }

        function test_fieldTextRule_data() {
            return [
                { tag: "a lone minus in min", field: "servoMinField", typed: "-", shown: "0",
                  value: "minValue", expected: 0 },
                { tag: "letters in max", field: "servoMaxField", typed: "x", shown: "0",
                  value: "maxValue", expected: 0 },
                { tag: "a number in min", field: "servoMinField", typed: "-40", shown: "-40",
                  value: "minValue", expected: -40 },
                { tag: "a negative max typed as it reads", field: "servoMaxField", typed: "-45",
                  shown: "-45", value: "maxValue", expected: -45, minBelow: true },
                { tag: "above the bound", field: "servoMaxField", typed: "120", shown: "90",
                  value: "maxValue", expected: 90 }
            ];
        }

        function test_fieldTextRule(data) {
            var dialog = openDialog(addServo({ isNew: false, min: data.minBelow ? -80 : -60,
                                               max: 60 }));
            typeInto(dialog, data.field, data.typed);
            // The sign stays while the number is being typed.
            if (data.typed.length > 1)
                compare(part(dialog, data.field).input, data.typed);
            keyClick(Qt.Key_Tab);
            compare(part(dialog, data.field).input, data.shown);
            compare(part(dialog, "servoRangeSlider")[data.value], data.expected);
        }

        function test_rangeChoicePullsTheBandIn() {
            var servo = addServo({ isNew: false, min: -60, max: 60 });
            var dialog = openDialog(servo);
            part(dialog, "servoRangeBox").forceActiveFocus();
            keyClick(Qt.Key_Down);
            compare(part(dialog, "servoRangeBox").currentIndex, 1);
            compare(part(dialog, "servoRangeSlider").minimum, 0);
            compare(part(dialog, "servoMinField").input, "0");
            compare(part(dialog, "servoMaxField").input, "60");
            mouseClick(part(dialog, "okButton"));
            compare(servo.range, 1);
            compare(servo.min, 0);
            compare(servo.max, 60);
        }

        function test_okWritesInOrder() {
            var servo = addServo({});
            var dialog = openDialog(servo);
            typeInto(dialog, "deviceNameField", "Jaw");
            typeInto(dialog, "servoMinField", "20");
            typeInto(dialog, "servoMaxField", "45");
            mouseClick(part(dialog, "servoInvertBox"));
            var order = servoSignals(servo);
            mouseClick(part(dialog, "okButton"));
            compare(order, ["invertedChanged", "minChanged", "maxChanged", "servoRangeChanged",
                            "nameChanged", "isNewChanged"]);
            compare(servo.inverted, true);
            compare(servo.min, 20);
            compare(servo.max, 45);
            compare(servo.range, 0);
            compare(servo.name, "Jaw");
            compare(servo.isNew, false);
            compare(dialog.visible, false);
            compare(timeline.outputs.length, 1);
        }

        function test_returnInABandFieldAppliesAndStaysOpen_data() {
            return [
                { tag: "min field", field: "servoMinField", typed: "10", min: 10, max: 60 },
                { tag: "max field", field: "servoMaxField", typed: "40", min: -60, max: 40 }
            ];
        }

        function test_returnInABandFieldAppliesAndStaysOpen(data) {
            var servo = addServo({ isNew: false, min: -60, max: 60 });
            var dialog = openDialog(servo);
            typeInto(dialog, "deviceNameField", "Neck");
            typeInto(dialog, data.field, data.typed);
            var order = servoSignals(servo);
            keyClick(Qt.Key_Return);
            compare(order, ["invertedChanged", "minChanged", "maxChanged", "servoRangeChanged"]);
            compare(servo.min, data.min);
            compare(servo.max, data.max);
            compare(servo.name, "Servo 1");
            compare(dialog.visible, true);
        }

        function test_leavingWritesNothing_data() {
            return [
                { tag: "Cancel", how: "cancel" },
                { tag: "the window's close button", how: "close" }
            ];
        }

        function test_leavingWritesNothing(data) {
            var servo = addServo({ isNew: false, min: -60, max: 60 });
            var dialog = openDialog(servo);
            var order = servoSignals(servo);
            typeInto(dialog, "deviceNameField", "Arm");
            typeInto(dialog, "servoMinField", "5");
            typeInto(dialog, "servoMaxField", "50");
            mouseClick(part(dialog, "servoInvertBox"));
            part(dialog, "servoRangeBox").forceActiveFocus();
            keyClick(Qt.Key_Down);
            if (data.how === "cancel")
                mouseClick(part(dialog, "cancelButton"));
            else
                dialog.close();
            compare(dialog.visible, false);
            compare(order, []);
            compare([servo.name, servo.min, servo.max, servo.inverted, servo.range, servo.isNew],
                    ["Servo 1", -60, 60, false, 0, false]);
            dialog.open();
            compare(part(dialog, "servoMinField").input, "-60");
            compare(part(dialog, "servoMaxField").input, "60");
            compare(part(dialog, "servoInvertBox").checked, false);
            compare(part(dialog, "servoRangeBox").currentIndex, 0);
        }

        function test_limitsAreOptionalFields_data() {
            return [
                { tag: "none shown empty, typed ones stored", speed: 0, accel: 0, typedSpeed: "120",
                  typedAccel: "900", shownSpeed: "", shownAccel: "", stored: [120, 900] },
                { tag: "emptied is none", speed: 60, accel: 400, typedSpeed: "", typedAccel: "x",
                  shownSpeed: "60", shownAccel: "400", stored: [0, 0] }
            ];
        }

        function test_limitsAreOptionalFields(data) {
            var servo = addServo({ isNew: false, speedLimit: data.speed, accelLimit: data.accel });
            var dialog = openDialog(servo);
            compare(part(dialog, "servoSpeedField").input, data.shownSpeed);
            compare(part(dialog, "servoAccelField").input, data.shownAccel);
            part(dialog, "servoSpeedField").input = data.typedSpeed;
            part(dialog, "servoAccelField").input = data.typedAccel;
            mouseClick(part(dialog, "okButton"));
            compare([servo.speedLimit, servo.accelLimit], data.stored);
        }

        function test_keyboardOrder_data() {
            return [
                { tag: "name, Tab", from: "deviceNameField", key: Qt.Key_Tab, to: "servoMinField" },
                { tag: "min, Tab", from: "servoMinField", key: Qt.Key_Tab, to: "servoMaxField" },
                { tag: "max, Tab", from: "servoMaxField", key: Qt.Key_Tab, to: "servoInvertBox" },
                { tag: "reverse, Tab", from: "servoInvertBox", key: Qt.Key_Tab, to: "servoRangeBox" },
                { tag: "range, Tab", from: "servoRangeBox", key: Qt.Key_Tab, to: "servoSpeedField" },
                { tag: "speed, Tab", from: "servoSpeedField", key: Qt.Key_Tab, to: "servoAccelField" },
                { tag: "accel, Tab", from: "servoAccelField", key: Qt.Key_Tab, to: "okButton" },
                { tag: "accel, Shift+Tab", from: "servoAccelField", key: Qt.Key_Backtab,
                  to: "servoSpeedField" },
                { tag: "speed, Shift+Tab", from: "servoSpeedField", key: Qt.Key_Backtab,
                  to: "servoRangeBox" },
                { tag: "range, Shift+Tab", from: "servoRangeBox", key: Qt.Key_Backtab,
                  to: "servoInvertBox" },
                { tag: "reverse, Shift+Tab", from: "servoInvertBox", key: Qt.Key_Backtab,
                  to: "servoMaxField" },
                { tag: "max, Shift+Tab", from: "servoMaxField", key: Qt.Key_Backtab,
                  to: "servoMinField" },
                { tag: "min, Shift+Tab", from: "servoMinField", key: Qt.Key_Backtab,
                  to: "deviceNameField" }
            ];
        }

        function test_keyboardOrder(data) {
            var dialog = openDialog(addServo({ isNew: false }));
            var from = focusItemOf(dialog, data.from);
            from.forceActiveFocus();
            verify(from.activeFocus);
            keyClick(data.key, data.key === Qt.Key_Backtab ? Qt.ShiftModifier : Qt.NoModifier);
            verify(focusItemOf(dialog, data.to).activeFocus, "focus on " + data.to);
        }
    }
}

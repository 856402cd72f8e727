import QtQuick 2.1
import QtTest 1.0
import Controller 1.0
import Project 1.0
import "qrc:/qml/qml/Kelvora/Dialogs"
import "DialogFixture.js" as Fixture

// The output properties dialog's frame, on the generic content of relays, digital outputs and
// wireless triggers, with outputs added to a real timeline from the test controller.
Item {
    id: top
    width: 200
    height: 100

    Component {
        id: dialogComponent
        DevicePropertiesBase {
            property int deletes: 0
            // As a track does: the output goes from its timeline.
            onDeleteDevice: {
                deletes += 1;
                model.parent.removeOutput(model);
            }
        }
    }

    TestCase {
        name: "DeviceProperties"
        when: windowShown

        property var timeline: null

        function init() {
            timeline = Fixture.freshTimeline(ProjectModel);
        }

        function cleanup() {
            Fixture.reset(ProjectModel, TestSupport);
        }

        function addOutput(connector) {
            timeline.addOutput(connector);
            var outputs = timeline.outputs;
            return outputs[outputs.length - 1];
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

        function typeName(dialog, text) {
            mouseClick(part(dialog, "deviceNameField"));
            keyClick(Qt.Key_A, Qt.ControlModifier);
            for (var i = 0; i < text.length; ++i)
                keyClick(text[i]);
        }

        function test_newRelayHasNoCancel() {
            var dialog = openDialog(addOutput(Fixture.RELAY_1));
            compare(dialog.title, "Configure Output");
            verify(part(dialog, "okButton").visible);
            verify(part(dialog, "deleteButton").visible);
            compare(part(dialog, "cancelButton").visible, false);
            compare(part(dialog, "cancelButton").width, 0);
            compare(part(dialog, "deviceNameField").input, "Relay 1");
            verify(part(dialog, "deviceNameField").textInput.activeFocus);
        }

        function test_newOutputLeavesWithoutOk_data() {
            return [
                { tag: "the window's close button", how: "close" },
                { tag: "Delete clicked", how: "delete" },
                { tag: "Return on Delete", how: "deleteKey" },
                { tag: "Escape", how: "escape" }
            ];
        }

        function test_newOutputLeavesWithoutOk(data) {
            var dialog = openDialog(addOutput(Fixture.RELAY_1));
            compare(timeline.outputs.length, 1);
            if (data.how === "close") {
                dialog.close();
            } else if (data.how === "delete") {
                mouseClick(part(dialog, "deleteButton"));
            } else if (data.how === "escape") {
                keyClick(Qt.Key_Escape);
            } else {
                part(dialog, "deleteButton").forceActiveFocus();
                keyClick(Qt.Key_Return);
            }
            compare(dialog.visible, false);
            compare(timeline.outputs.length, 0);
            compare(dialog.deletes, 1);
        }

        function test_okKeepsTheTypedName_data() {
            return [
                { tag: "OK clicked", how: "click" },
                { tag: "Return in the name field", how: "return" },
                { tag: "Enter in the name field", how: "enter" },
                { tag: "Return on OK", how: "okKey" }
            ];
        }

        function test_okKeepsTheTypedName(data) {
            var relay = addOutput(Fixture.RELAY_1);
            var dialog = openDialog(relay);
            var order = Fixture.recordSignals(relay, ["nameChanged", "isNewChanged"]);
            typeName(dialog, "Fog machine");
            order.length = 0;
            if (data.how === "click") {
                mouseClick(part(dialog, "okButton"));
            } else if (data.how === "okKey") {
                part(dialog, "okButton").forceActiveFocus();
                keyClick(Qt.Key_Return);
            } else {
                keyClick(data.how === "return" ? Qt.Key_Return : Qt.Key_Enter);
            }
            compare(dialog.visible, false);
            compare(timeline.outputs.length, 1);
            compare(relay.name, "Fog machine");
            compare(relay.isNew, false);
            compare(order, ["nameChanged", "isNewChanged"]);
            compare(dialog.deletes, 0);
        }

        function test_existingOutputLeavesWithoutWriting_data() {
            return [
                { tag: "Cancel clicked", how: "cancel" },
                { tag: "Return on Cancel", how: "cancelKey" },
                { tag: "Escape", how: "escape" },
                { tag: "the window's close button", how: "close" }
            ];
        }

        function test_existingOutputLeavesWithoutWriting(data) {
            var relay = addOutput(Fixture.RELAY_1);
            relay.isNew = false;
            var dialog = openDialog(relay);
            verify(part(dialog, "cancelButton").visible);
            compare(part(dialog, "cancelButton").width, 110);
            var order = Fixture.recordSignals(relay, ["nameChanged", "isNewChanged", "outputChanged"]);
            typeName(dialog, "Smoke");
            if (data.how === "cancel") {
                mouseClick(part(dialog, "cancelButton"));
            } else if (data.how === "cancelKey") {
                part(dialog, "cancelButton").forceActiveFocus();
                keyClick(Qt.Key_Return);
            } else if (data.how === "escape") {
                keyClick(Qt.Key_Escape);
            } else {
                dialog.close();
            }
            compare(dialog.visible, false);
            compare(order, []);
            compare(relay.name, "Relay 1");
            compare(relay.isNew, false);
            compare(timeline.outputs.length, 1);
            compare(dialog.deletes, 0);
            // Shown again, also without open(), it shows what is stored, not what was typed.
            dialog.visible = true;
            compare(part(dialog, "deviceNameField").input, "Relay 1");
            compare(dialog.deletes, 0);
        }

        function test_deleteRemovesAnExistingOutput() {
            var relay = addOutput(Fixture.RELAY_1);
            relay.isNew = false;
            var dialog = openDialog(relay);
            mouseClick(part(dialog, "deleteButton"));
            compare(dialog.visible, false);
            compare(dialog.deletes, 1);
            compare(timeline.outputs.length, 0);
        }

        function test_kindNameAndIcon_data() {
            return [
                { tag: "relay", connector: Fixture.RELAY_1, name: "Relay", icon: "device-relay.png" },
                { tag: "digital", connector: Fixture.DIGITAL_1, name: "Digital",
                  icon: "device-solidstate.png" },
                { tag: "wireless", connector: Fixture.WIRELESS_1, name: "Wireless",
                  icon: "device-rftrigger.png" },
                { tag: "servo", connector: Fixture.SERVO_1, name: "RC Servo ", icon: "device-rcservo.png" },
                { tag: "audio", connector: Fixture.AUDIO_1, name: "Audio", icon: "device-audio.png" }
            ];
        }

        function test_kindNameAndIcon(data) {
            var dialog = openDialog(addOutput(data.connector));
            compare(part(dialog, "deviceTypeName").text, data.name);
            compare(String(part(dialog, "deviceIcon").source), "qrc:/img/devices/" + data.icon);
            compare(part(dialog, "deviceIcon").status, Image.Ready);
        }

        function test_keyboardOrder_data() {
            return [
                { tag: "new: OK, Tab", isNew: true, from: "okButton", key: Qt.Key_Tab, to: "deleteButton" },
                { tag: "new: Delete, Tab", isNew: true, from: "deleteButton", key: Qt.Key_Tab, to: "okButton" },
                { tag: "new: OK, Shift+Tab", isNew: true, from: "okButton", key: Qt.Key_Backtab,
                  to: "deleteButton" },
                { tag: "new: Delete, Shift+Tab", isNew: true, from: "deleteButton", key: Qt.Key_Backtab,
                  to: "okButton" },
                { tag: "new: name, Tab", isNew: true, from: "deviceNameField", key: Qt.Key_Tab,
                  to: "okButton" },
                { tag: "new: name, Shift+Tab", isNew: true, from: "deviceNameField",
                  key: Qt.Key_Backtab, to: "deleteButton" },
                { tag: "existing: OK, Tab", isNew: false, from: "okButton", key: Qt.Key_Tab,
                  to: "cancelButton" },
                { tag: "existing: Cancel, Tab", isNew: false, from: "cancelButton", key: Qt.Key_Tab,
                  to: "deleteButton" },
                { tag: "existing: Delete, Tab", isNew: false, from: "deleteButton", key: Qt.Key_Tab,
                  to: "okButton" },
                { tag: "existing: OK, Shift+Tab", isNew: false, from: "okButton", key: Qt.Key_Backtab,
                  to: "deleteButton" },
                { tag: "existing: Delete, Shift+Tab", isNew: false, from: "deleteButton",
                  key: Qt.Key_Backtab, to: "cancelButton" },
                { tag: "existing: Cancel, Shift+Tab", isNew: false, from: "cancelButton",
                  key: Qt.Key_Backtab, to: "okButton" },
                { tag: "existing: name, Shift+Tab", isNew: false, from: "deviceNameField",
                  key: Qt.Key_Backtab, to: "cancelButton" }
            ];
        }

        function test_keyboardOrder(data) {
            var relay = addOutput(Fixture.RELAY_1);
            relay.isNew = data.isNew;
            var dialog = openDialog(relay);
            var from = focusItemOf(dialog, data.from);
            from.forceActiveFocus();
            verify(from.activeFocus);
            keyClick(data.key, data.key === Qt.Key_Backtab ? Qt.ShiftModifier : Qt.NoModifier);
            verify(focusItemOf(dialog, data.to).activeFocus, "focus on " + data.to + " not " + (dialog.activeFocusItem ? dialog.activeFocusItem.objectName + "/" + dialog.activeFocusItem : "none"));
            compare(dialog.visible, true);
        }
    }
}

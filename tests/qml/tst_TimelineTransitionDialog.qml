import QtQuick 2.1
import QtTest 1.0
import Controller 1.0
import Project 1.0
import QtQuick.Window 2.2
import "qrc:/qml/qml/Kelvora/Dialogs"
import "DialogFixture.js" as Fixture

// The transition form on the first of three real timelines; the test controller has two
// trigger inputs.
Item {
    id: top
    width: 520
    height: 280

    Component {
        id: formComponent
        TimelineTransitionDialog {}
    }

    // As the scene row hosts it: one window, shown and hidden again for every opening.
    Component {
        id: windowComponent
        Window {
            property alias form: hosted
            width: 500
            height: 260
            TimelineTransitionDialog {
                id: hosted
                onOk: parent.Window.window.close()
                onCancel: parent.Window.window.close()
            }
        }
    }

    TestCase {
        name: "TimelineTransitionDialog"
        when: windowShown

        property var timeline: null

        function init() {
            timeline = Fixture.freshTimeline(ProjectModel, 3);
        }

        function cleanup() {
            Fixture.reset(ProjectModel, TestSupport);
        }

        function openForm() {
            var form = createTemporaryObject(formComponent, top, { model: timeline });
            verify(form !== null);
            return form;
        }

        function part(form, name) {
            var item = findChild(form, name);
            verify(item !== null, name);
            return item;
        }

        function transitionSignals() {
            return Fixture.recordSignals(timeline.transition, ["typeChanged", "triggerIndexChanged",
                                                               "triggerDelayChanged",
                                                               "destIndicesChanged"]);
        }

        function stored() {
            var t = timeline.transition;
            return [t.type, t.triggerIndex, t.triggerDelay, t.destinationIndices];
        }

        function chooseDestination(form, index) {
            var box = part(form, "destinationBox");
            box.forceActiveFocus();
            while (box.currentIndex < index)
                keyClick(Qt.Key_Down);
            while (box.currentIndex > index)
                keyClick(Qt.Key_Up);
            compare(box.currentIndex, index);
        }

        // Scrolls the random list to the timeline's box, with the wheel, and clicks it.
        function tick(form, index) {
            var list = part(form, "randomTargetList");
            var box = part(form, "randomTarget" + index);
            for (var i = 0; i < 10; ++i) {
                var at = box.mapToItem(list, 0, 0).y;
                if (at >= 0 && at + box.height <= list.viewport.height)
                    break;
                mouseWheel(list, 20, 20, 0, at < 0 ? 120 : -120);
            }
            mouseClick(box);
        }

        function test_headerAndLists() {
            var form = openForm();
            compare(form.width, 500);
            compare(form.height, 260);
            compare(part(form, "transitionTimelineName").text, "Timeline 1");
            compare(part(form, "destinationBox").model,
                    ["Timeline 1", "Timeline 2", "Timeline 3", "Random Timeline"]);
            compare(part(form, "triggerBox").count, 2);
            compare(part(form, "triggerBox").currentText, "Trigger 1");
            verify(part(form, "transitionOkButton").activeFocus);
            verify(part(form, "playToEndButton").checked);
        }

        function test_oneDestinationIsShownAndKept_data() {
            return [
                { tag: "itself", destinations: [0], text: "Timeline 1" },
                { tag: "the third", destinations: [2], text: "Timeline 3" }
            ];
        }

        function test_oneDestinationIsShownAndKept(data) {
            timeline.transition.destinationIndices = data.destinations;
            var form = openForm();
            compare(part(form, "destinationBox").currentIndex, data.destinations[0]);
            compare(part(form, "destinationBox").currentText, data.text);
            compare(part(form, "randomTargetList").visible, false);
            var order = transitionSignals();
            mouseClick(part(form, "transitionOkButton"));
            compare(order, ["typeChanged", "triggerIndexChanged", "triggerDelayChanged",
                            "destIndicesChanged"]);
            compare(stored(), [TimelineTransition.RUNTOEND, 0, 0, data.destinations]);
        }

        function test_randomChoiceNeedsATickedTimeline() {
            var form = openForm();
            var okSpy = Fixture.recordSignals(form, ["ok"]);
            chooseDestination(form, 3);
            compare(part(form, "destinationBox").currentText, "Random Timeline");
            verify(part(form, "randomTargetList").visible);
            compare(part(form, "transitionOkButton").enabled, false);
            mouseClick(part(form, "transitionOkButton"));
            compare(okSpy, []);
            compare(timeline.transition.destinationIndices, [0]);
            tick(form, 0);
            tick(form, 2);
            compare(part(form, "transitionOkButton").enabled, true);
            mouseClick(part(form, "transitionOkButton"));
            compare(okSpy, ["ok"]);
            compare(timeline.transition.destinationIndices, [0, 2]);
            // Unticking the last one disables OK again.
            tick(form, 0);
            tick(form, 2);
            compare(part(form, "transitionOkButton").enabled, false);
        }

        function test_severalDestinationsShowTheRandomChoice() {
            timeline.transition.destinationIndices = [1, 2];
            var form = openForm();
            compare(part(form, "destinationBox").currentIndex, 3);
            compare([part(form, "randomTarget0").checked, part(form, "randomTarget1").checked,
                     part(form, "randomTarget2").checked], [false, true, true]);
            mouseClick(part(form, "transitionOkButton"));
            compare(timeline.transition.destinationIndices, [1, 2]);
        }

        // The whole trigger row, its last caption included, lies inside the frame.
        function test_theDelayCaptionStaysInsideItsFrame() {
            var form = openForm();
            var box = part(form, "transitionBox");
            var caption = part(form, "delayCaption");
            var right = caption.mapToItem(box, caption.width, 0).x;
            verify(right <= box.width - 8, "the caption ends at " + right + " of " + box.width);
        }

        function test_triggerPartsFollowTheLoopButton() {
            var form = openForm();
            var parts = ["triggerBox", "delayBox", "delayCaption"];
            parts.forEach(function(name) { compare(part(form, name).enabled, false, name); });
            mouseClick(part(form, "loopUntilTriggerButton"));
            verify(!part(form, "playToEndButton").checked);
            parts.forEach(function(name) { compare(part(form, name).enabled, true, name); });
            mouseClick(part(form, "playToEndButton"));
            verify(!part(form, "loopUntilTriggerButton").checked);
            parts.forEach(function(name) { compare(part(form, name).enabled, false, name); });
        }

        function test_okStoresTheTrigger() {
            var form = openForm();
            mouseClick(part(form, "loopUntilTriggerButton"));
            part(form, "triggerBox").forceActiveFocus();
            keyClick(Qt.Key_Down);
            compare(part(form, "triggerBox").currentText, "Trigger 2");
            part(form, "delayBox").forceActiveFocus();
            for (var i = 0; i < 6; ++i)
                keyClick(Qt.Key_Up);
            compare(part(form, "delayBox").value, 300);
            chooseDestination(form, 1);
            mouseClick(part(form, "transitionOkButton"));
            compare(stored(), [TimelineTransition.ONTRIGGER, 1, 300, [1]]);
        }

        function test_storedTransitionIsShown() {
            var t = timeline.transition;
            t.type = TimelineTransition.ONTRIGGER;
            t.triggerIndex = 1;
            t.triggerDelay = 1250;
            var form = openForm();
            verify(part(form, "loopUntilTriggerButton").checked);
            compare(part(form, "triggerBox").currentText, "Trigger 2");
            compare(part(form, "delayBox").value, 1250);
            // The form follows the model while it is open.
            t.triggerDelay = 50;
            t.type = TimelineTransition.RUNTOEND;
            compare(part(form, "delayBox").value, 50);
            verify(part(form, "playToEndButton").checked);
        }

        function test_delayBounds() {
            var box = part(openForm(), "delayBox");
            compare([box.minimumValue, box.maximumValue, box.stepSize], [0, 131000, 50]);
        }

        function test_withoutControllerTheTriggerIsKept() {
            timeline.transition.triggerIndex = 1;
            ControllerList.SelectedIndex = -1;
            var form = openForm();
            compare(part(form, "triggerBox").count, 0);
            mouseClick(part(form, "loopUntilTriggerButton"));
            mouseClick(part(form, "transitionOkButton"));
            compare(stored(), [TimelineTransition.ONTRIGGER, 1, 0, [0]]);
        }

        function test_cancelWritesNothing() {
            var form = openForm();
            var order = transitionSignals();
            var cancelSpy = Fixture.recordSignals(form, ["cancel"]);
            mouseClick(part(form, "loopUntilTriggerButton"));
            part(form, "delayBox").forceActiveFocus();
            keyClick(Qt.Key_Up);
            chooseDestination(form, 2);
            mouseClick(part(form, "transitionCancelButton"));
            compare(cancelSpy, ["cancel"]);
            compare(order, []);
            compare(stored(), [TimelineTransition.RUNTOEND, 0, 0, [0]]);
            // What the next opening shows is the stored transition.
            verify(part(form, "playToEndButton").checked);
            compare(part(form, "delayBox").value, 0);
            compare(part(form, "destinationBox").currentIndex, 0);
        }

        function test_listsFollowTheProject() {
            var form = openForm();
            ProjectModel.timelines[1].name = "Storm";
            compare(part(form, "destinationBox").model,
                    ["Timeline 1", "Storm", "Timeline 3", "Random Timeline"]);
            ProjectModel.addTimeline();
            compare(part(form, "destinationBox").model.length, 5);
            chooseDestination(form, 4);
            compare(part(form, "randomTarget3").text, "Timeline 4");
            ProjectModel.removeTimeline(2);
            compare(part(form, "destinationBox").model,
                    ["Timeline 1", "Storm", "Timeline 4", "Random Timeline"]);
        }

        function test_keys_data() {
            return [
                { tag: "OK, Tab", from: "transitionOkButton", key: Qt.Key_Tab, to: "transitionCancelButton" },
                { tag: "Cancel, Tab", from: "transitionCancelButton", key: Qt.Key_Tab,
                  to: "transitionOkButton" },
                { tag: "OK, Shift+Tab", from: "transitionOkButton", key: Qt.Key_Backtab,
                  to: "transitionCancelButton" },
                { tag: "Cancel, Shift+Tab", from: "transitionCancelButton", key: Qt.Key_Backtab,
                  to: "transitionOkButton" }
            ];
        }

        function test_keys(data) {
            var form = openForm();
            part(form, data.from).forceActiveFocus();
            keyClick(data.key, data.key === Qt.Key_Backtab ? Qt.ShiftModifier : Qt.NoModifier);
            verify(part(form, data.to).activeFocus, "focus on " + data.to);
        }

        function test_typedDelaySnapsToTheControllersStep_data() {
            return [
                { tag: "1260", typed: "1260", shown: 1250 },
                { tag: "75", typed: "75", shown: 100 },
                { tag: "near the bound", typed: "130990", shown: 131000 }
            ];
        }

        function test_typedDelaySnapsToTheControllersStep(data) {
            var form = openForm();
            mouseClick(part(form, "loopUntilTriggerButton"));
            part(form, "delayBox").forceActiveFocus();
            keyClick(Qt.Key_A, Qt.ControlModifier);
            for (var i = 0; i < data.typed.length; ++i)
                keyClick(data.typed[i]);
            keyClick(Qt.Key_Return);
            compare(part(form, "delayBox").value, data.shown);
            mouseClick(part(form, "transitionOkButton"));
            compare(timeline.transition.triggerDelay, data.shown);
        }

        function test_hostingWindowShowsTheStoredTransitionEachTime() {
            var window = createTemporaryObject(windowComponent, top, {});
            window.form.model = timeline;
            window.show();
            tryCompare(window, "active", true);
            var form = window.form;
            tryCompare(part(form, "transitionOkButton"), "activeFocus", true);
            mouseClick(part(form, "loopUntilTriggerButton"));
            // The window's own close button: nothing stored, nothing kept for the next time.
            window.close();
            compare(timeline.transition.type, TimelineTransition.RUNTOEND);
            window.show();
            tryCompare(window, "active", true);
            verify(part(form, "playToEndButton").checked);
            tryCompare(part(form, "transitionOkButton"), "activeFocus", true);
            mouseClick(part(form, "loopUntilTriggerButton"));
            mouseClick(part(form, "transitionOkButton"));
            compare(window.visible, false);
            compare(timeline.transition.type, TimelineTransition.ONTRIGGER);
        }

        function test_returnActsAsClick_data() {
            return [
                { tag: "Escape", button: "transitionOkButton", key: Qt.Key_Escape, emitted: "cancel" },
                { tag: "Return on OK", button: "transitionOkButton", key: Qt.Key_Return, emitted: "ok" },
                { tag: "Enter on OK", button: "transitionOkButton", key: Qt.Key_Enter, emitted: "ok" },
                { tag: "Return on Cancel", button: "transitionCancelButton", key: Qt.Key_Return,
                  emitted: "cancel" }
            ];
        }

        function test_returnActsAsClick(data) {
            var form = openForm();
            var emitted = Fixture.recordSignals(form, ["ok", "cancel"]);
            mouseClick(part(form, "loopUntilTriggerButton"));
            part(form, data.button).forceActiveFocus();
            keyClick(data.key);
            compare(emitted, [data.emitted]);
            compare(timeline.transition.type, data.emitted === "ok" ? TimelineTransition.ONTRIGGER
                                                                    : TimelineTransition.RUNTOEND);
        }
    }
}

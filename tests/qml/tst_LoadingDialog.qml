import QtQuick 2.1
import QtTest 1.0
import "qrc:/qml/qml/Kelvora/Dialogs"

Item {
    id: host
    width: 500
    height: 300

    Component {
        id: dialogComponent
        LoadingDialog { visible: true }
    }

    Component {
        id: spyComponent
        SignalSpy {}
    }

    TestCase {
        name: "LoadingDialog"
        when: windowShown

        property var dialog: null

        function init() {
            dialog = createTemporaryObject(dialogComponent, host);
            verify(dialog !== null);
        }

        function item(name) {
            var found = findChild(dialog, name);
            verify(found !== null, "no item " + name);
            return found;
        }

        function bar() {
            return { first: dialog.firstStopPosition, second: dialog.secondStopPosition,
                     color: String(dialog.secondStopColor), percent: item("PercentText").text };
        }

        function test_defaults() {
            compare(dialog.width, 400);
            compare(dialog.height, 125);
            compare(dialog.value, 0);
            compare(dialog.maxValue, 100);
            compare(dialog.progressText, "Loading scene...");
            compare(item("ProgressText").text, "Loading scene...");
            compare(item("PercentText").text, "0%");
            fuzzyCompare(dialog.secondStopPosition, 0.001, 1e-6);
            var capsule = item("ProgressCapsule");
            compare(capsule.x, 8);
            compare(capsule.y, 38);
            compare(capsule.width, 384);
            compare(capsule.height, 40);
            compare(capsule.radius, 12);
            compare(item("ProgressBar").rotation, -90);
        }

        function test_hiddenUntilShown() {
            var hidden = createTemporaryObject(Qt.createComponent(
                    "qrc:/qml/qml/Kelvora/Dialogs/LoadingDialog.qml"), host);
            verify(!hidden.visible);
            hidden.setProgressVisible(true);
            verify(hidden.visible);
            hidden.setProgressVisible(false);
            verify(!hidden.visible);
        }

        function test_progress_data() {
            var clear = "#0064c8e7", solid = "#64c8e7";
            return [
                { tag: "0", max: 100, v: 0, first: 0, second: 0.001, color: clear, percent: "0%" },
                { tag: "20 of 100", max: 100, v: 20, first: 0, second: 0.201, color: clear,
                  percent: "20%" },
                { tag: "half", max: 100, v: 50, first: 0, second: 0.5, color: clear,
                  percent: "50%" },
                { tag: "80 of 100", max: 100, v: 80, first: 0.6, second: 1.1, color: clear,
                  percent: "80%" },
                { tag: "1 of 7", max: 7, v: 1, first: 0, second: 1 / 7 + 0.001, color: clear,
                  percent: "15%" },
                { tag: "full", max: 200, v: 200, first: 0, second: 1, color: solid,
                  percent: "100%" },
                { tag: "above the maximum", max: 100, v: 130, first: 0, second: 1, color: solid,
                  percent: "100%" }
            ];
        }
        function test_progress(data) {
            dialog.setProgressMax(data.max);
            compare(dialog.maxValue, data.max);
            dialog.setProgressValue(data.v);
            compare(dialog.value, data.v);
            var look = bar();
            fuzzyCompare(look.first, data.first, 1e-6);
            fuzzyCompare(look.second, data.second, 1e-6);
            compare(look.color, data.color);
            compare(look.percent, data.percent);
        }

        function test_minusOneKeepsTheDisplay_data() {
            return [{ tag: "after 30", before: 30 }, { tag: "after 75", before: 75 },
                    { tag: "after full", before: 100 }];
        }
        function test_minusOneKeepsTheDisplay(data) {
            dialog.setProgressValue(data.before);
            var before = bar();
            dialog.setProgressValue(-1);
            compare(dialog.value, -1);
            compare(bar(), before);
        }

        // A new deployment after a full bar starts from an empty one.
        function test_fullBarEmptiesAgain() {
            dialog.setProgressValue(100);
            compare(bar().color, "#64c8e7");
            dialog.setProgressValue(0);
            compare(bar().color, "#0064c8e7");
            compare(bar().percent, "0%");
            dialog.setProgressValue(70);
            compare(bar().color, "#0064c8e7");
        }

        function test_text() {
            dialog.setProgressText("Preparing Controller...");
            compare(dialog.progressText, "Preparing Controller...");
            compare(item("ProgressText").text, "Preparing Controller...");
            compare(item("ProgressText").wrapMode, Text.NoWrap);
        }

        function test_cancelButton() {
            var spy = createTemporaryObject(spyComponent, host,
                                            { target: dialog, signalName: "cancelDeploy" });
            var cancel = item("CancelDeployButton");
            compare(cancel.text, "Cancel");
            var capsule = item("ProgressCapsule");
            compare(cancel.y, capsule.y + capsule.height + 10);
            fuzzyCompare(cancel.x + cancel.width / 2, dialog.width / 2, 0.5);
            mouseClick(cancel);
            compare(spy.count, 1);
        }
    }
}

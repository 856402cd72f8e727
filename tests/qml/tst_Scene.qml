import QtQuick 2.1
import QtQuick.Window 2.1
import QtTest 1.0
import Project 1.0
import Controller 1.0
import "qrc:/qml/qml/Kelvora/Timeline/Scene"
import "qrc:/qml/qml/Kelvora/Timeline/Scene/SceneText.js" as SceneText
import "TestHelpers.js" as Helpers

Item {
    id: top
    width: 1200
    height: 400

    Component {
        id: sceneComponent
        Scene {
            width: 1200
            height: 400
        }
    }

    TestCase {
        name: "Scene"
        when: windowShown

        function init() {
            TestSupport.setControllers("");
            ProjectModel.resetProject();
        }

        function cleanup() {
            TestSupport.setControllers("");
            ProjectModel.resetProject();
        }

        function named(root, name) {
            return Helpers.findFirst(root, function(item) { return item.objectName === name; });
        }

        function create() {
            var scene = createTemporaryObject(sceneComponent, top, {});
            verify(scene !== null);
            waitForRendering(scene);
            return scene;
        }

        function labels(scene) {
            return named(scene, "LabelsColumn").children;
        }

        function rowText(scene, row, name) {
            return named(labels(scene)[row], name).text;
        }

        function test_whenText_data() {
            return [
                { tag: "run to end", type: 0, trigger: 0, names: ["Door"], text: "Run to end" },
                { tag: "trigger", type: 1, trigger: 0, names: ["Door", "Step"], text: "Loop until <Door>" },
                { tag: "second trigger", type: 1, trigger: 1, names: ["Door", "Step"],
                  text: "Loop until <Step>" },
                { tag: "no controller", type: 1, trigger: 0, names: [], text: "Loop until <Trigger 1>" },
                { tag: "index beyond the list", type: 1, trigger: 2, names: ["Door"],
                  text: "Loop until <Trigger 3>" },
                { tag: "no list at all", type: 1, trigger: 4, names: undefined,
                  text: "Loop until <Trigger 5>" }
            ];
        }

        function test_whenText(data) {
            compare(SceneText.whenText(data.type, data.trigger, data.names), data.text);
        }

        function test_goToText_data() {
            return [
                { tag: "none", dest: [], text: "-" },
                { tag: "one", dest: [1], text: "Hall" },
                { tag: "first", dest: [0], text: "Crypt" },
                { tag: "several", dest: [0, 1], text: "<Random>" },
                { tag: "no such timeline", dest: [5], text: "-" },
                { tag: "negative", dest: [-1], text: "-" }
            ];
        }

        function test_goToText(data) {
            compare(SceneText.goToText(data.dest, ["Crypt", "Hall"]), data.text);
        }

        function test_rowsFollowTimelines() {
            var scene = create();
            compare(scene.tracks.length, 1);
            compare(rowText(scene, 0, "SceneLabelName"), "Timeline 1");
            ProjectModel.addTimeline();
            ProjectModel.addTimeline();
            compare(scene.tracks.length, 3);
            var names = [];
            for (var i = 0; i < 3; ++i) {
                verify(scene.tracks[i].model === ProjectModel.timelines[i]);
                names.push(rowText(scene, i, "SceneLabelName"));
            }
            compare(names, ["Timeline 1", "Timeline 2", "Timeline 3"]);
            verify(String(named(labels(scene)[0], "SceneLabelIcon").source).indexOf("timeline-startup") >= 0);
            verify(String(named(labels(scene)[1], "SceneLabelIcon").source).indexOf("timeline-normal") >= 0);
            ProjectModel.removeTimeline(0);
            compare(scene.tracks.length, 2);
            compare(rowText(scene, 0, "SceneLabelName"), "Timeline 2");
            verify(String(named(labels(scene)[0], "SceneLabelIcon").source).indexOf("timeline-startup") >= 0);
            ProjectModel.timelines[0].name = "Crypt";
            compare(rowText(scene, 0, "SceneLabelName"), "Crypt");
        }

        function test_rowTexts_data() {
            return [
                { tag: "new timeline", text: "Run to end", goTo: "Timeline 1" },
                { tag: "to the second", dest: [1], goTo: "Timeline 2" },
                { tag: "random", dest: [0, 1], goTo: "<Random>" },
                { tag: "nowhere", dest: [], goTo: "-" },
                { tag: "trigger without controller", type: TimelineTransition.ONTRIGGER, trigger: 0,
                  text: "Loop until <Trigger 1>" },
                { tag: "trigger of the controller", type: TimelineTransition.ONTRIGGER, trigger: 0,
                  controller: true, text: "Loop until <%1>" },
                { tag: "trigger beyond the controller", type: TimelineTransition.ONTRIGGER, trigger: 3,
                  controller: true, text: "Loop until <Trigger 4>" }
            ];
        }

        function test_rowTexts(data) {
            if (data.controller)
                TestSupport.setControllers(TestSupport.halvorn("Halvorn", true));
            ProjectModel.addTimeline();
            var scene = create();
            var transition = ProjectModel.timelines[0].transition;
            if (data.dest !== undefined)
                transition.destinationIndices = data.dest;
            if (data.type !== undefined) {
                transition.triggerIndex = data.trigger;
                transition.type = data.type;
            }
            if (data.text !== undefined) {
                var text = data.text;
                if (text.indexOf("%1") >= 0)
                    text = text.replace("%1", ControllerList.Selected.Triggers[0].name);
                compare(rowText(scene, 0, "SceneWhenText"), text);
            }
            if (data.goTo !== undefined)
                compare(rowText(scene, 0, "SceneGoToText"), data.goTo);
        }

        function test_goToFollowsRenames() {
            ProjectModel.addTimeline();
            var scene = create();
            ProjectModel.timelines[0].transition.destinationIndices = [1];
            compare(rowText(scene, 0, "SceneGoToText"), "Timeline 2");
            ProjectModel.timelines[1].name = "Hall";
            compare(rowText(scene, 0, "SceneGoToText"), "Hall");
        }

        function test_rightRangeIsTheLongest() {
            ProjectModel.addTimeline();
            var scene = create();
            compare(scene.rightRange, 10000);
            ProjectModel.timelines[1].rightRange = 24000;
            compare(scene.rightRange, 24000);
            ProjectModel.timelines[1].rightRange = 4000;
            compare(scene.rightRange, 10000);
            ProjectModel.removeTimeline(0);
            compare(scene.rightRange, 4000);
            ProjectModel.clearTimelines();
            compare(scene.rightRange, 0);
        }

        function test_rulerHasNoHandle() {
            var scene = create();
            verify(!named(scene, "RangeHandle").visible);
            verify(!named(scene, "RulerClickArea").enabled);
            verify(scene.playHead.visible);
            verify(!scene.playHead.enabled);
            verify(scene.playHead.model === ProjectModel.playback);
            var area = named(scene, "RulerClickArea");
            mouseClick(area, 300, area.height - 4);
            compare(ProjectModel.timelines[0].rightRange, 10000);
        }

        function test_barFollowsTheTimeline() {
            var scene = create();
            var bar = named(scene, "SceneBar");
            compare(bar.width, 1000);
            ProjectModel.timelines[0].rightRange = 6000;
            compare(bar.width, 600);
            scene.scaleSlider.zoomIn();
            compare(bar.width, 600 * 1.4);
            verify(Qt.colorEqual(bar.children[0].color, "#0093DD"));
        }

        function test_configurationOpensTheWindow_data() {
            return [
                { tag: "button", byButton: true },
                { tag: "double click on the label", byButton: false }
            ];
        }

        function test_configurationOpensTheWindow(data) {
            var scene = create();
            var row = scene.tracks[0];
            compare(row.transitionWindow, null);
            if (data.byButton)
                mouseClick(named(labels(scene)[0], "SceneConfigButton"));
            else
                mouseDoubleClickSequence(labels(scene)[0], 100, 20);
            var window = row.transitionWindow;
            verify(window !== null);
            tryCompare(window, "visible", true);
            compare(window.title, "Configure Timeline Transition");
            verify(window.model === ProjectModel.timelines[0]);
            var form = window.form;
            compare(form.objectName, "TimelineTransitionDialog");
            verify(form.model === ProjectModel.timelines[0]);
            compare(window.height, form.height);
            form.cancel();
            tryCompare(window, "visible", false);
        }
    }
}

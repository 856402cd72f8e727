import QtQuick 2.5
import QtTest 1.1
import QtQuick.Window 2.2
import Project 1.0
import Controller 1.0

// The real main window from the resources with the real models and the test plug-in's
// controllers, driven through its buttons.
Item {
    id: root

    width: 1600
    height: 1000

    property var window: null

    TestCase {
        id: testCase
        name: "MainWindow"
        when: windowShown

        function item(name) {
            var found = findChild(root.window, name);
            verify(found !== null, "no item " + name);
            return found;
        }

        // A dialog of the window, made when first asked for.
        function dialog(name) {
            return item(name).get();
        }

        function click(name) {
            var button = item(name);
            verify(button.visible, name + " is hidden");
            mouseClick(button);
        }

        function tabTitles() {
            var tabs = item("TabView");
            var titles = [];
            for (var i = 0; i < tabs.count; ++i)
                titles.push(tabs.getTab(i).title);
            return titles;
        }

        function makeUnsaved() {
            ProjectModel.addTimeline();
            verify(ProjectModel.saveDirty);
        }

        function initTestCase() {
            TestSupport.setControllers("");
            ProjectModel.clearTimelines();
            var component = Qt.createComponent("qrc:/qml/qml/Kelvora/main.qml");
            compare(component.status, Component.Ready, component.errorString());
            root.window = component.createObject(root, { width: root.width, height: root.height });
            verify(root.window !== null);
        }

        function init() {
            TestSupport.setSendSceneResult(-1);
            TestSupport.setControllers("");
            ProjectModel.resetProject();
            wait(0);
            item("NewProjectQuestion").close();
            item("OpenProjectQuestion").close();
            item("ErrorBox").close();
            item("SaveDialog").close();
            item("OpenDialog").close();
            item("OverwriteCutQuestion").close();
        }

        function cleanupTestCase() {
            root.window.destroy();
            TestSupport.setControllers("");
            ProjectModel.resetProject();
        }

        function test_freshStartShowsTheSceneAndOneTimeline() {
            compare(tabTitles(), ["Scene", "Timeline 1"]);
            compare(item("TabView").currentIndex, 1);
            compare(item("ControllerLabel").text, "<No Controller Selected>");
            verify(!item("DeployButton").enabled);
            verify(!item("DimmingLayer").visible);
            verify(!item("LoadingDialog").visible);
            // The scene tab shows the test panel, a timeline the output devices.
            verify(item("OutputDevicesPanel").visible);
            verify(!item("TestPanel").visible);
            item("TabView").currentIndex = 0;
            verify(item("TestPanel").visible);
            verify(!item("OutputDevicesPanel").visible);
        }

        function test_newAsksOnlyWithUnsavedChanges_data() {
            return [
                { tag: "OK resets", answer: "accept", timelines: 1 },
                { tag: "Cancel keeps", answer: "reject", timelines: 2 },
            ];
        }

        function test_newAsksOnlyWithUnsavedChanges(data) {
            makeUnsaved();
            compare(ProjectModel.timelines.length, 2);
            click("NewButton");
            var question = dialog("NewProjectQuestion");
            verify(question.visible);
            if (data.answer === "accept")
                question.accept();
            else
                question.reject();
            compare(ProjectModel.timelines.length, data.timelines);
            compare(tabTitles().length, data.timelines + 1);
        }

        function test_openAsksWithUnsavedChanges_data() {
            return [
                { tag: "OK goes on to the open dialog", answer: "accept", dialog: true },
                { tag: "Cancel does nothing", answer: "reject", dialog: false },
            ];
        }

        function test_openAsksWithUnsavedChanges(data) {
            makeUnsaved();
            click("OpenButton");
            var question = dialog("OpenProjectQuestion");
            verify(question.visible);
            if (data.answer === "accept")
                question.accept();
            else
                question.reject();
            compare(item("OpenDialog").shown, data.dialog);
            compare(ProjectModel.timelines.length, 2);
        }

        function test_openWithoutChangesGoesStraightToTheDialog() {
            root.window.saveFileAs(TestSupport.fileUrl("clean.zpr"));
            verify(!ProjectModel.saveDirty);
            click("OpenButton");
            verify(!item("OpenProjectQuestion").shown);
            verify(item("OpenDialog").shown);
        }

        function test_saveOpensTheDialogOnlyForANeverSavedProject() {
            compare(ProjectModel.filename, "");
            click("SaveButton");
            verify(item("SaveDialog").shown);
            item("SaveDialog").close();

            root.window.saveFileAs(TestSupport.fileUrl("saved.zpr"));
            verify(!ProjectModel.saveDirty);
            makeUnsaved();
            click("SaveButton");
            verify(!item("SaveDialog").shown);
            verify(!ProjectModel.saveDirty);
            verify(TestSupport.readFile("saved.zpr").indexOf("Timeline 2") >= 0);

            makeUnsaved();
            // The closed file dialog may have kept the activation.
            root.Window.window.requestActivate();
            root.window.forceActiveFocus();
            tryCompare(root.window, "activeFocus", true);
            keyClick(Qt.Key_S, Qt.ControlModifier);
            verify(!item("SaveDialog").shown);
            verify(!ProjectModel.saveDirty);
            verify(TestSupport.readFile("saved.zpr").indexOf("Timeline 3") >= 0);
        }

        function test_openReplacesTheTabsInProjectOrder() {
            ProjectModel.addTimeline();
            ProjectModel.addTimeline();
            ProjectModel.timelines[0].name = "Intro";
            ProjectModel.timelines[1].name = "Scare";
            ProjectModel.timelines[2].name = "Outro";
            root.window.saveFileAs(TestSupport.fileUrl("three.zpr"));
            ProjectModel.resetProject();
            compare(tabTitles(), ["Scene", "Timeline 1"]);

            root.window.openFile(TestSupport.fileUrl("three.zpr"));
            compare(tabTitles(), ["Scene", "Intro", "Scare", "Outro"]);

        }

        function test_eachFailureOpensItsBoxWithTheReason_data() {
            return [
                { tag: "save into a missing folder", title: "Save Failed",
                  act: function() { root.window.saveFileAs(TestSupport.fileUrl("missing/x.zpr")); } },
                { tag: "open a missing file", title: "Open Failed",
                  act: function() { root.window.openFile(TestSupport.fileUrl("absent.zpr")); } },
                { tag: "open a file that is no project", title: "Open Failed",
                  act: function() {
                      root.window.openFile(TestSupport.writeFile("notes.zpr", "shopping list"));
                  } },
                { tag: "deploy with no controller", title: "Deployment Failed",
                  act: function() { ProjectModel.deployProject(); } },
            ];
        }

        function test_eachFailureOpensItsBoxWithTheReason(data) {
            var names = ProjectModel.timelines.length;
            data.act();
            var box = dialog("ErrorBox");
            tryCompare(item("ErrorBox"), "shown", true);
            compare(box.title, data.title);
            verify(box.text.length > 0);
            compare(ProjectModel.timelines.length, names);
        }

        function test_aFailedOpenKeepsTheFileSaveWritesTo_data() {
            return [
                { tag: "missing file", file: function() { return TestSupport.fileUrl("absent.zpr"); } },
                { tag: "no project", file: function() {
                    return TestSupport.writeFile("letter.zpr", "dear neighbour"); } },
            ];
        }

        function test_aFailedOpenKeepsTheFileSaveWritesTo(data) {
            root.window.saveFileAs(TestSupport.fileUrl("mine.zpr"));
            var mine = ProjectModel.filename;
            var other = data.file();
            root.window.openFile(other);
            tryCompare(item("ErrorBox"), "shown", true);
            dialog("ErrorBox").close();
            compare(ProjectModel.filename, mine);
            ProjectModel.addTimeline();
            root.window.saveProject();
            verify(TestSupport.readFile("mine.zpr").indexOf("Timeline 2") >= 0);
            if (data.tag === "no project")
                compare(TestSupport.readFile("letter.zpr"), "dear neighbour");
        }

        function test_aCutFileIsToldAndSaveAsksBeforeWritingOverIt() {
            var made = "<?xml version=\"1.0\"?><Project><Timelines><Timeline Name=\"Long\">"
                       + "<RightRange>4000000</RightRange></Timeline></Timelines></Project>";
            root.window.openFile(TestSupport.writeFile("elsewhere.zpr", made));
            tryCompare(item("ErrorBox"), "shown", true);
            compare(dialog("ErrorBox").title, "Opened in Part");
            verify(dialog("ErrorBox").text.indexOf("\"Long\" of 4000000 ms cut to 3276750 ms") >= 0,
                   dialog("ErrorBox").text);
            dialog("ErrorBox").close();

            root.window.saveProject();
            verify(item("OverwriteCutQuestion").shown);
            item("OverwriteCutQuestion").close();
            compare(TestSupport.readFile("elsewhere.zpr"), made);

            root.window.saveProject();
            dialog("OverwriteCutQuestion").accepted();
            verify(TestSupport.readFile("elsewhere.zpr").indexOf("<RightRange>3276750<") >= 0);
            compare(ProjectModel.cutPath, "");
            item("OverwriteCutQuestion").close();
            ProjectModel.addTimeline();
            root.window.saveProject();
            verify(!item("OverwriteCutQuestion").shown);
            verify(TestSupport.readFile("elsewhere.zpr").indexOf("Timeline 2") >= 0);
        }

        function test_anEditBeyondTheLimitsIsTold() {
            var timeline = ProjectModel.timelines[0];
            // The end handle asks for more than the timeline can take: it is put back.
            var ruler = findChild(item("TabView").getTab(1).item, "TimeSlider");
            verify(ruler !== null);
            ruler.setRightRange(5000000);
            compare(timeline.rightRange, 3276750);
            compare(ruler.rightRangeMs, 3276750);
            // Also when the timeline is at its longest already and nothing changes.
            ruler.setRightRange(4000000);
            compare(timeline.rightRange, 3276750);
            compare(ruler.rightRangeMs, 3276750);
            tryCompare(item("QuietNotice"), "visible", true);
            verify(item("QuietNoticeText").text.indexOf("cannot be longer than 54 min 36.75 s") >= 0,
                   item("QuietNoticeText").text);
        }

        function test_deployFailureAndCancellation() {
            TestSupport.setControllers(TestSupport.halvorn("Halvorn", true));
            compare(item("ControllerLabel").text, "Halvorn");
            makeUnsaved();
            verify(item("DeployButton").enabled);

            TestSupport.setSendSceneResult(4); // the controller is not connected
            click("DeployButton");
            tryCompare(ProjectModel, "state", ProjectModel.READY);
            tryCompare(item("ErrorBox"), "shown", true);
            compare(dialog("ErrorBox").title, "Deployment Failed");
            compare(dialog("ErrorBox").text, ProjectModel.deployMessage);
            verify(ProjectModel.deployDirty);
            item("ErrorBox").close();

            TestSupport.setSendSceneResult(1); // cancelled
            click("DeployButton");
            tryCompare(ProjectModel, "state", ProjectModel.READY);
            tryCompare(item("QuietNotice"), "visible", true);
            compare(item("QuietNoticeText").text, ProjectModel.deployMessage);
            verify(!item("ErrorBox").shown);

            TestSupport.setSendSceneResult(-1);
            click("DeployButton");
            tryCompare(ProjectModel, "deployDirty", false);
            verify(!item("DeployButton").enabled);
        }

        function test_controllerGoingOfflineDisablesDeploy() {
            TestSupport.setControllers(TestSupport.halvorn("Halvorn", true));
            makeUnsaved();
            verify(item("DeployButton").enabled);
            TestSupport.setControllers(TestSupport.halvorn("Halvorn", false));
            compare(item("ControllerLabel").text, "Halvorn <Offline>");
            verify(!item("DeployButton").enabled);
        }

        function test_anUnpluggedControllerStopsThePreviewWithANotice() {
            TestSupport.setControllers(TestSupport.halvorn("Halvorn", true));
            PlaybackMgr.playScene();
            tryCompare(PlaybackMgr, "state", 2); // playing, once written for the preview
            PlaybackMgr.checkController();
            compare(PlaybackMgr.state, 2);
            TestSupport.setControllers(TestSupport.halvorn("Halvorn", false));
            PlaybackMgr.checkController();
            compare(PlaybackMgr.state, 0);
            tryCompare(item("QuietNotice"), "visible", true);
            compare(item("QuietNoticeText").text,
                    "The controller was disconnected; the preview stopped.");
        }

        function test_deploymentDimsAndShowsProgress() {
            ProjectModel.state = ProjectModel.DEPLOYING;
            verify(item("DimmingLayer").visible);
            verify(item("LoadingDialog").visible);
            verify(!item("PlayPauseButton").enabled);
            ProjectModel.state = ProjectModel.READY;
            verify(!item("DimmingLayer").visible);
            verify(!item("LoadingDialog").visible);
        }

        function test_addCommentGoesToTheShownTab() {
            var timeline = ProjectModel.timelines[0];
            var before = timeline.comments.length;
            click("AddCommentButton");
            compare(timeline.comments.length, before + 1);
            item("TabView").currentIndex = 0;
            var sceneBefore = ProjectModel.comments.length;
            click("AddCommentButton");
            compare(ProjectModel.comments.length, sceneBefore + 1);
            compare(timeline.comments.length, before + 1);
        }
    }
}

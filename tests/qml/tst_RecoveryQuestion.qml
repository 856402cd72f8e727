import QtQuick 2.5
import QtTest 1.1
import QtQuick.Window 2.2
import Project 1.0

// The real main window asking about the changes a crashed run left in the recovery folder
// (the scratch folder in these tests).
Item {
    id: root

    width: 1600
    height: 1000

    property var window: null

    TestCase {
        id: testCase
        name: "RecoveryQuestion"
        when: windowShown

        function item(name) {
            var found = findChild(root.window, name);
            verify(found !== null, "no item " + name);
            return found;
        }

        function question() {
            return item("RecoveryQuestion").item;
        }

        function button(name) {
            var found = findChild(question().contentItem, name);
            verify(found !== null, "no button " + name);
            return found;
        }

        // A recovery file as a crashed run leaves it: its project, when, and the document.
        function leaveCopy(file, project, written, timelineName) {
            var path = project === "" ? "" : TestSupport.tempDir + "/" + project;
            var document = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project><Timelines>"
                    + "<Timeline Name=\"" + timelineName + "\"><RightRange>10000</RightRange>"
                    + "<Outputs/></Timeline>"
                    + "</Timelines></Project>\n";
            TestSupport.writeFile(file, "ZantiroRecovery 1\nproject=" + encodeURIComponent(path)
                                  + "\nwritten=" + written.toISOString() + "\n\n" + document);
            return path;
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
            TestSupport.setControllers("");
            ProjectModel.resetProject();
            wait(0);
            item("ErrorBox").close();
        }

        function cleanup() {
            while (ProjectModel.recovery.hasPending)
                ProjectModel.recovery.discard();
            item("RecoveryQuestion").close();
        }

        function cleanupTestCase() {
            root.window.destroy();
            ProjectModel.resetProject();
        }

        function test_answers_data() {
            return [
                { tag: "Recover", button: "RecoverButton", timeline: "Crypt", kept: true,
                  unsaved: true },
                // A new project: nothing in it to save.
                { tag: "Discard", button: "DiscardButton", timeline: "Timeline 1", kept: false,
                  unsaved: false },
            ];
        }

        function test_answers(data) {
            var path = leaveCopy("a.recovery", "crypt.zpr", new Date(), "Crypt");
            ProjectModel.recovery.findPending();
            tryCompare(item("RecoveryQuestion"), "shown", true);
            compare(findChild(question().contentItem, "RecoveryQuestionText").text,
                    "The Scene Builder did not close properly. Recover the unsaved changes of "
                    + "crypt.zpr from " + ProjectModel.recovery.pendingTimeText + "?");

            mouseClick(button(data.button));
            tryCompare(item("RecoveryQuestion"), "shown", false);
            compare(ProjectModel.timelines.length, 1);
            compare(ProjectModel.timelines[0].name, data.timeline);
            compare(ProjectModel.filename, data.kept ? path : "");
            compare(ProjectModel.saveDirty, data.unsaved);
            compare(TestSupport.readFile("a.recovery") !== "", data.kept);
            compare(item("TabView").getTab(1).title, data.timeline);
        }

        function test_aFileNameIsShownAsItIs() {
            leaveCopy("odd.recovery", "50%2 %1.zpr", new Date(), "Odd");
            ProjectModel.recovery.findPending();
            tryCompare(item("RecoveryQuestion"), "shown", true);
            verify(question().question.indexOf("changes of 50%2 %1.zpr from "
                                               + ProjectModel.recovery.pendingTimeText + "?") >= 0,
                   question().question);
        }

        function test_severalAreAskedNewestFirst() {
            var now = new Date();
            leaveCopy("old.recovery", "", new Date(now.getTime() - 60000), "Older");
            leaveCopy("new.recovery", "newer.zpr", now, "Newer");
            ProjectModel.recovery.findPending();
            tryCompare(item("RecoveryQuestion"), "shown", true);
            verify(rowText(0, "RecoveryCopyText").text.indexOf("newer.zpr") === 0);
            mouseClick(button("DiscardButton"));
            tryCompare(item("RecoveryQuestion"), "shown", true);
            verify(question().question.indexOf("Untitled Project") >= 0);
            mouseClick(button("RecoverButton"));
            tryCompare(item("RecoveryQuestion"), "shown", false);
            compare(ProjectModel.timelines[0].name, "Older");
            compare(ProjectModel.filename, "");
            compare(TestSupport.readFile("new.recovery"), "");
        }

        function copyRow(index) {
            var row = findChild(question().contentItem, "RecoveryCopy" + index);
            verify(row !== null, "no row " + index);
            return row;
        }

        function rowText(index, name) {
            return findChild(copyRow(index), name);
        }

        // Each copy is named with its time and size; one is recovered, the others stay on disk
        // and are not asked about again in this run.
        function test_severalAreNamedAndOneIsRecovered() {
            var now = new Date();
            leaveCopy("first.recovery", "first.zpr", now, "First");
            leaveCopy("second.recovery", "", new Date(now.getTime() - 60000), "Second");
            ProjectModel.recovery.findPending();
            tryCompare(item("RecoveryQuestion"), "shown", true);
            verify(question().question.indexOf("Unsaved changes of 2 projects") >= 0,
                   question().question);
            var copies = ProjectModel.recovery.pendingList;
            compare(findChild(question().contentItem, "RecoveryCopyList").count, 2);
            compare(rowText(0, "RecoveryCopyText").text,
                    "first.zpr \u2014 " + copies[0].time + ", " + copies[0].size);
            compare(rowText(1, "RecoveryCopyText").text,
                    "Untitled Project \u2014 " + copies[1].time + ", " + copies[1].size);
            verify(copies[1].size.length > 0);

            mouseClick(copyRow(1));
            compare(question().selected, 1);
            mouseClick(button("RecoverButton"));
            tryCompare(item("RecoveryQuestion"), "shown", false);
            compare(ProjectModel.timelines[0].name, "Second");
            verify(!ProjectModel.recovery.hasPending);
            verify(TestSupport.readFile("first.recovery") !== "");
            ProjectModel.recovery.findPending();
            verify(!ProjectModel.recovery.hasPending);
            wait(0);
            verify(!item("RecoveryQuestion").shown);
        }

        // A copy older than its project file is still offered, with both times.
        function test_aCopyOlderThanItsFileShowsBothTimes() {
            leaveCopy("older.recovery", "saved.zpr", new Date(new Date().getTime() - 3600000),
                      "Older");
            TestSupport.writeFile("saved.zpr", "<Project/>");
            ProjectModel.recovery.findPending();
            tryCompare(item("RecoveryQuestion"), "shown", true);
            var later = rowText(0, "RecoveryCopyLater");
            verify(later.visible);
            compare(later.text, "The project file was saved later, at "
                    + ProjectModel.recovery.pendingList[0].fileTime + ".");
            mouseClick(button("DiscardButton"));
            tryCompare(item("RecoveryQuestion"), "shown", false);
        }

        // A copy that could not be written is told without a box to answer.
        function test_aFailedCopyIsToldQuietly() {
            ProjectModel.recovery.writeFailed("Cannot write the recovery copy: The disk is full.");
            tryCompare(item("QuietNotice"), "visible", true);
            compare(item("QuietNoticeText").text, "Cannot write the recovery copy: The disk is full.");
            verify(!item("ErrorBox").shown);
        }

        function test_aDamagedCopyIsReportedAndKept() {
            TestSupport.writeFile("bad.recovery", "ZantiroRecovery 1\nproject=\nwritten="
                                  + new Date().toISOString() + "\n\n<Project><Timel");
            ProjectModel.recovery.findPending();
            tryCompare(item("RecoveryQuestion"), "shown", true);
            mouseClick(button("RecoverButton"));
            tryCompare(item("ErrorBox"), "shown", true);
            compare(item("ErrorBox").item.title, "Recovery Failed");
            compare(TestSupport.readFile("bad.recovery"), "");
            verify(TestSupport.readFile("kept/bad.recovery") !== "");
            compare(ProjectModel.timelines[0].name, "Timeline 1");
        }
    }
}

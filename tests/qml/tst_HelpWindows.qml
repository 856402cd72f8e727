import QtQuick 2.1
import QtTest 1.0
import Project 1.0
import Controller 1.0
import "qrc:/qml/qml/Kelvora/Dialogs"
import "qrc:/qml/qml/Kelvora/Dialogs/SupportReport.js" as Report

// The windows of the Help menu: about box, getting started guide and technical support.
Item {
    id: host
    width: 300
    height: 200

    Component {
        id: aboutComponent
        AboutBox {}
    }

    Component {
        id: guideComponent
        GettingStartedWindow {}
    }

    Component {
        id: supportComponent
        TechnicalSupportWindow {}
    }

    // Reads the clipboard back the way a user's paste does.
    TextEdit {
        id: pasteProbe
        width: 100
        height: 20
    }

    TestCase {
        name: "HelpWindows"
        when: windowShown

        function cleanup() {
            TestSupport.setControllers("");
        }

        function create(component, properties) {
            var window = createTemporaryObject(component, host, properties || {});
            verify(window !== null);
            return window;
        }

        function find(window, name) {
            var found = findChild(window.contentItem, name);
            verify(found !== null, "no item " + name);
            return found;
        }

        function clipboardText() {
            pasteProbe.text = "";
            pasteProbe.paste();
            return pasteProbe.text;
        }

        function logLines(count) {
            var lines = [];
            for (var i = 1; i <= count; ++i)
                lines.push("Debug: line " + i + " (file.cpp:" + i + ", f)");
            return lines;
        }

        function test_aboutBox() {
            var box = create(aboutComponent);
            verify(!box.visible);
            compare(box.title, "About Zantiro Scene Editor");
            compare(box.width, 500);
            compare(box.height, 500);
            box.show();
            verify(box.visible);
            var page = find(box, "AboutPage");
            verify(page.readOnly);
            compare(page.textFormat, TextEdit.RichText);
            verify(page.getText(0, page.length).indexOf("Zantiro Scene Builder") >= 0);
            var version = find(box, "AboutVersion");
            verify(version.readOnly);
            compare(version.height, 40);
            compare(version.getText(0, version.length),
                    "Zantiro Scene Builder version: " + ProjectModel.version);
            box.close();
        }

        function test_gettingStarted() {
            var guide = create(guideComponent);
            verify(!guide.visible);
            compare(guide.title, "Getting Started");
            guide.show();
            var page = find(guide, "GettingStartedPage");
            verify(page.readOnly);
            var text = page.getText(0, page.length);
            verify(text.indexOf("Timeline") >= 0, "what a timeline is");
            verify(text.indexOf("Output") >= 0, "what an output is");
            verify(text.indexOf("Scene") >= 0, "what a scene is");
            var steps = guide.page.split("<li>").length - 1;
            compare(steps, 13, "three words explained, five steps and five things to know");
            verify(guide.page.indexOf("http") < 0, "the guide links to nothing outside");
            mouseClick(find(guide, "CloseGettingStartedButton"));
            verify(!guide.visible);
        }

        function test_gettingStartedListsTheKeys_data() {
            return ["Ctrl+N", "Ctrl+O", "Ctrl+S", "Ctrl+Shift+S", "Ctrl+Z", "Ctrl+Shift+Z",
                    "Ctrl+Y", "Space", "Ctrl+plus", "Ctrl+=", "Ctrl+minus", "Ctrl+Q", "Ctrl+0",
                    "Home", "End", "Left", "Right", "Ctrl+C", "Ctrl+V", "Delete", "Ctrl+wheel",
                    "Shift+wheel", "Shift+Alt"].map(
                        function(key) { return { tag: key, key: key }; });
        }

        function test_gettingStartedListsTheKeys(data) {
            var guide = create(guideComponent);
            var page = find(guide, "GettingStartedPage");
            var text = page.getText(0, page.length);
            // The key on its own, not as part of a longer one ("Ctrl+S" in "Ctrl+Shift+S").
            var escaped = data.key.replace(/[+=]/g, "\\$&");
            verify(new RegExp("(^|[^\\w+])" + escaped + "($|[^\\w+=])").test(text),
                   data.key + " is listed");
        }

        function test_reportText_data() {
            return [
                { tag: "no controller, empty log", controllers: [], lines: [], error: "",
                  expected: ["Zantiro Scene Builder version: 1.3.27", "Qt version: 5.15.8", "",
                             "Controllers:", "  none found", "", "Diagnostic log: /w/debugLog.txt",
                             "The log is empty."] },
                { tag: "two controllers, one line", lines: ["Debug: x"], error: "",
                  controllers: [{ pluginName: "Quillon", name: "H1", status: "Online" },
                                { pluginName: "Quillon", name: "H2", status: "Offline" }],
                  expected: ["Zantiro Scene Builder version: 1.3.27", "Qt version: 5.15.8", "",
                             "Controllers:", "  Quillon H1: Online", "  Quillon H2: Offline", "",
                             "Diagnostic log: /w/debugLog.txt", "Its last 1 line:", "Debug: x"] },
                { tag: "unreadable log", controllers: [], lines: [], error: "No such file",
                  expected: ["Zantiro Scene Builder version: 1.3.27", "Qt version: 5.15.8", "",
                             "Controllers:", "  none found", "", "Diagnostic log: /w/debugLog.txt",
                             "The log could not be read: No such file"] }
            ];
        }
        function test_reportText(data) {
            compare(Report.compose({ version: "1.3.27", qtVersion: "5.15.8",
                                     controllers: data.controllers, logPath: "/w/debugLog.txt",
                                     logLines: data.lines, logError: data.error }),
                    data.expected.join("\n"));
        }

        function test_controllerStatus_data() {
            return [
                { tag: "online", online: true, deploying: false, text: "Online" },
                { tag: "offline", online: false, deploying: false, text: "Offline" },
                { tag: "deploying", online: true, deploying: true,
                  text: "not asked during a deployment" }
            ];
        }
        function test_controllerStatus(data) {
            compare(Report.controllerStatus(data.online, data.deploying), data.text);
        }

        function test_technicalSupport() {
            TestSupport.setControllers(TestSupport.halvorn("Halvorn A", true) + ";"
                                       + TestSupport.halvorn("Halvorn B", false));
            var all = logLines(30);
            TestSupport.writeFile("debugLog.txt", all.join("\n") + "\n");
            var logPath = TestSupport.tempDir + "/debugLog.txt";
            var window = create(supportComponent, { logPath: logPath });
            verify(!window.visible);
            compare(window.title, "Technical Support");
            window.show();
            var text = window.reportText;
            var area = find(window, "SupportReport");
            verify(area.readOnly);
            compare(area.text, text);
            verify(text.indexOf("Zantiro Scene Builder version: " + ProjectModel.version) >= 0);
            verify(text.indexOf("Qt version: " + SupportInfo.qtVersion) >= 0);
            verify(/^\d+\.\d+\.\d+$/.test(SupportInfo.qtVersion), SupportInfo.qtVersion);
            verify(text.indexOf("Halvorn A: Online") >= 0, text);
            verify(text.indexOf("Halvorn B: Offline") >= 0, text);
            verify(text.indexOf("Diagnostic log: " + logPath) >= 0);
            var shown = text.split("\n");
            var tail = shown.slice(shown.length - 20);
            compare(tail, all.slice(10));
            verify(text.indexOf("Debug: line 10 ") < 0, "only the last 20 lines");

            pasteProbe.text = "";
            SupportInfo.copyToClipboard("something else");
            compare(clipboardText(), "something else");
            mouseClick(find(window, "CopyToClipboardButton"));
            compare(clipboardText(), text);
            compare(find(window, "CopyNotice").text, "Copied to the clipboard.");
            window.close();
        }

        // Each opening gathers anew: a controller found meanwhile shows up.
        function test_technicalSupportRefreshesWhenOpened() {
            var window = create(supportComponent,
                                { logPath: TestSupport.tempDir + "/nothing/debugLog.txt" });
            window.show();
            verify(window.reportText.indexOf("none found") >= 0);
            verify(window.reportText.indexOf("The log could not be read: ") >= 0);
            window.close();
            TestSupport.setControllers(TestSupport.halvorn("Halvorn C", true));
            window.show();
            verify(window.reportText.indexOf("Halvorn C: Online") >= 0, window.reportText);
            mouseClick(find(window, "CloseSupportButton"));
            verify(!window.visible);
        }

        function test_supportLogIsInTheWorkingDirectory() {
            var path = SupportInfo.logFilePath();
            verify(path.charAt(0) === "/", path);
            verify(/\/debugLog\.txt$/.test(path), path);
            var window = create(supportComponent);
            compare(window.logPath, path);
        }
    }
}

import QtQuick 2.1
import QtTest 1.0
import Project 1.0
import Controller 1.0
import "qrc:/qml/qml/Kelvora/ToolBar"
import "TestHelpers.js" as Helpers

// The tool bar with the real models: menus and buttons pressed with the mouse, the enabling
// rules fed by the models or, where a model cannot be brought there, by the properties the
// rules read.
Item {
    id: host
    width: 1100
    height: 400

    readonly property var commands: ["newProject", "openProject", "saveProject", "saveProjectAs",
        "exitProgram", "deployProject", "play", "pause", "stop", "addComment", "gettingStarted",
        "technicalSupport", "kelvoraWeb", "about"]

    Component {
        id: toolBarComponent
        ToolBar { width: host.width }
    }

    Component {
        id: spyComponent
        SignalSpy {}
    }

    // Takes the focus away from an open menu, as a click elsewhere in the window does.
    FocusScope {
        id: elsewhere
        y: 300
        width: 100
        height: 50
    }

    TestCase {
        id: testCase
        name: "ToolBar"
        when: windowShown

        property var toolBar: null
        property var spies: ({})

        function init() {
            TestSupport.setControllers("");
            ProjectModel.resetProject();
            toolBar = createTemporaryObject(toolBarComponent, host);
            verify(toolBar !== null);
            spies = {};
            for (var i = 0; i < host.commands.length; ++i) {
                spies[host.commands[i]] = createTemporaryObject(spyComponent, host,
                        { target: toolBar, signalName: host.commands[i] });
            }
        }

        function cleanup() {
            ProjectModel.state = ProjectModel.READY;
            ProjectModel.canPlay = true;
            TestSupport.setControllers("");
        }

        function item(name) {
            var found = findChild(toolBar, name);
            verify(found !== null, "no item " + name);
            return found;
        }

        // Every command signal fired exactly as often as expected (0 when not named).
        function compareCommands(expected) {
            for (var i = 0; i < host.commands.length; ++i) {
                var name = host.commands[i];
                compare(spies[name].count, expected[name] || 0, name);
            }
        }

        function menuEntry(title, index) {
            var menu = item(title).menu;
            var entry = Helpers.findFirst(menu, function(child) {
                return child.itemIndex === index;
            });
            verify(entry !== null, "no entry " + index);
            return entry;
        }

        function test_menuCommands_data() {
            return [
                { tag: "File 1", title: "FileMenu", index: 1, signal: "openProject" },
                { tag: "File 2", title: "FileMenu", index: 2, signal: "newProject" },
                { tag: "File 3", title: "FileMenu", index: 3, signal: "saveProject" },
                { tag: "File 4", title: "FileMenu", index: 4, signal: "saveProjectAs" },
                { tag: "File 6", title: "FileMenu", index: 6, signal: "exitProgram" },
                { tag: "Help 1", title: "HelpMenu", index: 1, signal: "gettingStarted" },
                { tag: "Help 2", title: "HelpMenu", index: 2, signal: "technicalSupport" },
                { tag: "Help 3", title: "HelpMenu", index: 3, signal: "kelvoraWeb" },
                { tag: "Help 4", title: "HelpMenu", index: 4, signal: "about" }
            ];
        }
        function test_menuCommands(data) {
            var title = item(data.title);
            verify(!title.menu.visible);
            mouseClick(title);
            verify(title.menu.visible);
            verify(title.menuVisible);
            mouseClick(menuEntry(data.title, data.index));
            var expected = {};
            expected[data.signal] = 1;
            compareCommands(expected);
            verify(!title.menu.visible);
            verify(!title.menuVisible);
        }

        function test_menuTextsAndIcons() {
            var file = item("FileMenu");
            compare(file.text, "File");
            compare(file.itemTexts, ["Open Scene", "New Scene", "Save", "Save As ..", "separator",
                                     "Exit"]);
            compare(String(menuEntry("FileMenu", 1).icon), "qrc:/img/buttons/open-normal.png");
            compare(String(menuEntry("FileMenu", 2).icon), "qrc:/img/buttons/newproject-normal.png");
            compare(String(menuEntry("FileMenu", 4).icon), "qrc:/img/buttons/save-normal.png");
            compare(String(menuEntry("FileMenu", 6).icon), "");
            var help = item("HelpMenu");
            compare(help.text, "Help");
            compare(help.itemTexts, ["Getting Started", "Technical Support", "Zantiro webpage",
                                     "About"]);
            compare(help.color, Qt.rgba(1, 1, 1, 1));
            compare(help.font.pointSize, 10);
        }

        function test_separatorDoesNothing() {
            var file = item("FileMenu");
            mouseClick(file);
            var separator = menuEntry("FileMenu", 5);
            verify(separator.separator);
            mouseClick(separator);
            compareCommands({});
            verify(file.menu.visible);
        }

        function test_titleClickClosesItsMenuAgain() {
            var file = item("FileMenu");
            mouseClick(file);
            verify(file.menu.visible);
            mouseClick(file);
            verify(!file.menu.visible);
            mouseClick(file);
            verify(file.menu.visible, "the menu opens again after it was closed");
        }

        function test_openingOneMenuClosesTheOther() {
            var file = item("FileMenu");
            var help = item("HelpMenu");
            mouseClick(file);
            verify(file.menu.visible);
            mouseClick(help);
            verify(help.menu.visible);
            verify(!file.menu.visible);
            verify(!file.menuVisible);
        }

        function test_menuHidesWhenItLosesTheFocus() {
            var help = item("HelpMenu");
            mouseClick(help);
            verify(help.menu.activeFocus);
            elsewhere.forceActiveFocus();
            verify(!help.menu.visible);
            verify(!help.menuVisible);
            compareCommands({});
        }

        function test_menuHangsBelowTheTitle() {
            var file = item("FileMenu");
            compare(file.menu.x, -10);
            compare(file.menu.y, file.height + 5);
        }

        function test_hoverHighlight() {
            var file = item("FileMenu");
            var hover = findChild(file, "MenuHoverHighlight");
            verify(!hover.visible);
            mouseMove(file, 3, 3);
            verify(hover.visible);
            mouseMove(host, 5, 390);
            verify(!hover.visible);
        }

        function test_buttons_data() {
            return [
                { tag: "New", button: "NewButton", signal: "newProject" },
                { tag: "Open", button: "OpenButton", signal: "openProject" },
                { tag: "Save", button: "SaveButton", signal: "saveProject" },
                { tag: "Add comment", button: "AddCommentButton", signal: "addComment" }
            ];
        }
        function test_buttons(data) {
            mouseClick(item(data.button));
            var expected = {};
            expected[data.signal] = 1;
            compareCommands(expected);
        }

        // A command button held down does not repeat its command.
        function test_heldButtonDoesNotRepeat() {
            var save = item("SaveButton");
            mousePress(save);
            wait(400);
            mouseRelease(save);
            compareCommands({ saveProject: 1 });
        }

        function test_playPause_data() {
            return [
                { tag: "stopped", state: Playback.STOPPED, signal: "play",
                  face: "qrc:/img/buttons/player-play-normal.png" },
                { tag: "paused", state: Playback.PAUSED, signal: "play",
                  face: "qrc:/img/buttons/player-play-active.png" },
                { tag: "playing", state: Playback.PLAYING, signal: "pause",
                  face: "qrc:/img/buttons/player-pause-active.png" }
            ];
        }
        function test_playPause(data) {
            toolBar.bottomToolBar.playbackState = data.state;
            var button = item("PlayPauseButton");
            verify(button.enabled);
            compare(String(button.face), data.face);
            mouseClick(button);
            var expected = {};
            expected[data.signal] = 1;
            compareCommands(expected);
        }

        function test_playFollowsTheModel() {
            var button = item("PlayPauseButton");
            compare(PlaybackMgr.state, Playback.STOPPED);
            verify(button.enabled);
            compare(String(button.face), "qrc:/img/buttons/player-play-normal.png");
            ProjectModel.state = ProjectModel.DEPLOYING;
            verify(!button.enabled);
            compare(String(button.face), "qrc:/img/buttons/player-play-disabled.png");
            mouseClick(button);
            compareCommands({});
            ProjectModel.state = ProjectModel.READY;
            verify(button.enabled);
            ProjectModel.canPlay = false;
            verify(!button.enabled);
            compare(String(button.face), "qrc:/img/buttons/player-play-disabled.png");
        }

        function test_stop() {
            var button = item("StopButton");
            verify(!button.enabled);
            compare(String(button.face), "qrc:/img/buttons/player-stop-disabled.png");
            mouseClick(button);
            compareCommands({});

            toolBar.bottomToolBar.playbackState = Playback.PLAYING;
            verify(button.enabled);
            compare(String(button.face), "qrc:/img/buttons/player-stop-normal.png");
            mousePress(button);
            compare(String(button.face), "qrc:/img/buttons/player-stop-active.png");
            mouseRelease(button);
            compare(String(button.face), "qrc:/img/buttons/player-stop-normal.png");
            compareCommands({ stop: 1 });

            toolBar.bottomToolBar.playbackState = Playback.PAUSED;
            verify(button.enabled);
            ProjectModel.state = ProjectModel.DEPLOYING;
            verify(!button.enabled);
        }

        function selectController(online) {
            TestSupport.setControllers(TestSupport.halvorn("Halvorn 1", online));
            verify(ControllerList.Selected !== null);
            compare(ControllerList.Selected.online, online);
        }

        // With the test plug-in's real controller: each condition of the rule turns it off.
        function test_deploy_data() {
            return [
                { tag: "all hold", controller: "online", dirty: true, enabled: true },
                { tag: "no controller", controller: "none", dirty: true, enabled: false },
                { tag: "offline", controller: "offline", dirty: true, enabled: false },
                { tag: "audio too large", controller: "online", dirty: true, audio: 4194305,
                  enabled: false },
                { tag: "audio just fits", controller: "online", dirty: true, audio: 4194304,
                  enabled: true },
                { tag: "during playback", controller: "online", dirty: true,
                  playback: Playback.PLAYING, enabled: false },
                { tag: "paused", controller: "online", dirty: true,
                  playback: Playback.PAUSED, enabled: false },
                { tag: "nothing dirty", controller: "online", dirty: false, enabled: false },
                { tag: "only audio dirty", controller: "online", dirty: false, audioDirty: true,
                  enabled: true }
            ];
        }
        function test_deploy(data) {
            if (data.controller !== "none")
                selectController(data.controller === "online");
            var bar = toolBar.bottomToolBar;
            verify(ProjectModel.deployDirty, "a reset project is not on the controller");
            if (!data.dirty)
                bar.deployDirty = false;
            bar.audioDirty = data.audioDirty === true;
            if (data.audio !== undefined)
                bar.audioTotalSize = data.audio;
            if (data.playback !== undefined)
                bar.playbackState = data.playback;
            var button = item("DeployButton");
            compare(button.text, "Deploy Project");
            compare(button.enabled, data.enabled);
            mouseClick(button);
            compareCommands(data.enabled ? { deployProject: 1 } : {});
        }

        // The online flag announces no change; the tool bar reads it again by itself.
        function test_deployFollowsAControllerGoingOffline() {
            var bar = toolBar.bottomToolBar;
            var controller = { Name: "Halvorn 2", online: true, audioSize: 1000 };
            bar.controllerStatus.pollInterval = 20;
            bar.controller = controller;
            bar.audioTotalSize = 10;
            var button = item("DeployButton");
            verify(button.enabled);
            controller.online = false;
            tryCompare(button, "enabled", false, 1000);
            controller.online = true;
            tryCompare(button, "enabled", true, 1000);
        }

        // A deployment talks to the controller on its own thread: no status reads meanwhile.
        function test_noControllerReadsWhileDeploying() {
            var bar = toolBar.bottomToolBar;
            var controller = { Name: "Halvorn 2", online: true, audioSize: 1000 };
            bar.controllerStatus.pollInterval = 20;
            bar.controller = controller;
            ProjectModel.state = ProjectModel.DEPLOYING;
            controller.online = false;
            wait(100);
            verify(bar.controllerStatus.online);
            ProjectModel.state = ProjectModel.READY;
            tryCompare(bar.controllerStatus, "online", false, 1000);
        }

        function test_layout() {
            compare(toolBar.height, 92);
            compare(toolBar.topToolBar.height, 29);
            compare(toolBar.topToolBar.width, host.width);
            compare(toolBar.bottomToolBar.height, 56);
            compare(toolBar.bottomToolBar.y, 29);
            var deploy = item("DeployButton");
            var right = deploy.mapToItem(toolBar, deploy.width, 0).x;
            compare(right, toolBar.width - 20);
            var file = item("FileMenu");
            compare(file.mapToItem(toolBar, 0, 0).x, 10);
        }
    }
}

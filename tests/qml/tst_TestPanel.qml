import QtQuick 2.2
import QtTest 1.1
import Project 1.0
import Controller 1.0
import "qrc:/qml/qml/Kelvora/OutputDevices"
import "qrc:/qml/qml/Kelvora/OutputDevices/PanelRules.js" as Rules
import "TestHelpers.js" as Helpers

// The test panel and its connector markers over the test plug-in's controllers; markers light
// through the real playback of a timeline.
Item {
    id: top
    width: 800
    height: 900

    Component {
        id: panelComponent
        TestPanel {
            height: 800
        }
    }

    Component {
        id: pinComponent
        Pin {
            width: 400
            height: 600
        }
    }

    // A picture 200 wide, shown at 100: connector offsets are halved on screen.
    Component {
        id: pictureComponent
        Image {
            width: 100
            height: 300
            fillMode: Image.PreserveAspectFit
            horizontalAlignment: Image.AlignLeft
            verticalAlignment: Image.AlignTop
        }
    }

    property var panel: null

    TestCase {
        name: "TestPanel"
        when: windowShown

        function createPanel() {
            top.panel = createTemporaryObject(panelComponent, top);
            verify(top.panel !== null);
            return top.panel;
        }

        function markers(root) {
            return Helpers.findAll(root, function(item) { return item.objectName === "PinMarker"; });
        }

        function markerNamed(root, name) {
            var all = markers(root);
            for (var i = 0; i < all.length; ++i) {
                if (findChild(all[i], "PinLabelText").text === name)
                    return all[i];
            }
            return null;
        }

        function isColor(actual, expected) {
            return Qt.colorEqual(actual, expected);
        }

        function picture() {
            var svg = '<svg xmlns="http://www.w3.org/2000/svg" width="200" height="400">'
                    + '<rect width="200" height="400" fill="#888"/></svg>';
            var image = createTemporaryObject(pictureComponent, top,
                                              { source: TestSupport.writeFile("picture.svg", svg) });
            tryCompare(image, "status", Image.Ready);
            compare(image.paintedWidth, 100);
            return image;
        }

        function init() {
            TestSupport.setControllers("");
            ProjectModel.resetProject();
        }

        function cleanup() {
            // The test plug-in's pictures do not exist: a hidden panel does not ask for them.
            if (top.panel)
                top.panel.visible = false;
            top.panel = null;
            PlaybackMgr.stop();
            tryCompare(ProjectModel, "state", 0);
            TestSupport.restoreControllers();
            ProjectModel.resetProject();
        }

        function test_emptyWithoutController() {
            var panel = createPanel();
            compare(String(findChild(panel, "ControllerPicture").source), "");
            compare(markers(panel).length, 0);
            compare(findChild(panel, "TestPanelTitle").text, "Scene Editor");
        }

        function test_controllerPictureAndMarkers() {
            var panel = createPanel();
            TestSupport.setControllers(TestSupport.halvorn("Halvorn", true));
            var image = ControllerList.Selected.image;
            verify(image.indexOf("halvorn.png") > 0);
            compare(String(findChild(panel, "ControllerPicture").source), Rules.pictureUrl(image));
            compare(markers(panel).length, 12);
            verify(markerNamed(panel, "Relay 2") !== null);
            verify(markerNamed(panel, "Servo 3") !== null);
            TestSupport.setControllers("");
            compare(markers(panel).length, 0);
            compare(String(findChild(panel, "ControllerPicture").source), "");
        }

        function test_hiddenPanelLoadsNoPicture() {
            var panel = createPanel();
            panel.visible = false;
            TestSupport.setControllers(TestSupport.halvorn("Halvorn", true));
            compare(String(findChild(panel, "ControllerPicture").source), "");
            compare(markers(panel).length, 12);
            panel.visible = true;
            compare(String(findChild(panel, "ControllerPicture").source),
                    Rules.pictureUrl(ControllerList.Selected.image));
        }

        function test_markerLightsWhileItsOutputIsActive() {
            var panel = createPanel();
            TestSupport.setControllers("Two|1|0||R,R");
            var timeline = ProjectModel.timelines[0];
            timeline.addOutput(1);
            var track = timeline.outputs[0];
            verify(track.setValue(0, 1, 100));
            var lit = markerNamed(panel, "Relay 2");
            var dark = markerNamed(panel, "Relay 1");
            verify(isColor(lit.color, "blue"));
            PlaybackMgr.playTimeline(timeline);
            tryVerify(function() { return isColor(lit.color, "lightgreen"); }, 3000);
            // Lit markers are light green; their label on its white face must stay readable.
            verify(isColor(findChild(lit, "PinLabelText").color, "#006400"));
            verify(findChild(lit, "PinLabelText").font.bold);
            verify(isColor(findChild(dark, "PinLabelText").color, "blue"));
            verify(isColor(dark.color, "blue"));
            PlaybackMgr.stop();
            tryVerify(function() { return isColor(lit.color, "blue"); });
            verify(isColor(findChild(lit, "PinLabelText").color, "blue"));
        }

        function dialOf(marker) {
            var dial = findChild(marker, "PinDial");
            verify(dial !== null);
            return dial.visible ? findChild(dial, "PinAngle").text : "";
        }

        // The play-head put at chosen times while nothing plays: the servo's dial and the
        // digital output's state are those of the slice under it; playing clears them at stop.
        function test_dialsAtThePlayHead_data() {
            return [
                { tag: "start", time: 0, angle: "-30°", lit: false },
                { tag: "inside the ramp", time: 275, angle: "20°", lit: true },
                { tag: "last slice", time: 950, angle: "85°", lit: false },
                { tag: "past the end", time: 1000, angle: "", lit: false }
            ];
        }

        function test_dialsAtThePlayHead(data) {
            var panel = createPanel();
            TestSupport.setControllers("Box|1|0||S:Jaw,D:Fog|i");
            var timeline = ProjectModel.timelines[0];
            timeline.rightRange = 1000;
            timeline.addOutput(0);
            timeline.addOutput(1);
            var servo = timeline.outputs[0];
            servo.min = -90;
            servo.max = 90;
            servo.setValue(0, -30, 5);
            servo.setValue(5, 20, 1);
            servo.setValue(6, 60, 13);
            servo.setValue(19, 85);
            timeline.outputs[1].setValue(4, 1, 3);
            var jaw = markerNamed(panel, "Jaw");
            var fog = markerNamed(panel, "Fog");
            compare(dialOf(jaw), "");
            compare(dialOf(fog), "", "no dial for other outputs");
            timeline.playback.time = data.time;
            compare(dialOf(jaw), data.angle);
            compare(isColor(fog.color, "lightgreen"), data.lit);
            PlaybackMgr.playTimeline(timeline);
            PlaybackMgr.stop();
            tryCompare(ProjectModel, "state", 0);
            compare(dialOf(jaw), "");
        }

        // A virtual controller's servo shows the position it plays, in thousandths of its travel
        // of -90 to 90; the editor's own value is not shown meanwhile.
        function test_virtualControllerDials() {
            var panel = createPanel();
            TestSupport.setControllers("Virtual|v|0||S:Jaw,S:Head,D|i");
            var jaw = markerNamed(panel, "Jaw");
            var head = markerNamed(panel, "Head");
            compare(dialOf(jaw), "");
            TestSupport.setVirtualValues("750,-1,1");
            TestSupport.setVirtualPlayback("101");
            mouseClick(findChild(panel, "triggerButton"));
            tryCompare(findChild(jaw, "PinDial"), "visible", true);
            compare(dialOf(jaw), "45°");
            compare(dialOf(head), "");
            TestSupport.setVirtualValues("0,1000,0");
            tryCompare(findChild(findChild(head, "PinDial"), "PinAngle"), "text", "90°");
            compare(dialOf(jaw), "-90°");
            TestSupport.setVirtualPlayback(null);
            TestSupport.setVirtualValues(null);
            tryCompare(findChild(jaw, "PinDial"), "visible", false);
        }

        function test_triggerButtonOnlyForAVirtualController_data() {
            return [
                { tag: "real", online: "1", shown: false },
                { tag: "virtual", online: "v", shown: true }
            ];
        }

        function test_triggerButtonOnlyForAVirtualController(data) {
            var panel = createPanel();
            TestSupport.setControllers("Box|" + data.online + "|0||D,R|i");
            compare(ControllerList.Selected.isVirtual, data.shown);
            compare(findChild(panel, "triggerButton").visible, data.shown);
        }

        function test_virtualControllerLightsMarkersAndTakesTheTrigger() {
            var panel = createPanel();
            TestSupport.setControllers("Virtual|v|0||D,D,R:Smoke|i");
            var first = markerNamed(panel, "Digital 1");
            var second = markerNamed(panel, "Digital 2");
            var smoke = markerNamed(panel, "Smoke");
            // The editor's own state of a connector does not light it: the controller's does.
            ControllerList.Selected.Outputs[0].pinout.isActive = true;
            verify(isColor(first.color, "blue"));

            TestSupport.setVirtualPlayback("011");
            var button = findChild(panel, "triggerButton");
            mouseClick(button);
            verify(TestSupport.pluginCalls().indexOf("fireTrigger Virtual 0;") >= 0);
            tryVerify(function() { return isColor(second.color, "lightgreen"); });
            verify(isColor(smoke.color, "lightgreen"));
            verify(isColor(first.color, "blue"));

            // Read again while the show plays on.
            TestSupport.setVirtualPlayback("100");
            tryVerify(function() { return isColor(first.color, "lightgreen"); });
            verify(isColor(second.color, "blue"));
            verify(isColor(smoke.color, "blue"));

            // Stopped: everything dark.
            TestSupport.setVirtualPlayback(null);
            tryVerify(function() { return isColor(first.color, "blue"); });
            verify(isColor(second.color, "blue"));
            verify(isColor(smoke.color, "blue"));
        }

        function test_markerGeometry_data() {
            // The test plug-in puts connector n on side n % 4 at offset 10 (n + 1).
            return [
                { tag: "left", name: "Digital 1", x: 0, y: 55, width: 200, height: 2 },
                { tag: "top", name: "Digital 2", x: 60, y: 0, width: 2, height: 300 },
                { tag: "right", name: "Digital 3", x: 200, y: 65, width: 200, height: 2 },
                { tag: "bottom", name: "Digital 4", x: 70, y: 300, width: 2, height: 300 }
            ];
        }

        function test_markerGeometry(data) {
            TestSupport.setControllers("Four|1|0||D,D,D,D");
            var pin = createTemporaryObject(pinComponent, top,
                                            { model: ControllerList.Selected.Outputs, image: picture() });
            compare(markers(pin).length, 4);
            var marker = markerNamed(pin, data.name);
            compare(marker.x, data.x);
            compare(marker.y, data.y);
            compare(marker.width, data.width);
            compare(marker.height, data.height);
        }

        function test_labelSitsAtTheOuterEnd_data() {
            return [
                { tag: "left", name: "Digital 1", end: "left", turned: false },
                { tag: "top", name: "Digital 2", end: "top", turned: true },
                { tag: "right", name: "Digital 3", end: "right", turned: false },
                { tag: "bottom", name: "Digital 4", end: "bottom", turned: true }
            ];
        }

        function test_labelSitsAtTheOuterEnd(data) {
            TestSupport.setControllers("Four|1|0||D,D,D,D");
            var pin = createTemporaryObject(pinComponent, top,
                                            { model: ControllerList.Selected.Outputs });
            var marker = markerNamed(pin, data.name);
            var label = findChild(marker, "PinLabel");
            var text = findChild(marker, "PinLabelText");
            compare(text.parent.rotation, data.turned ? 270 : 0);
            compare(text.parent.color, Qt.rgba(1, 1, 1, 1));
            compare(text.parent.radius, 4);
            if (data.turned)
                verify(label.height > label.width);
            else
                verify(label.width > label.height);
            var box = label.mapToItem(pin, 0, 0);
            var centre = { x: box.x + label.width / 2, y: box.y + label.height / 2 };
            var markerCentre = { x: marker.x + marker.width / 2, y: marker.y + marker.height / 2 };
            switch (data.end) {
            case "left":
                compare(box.x, 0);
                fuzzyCompare(centre.y, markerCentre.y, 0.5);
                break;
            case "right":
                fuzzyCompare(box.x + label.width, pin.width, 0.5);
                fuzzyCompare(centre.y, markerCentre.y, 0.5);
                break;
            case "top":
                compare(box.y, 0);
                fuzzyCompare(centre.x, markerCentre.x, 0.5);
                break;
            case "bottom":
                fuzzyCompare(box.y + label.height, pin.height, 0.5);
                fuzzyCompare(centre.x, markerCentre.x, 0.5);
                break;
            }
        }

        function test_pictureScale_data() {
            return [
                { tag: "halved", shown: 100, natural: 200, scale: 0.5 },
                { tag: "grown", shown: 300, natural: 200, scale: 1.5 },
                { tag: "not loaded", shown: 0, natural: 0, scale: 1 },
                { tag: "no size yet", shown: 100, natural: 0, scale: 1 }
            ];
        }

        function test_pictureScale(data) {
            compare(Rules.pictureScale(data.shown, data.natural), data.scale);
        }

        function test_pictureUrl_data() {
            return [
                { tag: "none", path: "", url: "" },
                { tag: "a controller without a picture", path: "/opt/zantiro/controllerPlugins/", url: "" },
                { tag: "absolute", path: "/opt/zantiro/controllerPlugins/halvorn.png",
                  url: "file:///opt/zantiro/controllerPlugins/halvorn.png" },
                { tag: "characters a URL reserves", path: "/home/a b/#1/c?.png",
                  url: "file:///home/a%20b/%231/c%3F.png" }
            ];
        }

        function test_pictureUrl(data) {
            compare(Rules.pictureUrl(data.path), data.url);
        }
    }
}

import QtQuick 2.2
import QtTest 1.1
import Project 1.0
import Controller 1.0
import "qrc:/qml/qml/Kelvora/OutputDevices"
import "qrc:/qml/qml/Kelvora/Timeline" as TimelineView
import "qrc:/qml/qml/Kelvora/OutputDevices/PanelRules.js" as Rules

// The output devices panel over the test plug-in's controllers and the real project timelines.
Item {
    id: top
    width: 900
    height: 900

    property var panel: null

    Component {
        id: panelComponent
        OutputDevices {
            height: 800
        }
    }

    Component {
        id: timelineViewComponent
        TimelineView.Timeline {
            x: 400
            y: 450
            width: 480
            height: 400
        }
    }

    // Takes a tile the way the timeline view does: a drag that ends while over it adds the
    // output of the tile to the timeline.
    DropArea {
        id: dropTarget
        x: 500
        y: 100
        width: 300
        height: 300

        property var model: null

        onExited: {
            var source = drag.source;
            if (dropTarget.model && source && !source.Drag.active && source.name)
                dropTarget.model.addOutput(source.deviceID);
        }
    }

    TextInput {
        id: textField
        x: 500
        y: 600
        width: 100
        height: 20
        text: "typing"
    }

    TestCase {
        name: "OutputDevices"
        when: windowShown

        readonly property var boxNames: ["AudioBox", "DigitalBox", "RelayBox", "ServoBox", "WirelessBox"]

        function box(name) {
            var found = findChild(top.panel, name);
            verify(found !== null, "no group " + name);
            return found;
        }

        function tiles(boxName) {
            return box(boxName).devices;
        }

        function visibleTiles(boxName) {
            return tiles(boxName).filter(function(tile) { return tile.visible; });
        }

        function tileText(tile) {
            return findChild(tile, "DeviceName").text;
        }

        function shownGroups() {
            var shown = {};
            for (var i = 0; i < boxNames.length; ++i) {
                var group = box(boxNames[i]);
                if (group.visible)
                    shown[boxNames[i]] = group.count;
            }
            return shown;
        }

        function childIndex(parentItem, child) {
            for (var i = 0; i < parentItem.children.length; ++i) {
                if (parentItem.children[i] === child)
                    return i;
            }
            return -1;
        }

        // The grid has laid its shown tiles out in rows of four; until then they are on their way.
        function waitForLayout(boxName) {
            var shown = visibleTiles(boxName);
            for (var i = 0; i < shown.length; ++i) {
                tryCompare(shown[i], "x", (i % 4) * 80);
                tryCompare(shown[i], "y", Math.floor(i / 4) * 80);
            }
        }

        function timeline(i) {
            return ProjectModel.timelines[i];
        }

        function outputsOf(timeline, type) {
            return timeline.outputs.filter(function(o) { return o.type === type; });
        }

        function init() {
            TestSupport.setControllers("");
            ProjectModel.resetProject();
            top.panel = createTemporaryObject(panelComponent, top);
            verify(top.panel !== null);
            dropTarget.model = null;
        }

        function cleanup() {
            top.panel = null;
            TestSupport.restoreControllers();
            ProjectModel.resetProject();
        }

        function test_emptyWithoutController() {
            compare(ControllerList.Selected, null);
            compare(shownGroups(), {});
            for (var i = 0; i < boxNames.length; ++i)
                compare(tiles(boxNames[i]).length, 0);
            compare(findChild(top.panel, "OutputDevicesTitle").text, "Output Devices");
        }

        function test_groupsFollowTheController_data() {
            return [
                { tag: "two relays and a servo", config: "Two|1|0||R,R,S",
                  groups: { RelayBox: 2, ServoBox: 1 } },
                { tag: "halvorn", config: TestSupport.halvorn("Halvorn", true),
                  groups: { AudioBox: 1, DigitalBox: 6, RelayBox: 2, ServoBox: 3 } },
                { tag: "one of each", config: "Each|1|0||W,S,R,D,A",
                  groups: { AudioBox: 1, DigitalBox: 1, RelayBox: 1, ServoBox: 1, WirelessBox: 1 } }
            ];
        }

        function test_groupsFollowTheController(data) {
            TestSupport.setControllers(data.config);
            compare(shownGroups(), data.groups);
        }

        function test_tilesCarryTheirOutput() {
            TestSupport.setControllers("Two|1|0||R:Fog,S:Arm,R:Lamp");
            var relays = tiles("RelayBox");
            compare(relays.length, 2);
            compare(relays.map(tileText), ["Fog", "Lamp"]);
            compare(relays.map(function(t) { return t.deviceID; }), [0, 2]);
            compare(relays.map(function(t) { return t.index; }), [0, 1]);
            compare(relays[1].outputModel, ControllerList.Selected.Outputs[2]);
            compare(relays[1].deviceType, Output.RELAY);
            var servo = tiles("ServoBox")[0];
            compare(servo.deviceID, 1);
            compare(tileText(servo), "Arm");
        }

        function test_switchingControllersRebuildsTheGroups() {
            TestSupport.setControllers("A|1|0||R,R,S;B|1|0||D,W");
            compare(shownGroups(), { RelayBox: 2, ServoBox: 1 });
            ControllerList.SelectedIndex = 1;
            compare(shownGroups(), { DigitalBox: 1, WirelessBox: 1 });
            compare(tiles("RelayBox").length, 0);
        }

        function test_nameFollowsTheOutput() {
            TestSupport.setControllers("Two|1|0||R,R");
            ControllerList.Selected.Outputs[1].name = "Smoke";
            compare(tileText(tiles("RelayBox")[1]), "Smoke");
        }

        function test_iconByKind_data() {
            return [
                { tag: "audio", config: "A", group: "AudioBox", icon: "device-audio.png" },
                { tag: "digital", config: "D", group: "DigitalBox", icon: "device-solidstate.png" },
                { tag: "relay", config: "R", group: "RelayBox", icon: "device-relay.png" },
                { tag: "servo", config: "S", group: "ServoBox", icon: "device-rcservo.png" },
                { tag: "wireless", config: "W", group: "WirelessBox", icon: "device-rftrigger.png" }
            ];
        }

        function test_iconByKind(data) {
            TestSupport.setControllers("One|1|0||" + data.config);
            var icon = findChild(tiles(data.group)[0], "DeviceIcon");
            compare(String(icon.source), "qrc:/img/devices/" + data.icon);
            compare(icon.status, Image.Ready);
        }

        function test_heightRule_data() {
            return [
                { tag: "one tile", tiles: 1, expanded: 138 },
                { tag: "four tiles", tiles: 4, expanded: 138 },
                { tag: "five tiles", tiles: 5, expanded: 218 },
                { tag: "six tiles", tiles: 6, expanded: 218 },
                { tag: "nine tiles", tiles: 9, expanded: 298 }
            ];
        }

        function test_heightRule(data) {
            var kinds = [];
            for (var i = 0; i < data.tiles; ++i)
                kinds.push("D");
            TestSupport.setControllers("Many|1|0||" + kinds.join(","));
            var group = box("DigitalBox");
            var grid = findChild(group, "DeviceBoxGrid");
            compare(group.height, data.expanded);
            verify(grid.visible);
            var expander = findChild(group, "DeviceBoxExpander");
            mouseClick(expander);
            compare(group.itemsVisible, 0);
            compare(group.height, 58);
            verify(!grid.visible);
            verify(String(expander.source).indexOf("expander-collapsed.png") >= 0);
            mouseClick(expander);
            compare(group.itemsVisible, 1);
            compare(group.height, data.expanded);
            verify(grid.visible);
            verify(String(expander.source).indexOf("expander-expanded.png") >= 0);
        }

        function test_boxHeight_data() {
            return [
                { tag: "empty", count: 0, shown: 1, height: 58 },
                { tag: "a row", count: 3, shown: 1, height: 138 },
                { tag: "two rows", count: 8, shown: 1, height: 218 },
                { tag: "a started third row", count: 9, shown: 1, height: 298 },
                { tag: "collapsed", count: 9, shown: 0, height: 58 }
            ];
        }

        function test_boxHeight(data) {
            compare(Rules.boxHeight(data.count, data.shown), data.height);
        }

        function test_hiddenTilesStillCountForTheHeight() {
            TestSupport.setControllers("Many|1|0||R,R,R,R,R");
            top.panel.selectedTimeline = timeline(0);
            timeline(0).addOutput(4);
            compare(visibleTiles("RelayBox").length, 4);
            compare(box("RelayBox").height, 218);
        }

        function test_tilesOfPlacedOutputsAreHidden() {
            TestSupport.setControllers("Two|1|0||R,R,S");
            ProjectModel.addTimeline();
            top.panel.selectedTimeline = timeline(0);
            timeline(0).addOutput(1);
            compare(visibleTiles("RelayBox").map(tileText), ["Relay 1"]);
            compare(visibleTiles("ServoBox").length, 1);
            // Another timeline has its own placements.
            top.panel.selectedTimeline = timeline(1);
            compare(visibleTiles("RelayBox").length, 2);
            top.panel.selectedTimeline = timeline(0);
            compare(visibleTiles("RelayBox").map(tileText), ["Relay 1"]);
            // Removing the track brings the tile back.
            timeline(0).removeOutput(timeline(0).outputs[0]);
            compare(visibleTiles("RelayBox").length, 2);
            top.panel.selectedTimeline = null;
            compare(visibleTiles("RelayBox").length, 2);
        }

        function test_tilesFollowANewControllerOnTheShownTimeline() {
            TestSupport.setControllers("Two|1|0||R,R");
            top.panel.selectedTimeline = timeline(0);
            timeline(0).addOutput(0);
            TestSupport.setControllers("Three|1|0||R,R,R");
            // The track stays on the timeline and keeps its relay's tile hidden.
            compare(visibleTiles("RelayBox").map(tileText), ["Relay 2", "Relay 3"]);
        }

        function test_doubleClickAddsTheTrack() {
            TestSupport.setControllers("Two|1|0||R,R,S");
            top.panel.selectedTimeline = timeline(0);
            var relay = tiles("RelayBox")[1];
            waitForLayout("RelayBox");
            mouseDoubleClickSequence(relay);
            var relays = outputsOf(timeline(0), Output.RELAY);
            compare(relays.length, 1);
            compare(relays[0].index, 1);
            compare(relays[0].name, "Relay 2");
            verify(!relay.visible);
            compare(visibleTiles("RelayBox").length, 1);
        }

        function test_pressOnThePanelTakesTheFocus() {
            TestSupport.setControllers("Two|1|0||R,R");
            waitForLayout("RelayBox");
            textField.forceActiveFocus();
            verify(textField.activeFocus);
            mousePress(top.panel, 200, 500);
            mouseRelease(top.panel, 200, 500);
            verify(!textField.activeFocus);
            verify(top.panel.activeFocus);
            // The press still reaches the tiles.
            top.panel.selectedTimeline = timeline(0);
            mouseDoubleClickSequence(tiles("RelayBox")[0]);
            compare(timeline(0).outputs.length, 1);
        }

        function test_doubleClickWithoutTimelineDoesNothing() {
            TestSupport.setControllers("Two|1|0||R,R");
            var relay = tiles("RelayBox")[0];
            waitForLayout("RelayBox");
            mouseDoubleClickSequence(relay);
            compare(timeline(0).outputs.length, 0);
            verify(relay.visible);
        }

        function dragTile(tile, to) {
            var from = tile.mapToItem(top, tile.width / 2, tile.height / 2);
            mousePress(top, from.x, from.y);
            var steps = 10;
            for (var i = 1; i <= steps; ++i) {
                mouseMove(top, from.x + (to.x - from.x) * i / steps,
                          from.y + (to.y - from.y) * i / steps, 10, Qt.LeftButton);
            }
            mouseRelease(top, to.x, to.y);
        }

        function test_droppedTileAddsTheTrack() {
            TestSupport.setControllers("Two|1|0||S,R,R");
            top.panel.selectedTimeline = timeline(0);
            dropTarget.model = timeline(0);
            var relay = tiles("RelayBox")[0];
            var grid = relay.parent;
            waitForLayout("RelayBox");
            dragTile(relay, Qt.point(650, 250));
            var relays = outputsOf(timeline(0), Output.RELAY);
            compare(relays.length, 1);
            compare(relays[0].index, 0);
            verify(!relay.visible);
            // The tile is back in its group, in its place.
            compare(relay.parent, grid);
            compare(childIndex(grid, relay), 0);
        }

        function test_tileDroppedOnTheTimelineViewAddsItsTrack() {
            TestSupport.setControllers("Two|1|0||S,R,R");
            var view = createTemporaryObject(timelineViewComponent, top);
            view.model = timeline(0);
            top.panel.selectedTimeline = timeline(0);
            var relay = tiles("RelayBox")[1];
            waitForLayout("RelayBox");
            dragTile(relay, Qt.point(700, 700));
            var relays = outputsOf(timeline(0), Output.RELAY);
            compare(relays.length, 1);
            compare(relays[0].index, 1);
            verify(!relay.visible);
            verify(tiles("RelayBox")[0].visible);
        }

        function test_tileReleasedElsewhereGoesBack() {
            TestSupport.setControllers("Two|1|0||R,R");
            top.panel.selectedTimeline = timeline(0);
            dropTarget.model = timeline(0);
            var relay = tiles("RelayBox")[0];
            var grid = relay.parent;
            waitForLayout("RelayBox");
            dragTile(relay, Qt.point(420, 600));
            compare(timeline(0).outputs.length, 0);
            verify(relay.visible);
            compare(relay.parent, grid);
            compare(childIndex(grid, relay), 0);
            tryCompare(relay, "x", 0);
            tryCompare(relay, "y", 0);
        }

        function test_tileRisesOutOfThePanelWhileDragged() {
            TestSupport.setControllers("Two|1|0||R,R");
            var relay = tiles("RelayBox")[0];
            var grid = relay.parent;
            waitForLayout("RelayBox");
            var from = relay.mapToItem(top, 40, 40);
            mousePress(top, from.x, from.y);
            mouseMove(top, from.x + 10, from.y + 10, 10, Qt.LeftButton);
            mouseMove(top, from.x + 20, from.y + 20, 10, Qt.LeftButton);
            verify(relay.dragging);
            var scene = top;
            while (scene.parent)
                scene = scene.parent;
            compare(relay.parent, scene);
            // Rising out of the panel does not move it on screen: it keeps following the mouse.
            var before = relay.mapToItem(top, 40, 40);
            mouseMove(top, from.x + 60, from.y + 40, 10, Qt.LeftButton);
            var after = relay.mapToItem(top, 40, 40);
            fuzzyCompare(after.x - before.x, 40, 1);
            fuzzyCompare(after.y - before.y, 20, 1);
            mouseRelease(top, from.x + 60, from.y + 40);
            compare(relay.parent, grid);
        }

        function test_tileVisibility_data() {
            return [
                { tag: "no output", output: null, type: 2, outputs: [], visible: false },
                { tag: "no timeline", output: { index: 1 }, type: 2, outputs: null, visible: true },
                { tag: "same kind and index", output: { index: 1 }, type: 2,
                  outputs: [{ type: 2, index: 1 }], visible: false },
                { tag: "other index", output: { index: 1 }, type: 2,
                  outputs: [{ type: 2, index: 0 }], visible: true },
                { tag: "other kind", output: { index: 1 }, type: 2,
                  outputs: [{ type: 1, index: 1 }], visible: true }
            ];
        }

        function test_tileVisibility(data) {
            compare(Rules.tileVisible(data.output, data.type, data.outputs), data.visible);
        }
    }
}

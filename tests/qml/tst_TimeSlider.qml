import QtQuick 2.1
import QtTest 1.0
import Project 1.0
import Controller 1.0
import "qrc:/qml/qml/Kelvora/Timeline"
import "qrc:/qml/qml/Kelvora/Timeline/TimeMath.js" as TimeMath
import "TestHelpers.js" as Helpers

Item {
    id: top
    width: 1400
    height: 400

    Component {
        id: rulerComponent
        TimeSlider {
            width: 1200
        }
    }

    Component {
        id: viewComponent
        Timeline {
            width: 1400
            height: 400
        }
    }

    // Stands in for a device tile of the output devices panel.
    Component {
        id: tileComponent
        Rectangle {
            property string name: "Relay 1"
            property int deviceID: 7
            width: 20
            height: 20
            Drag.hotSpot.x: 10
            Drag.hotSpot.y: 10
        }
    }

    TestCase {
        name: "TimeSlider"
        when: windowShown

        function init() {
            TestSupport.setControllers("");
            ProjectModel.resetProject();
        }

        function cleanup() {
            PlaybackMgr.stop();
            TestSupport.setControllers("");
            ProjectModel.resetProject();
        }

        function named(root, name) {
            return Helpers.findFirst(root, function(item) { return item.objectName === name; });
        }

        function createView() {
            var view = createTemporaryObject(viewComponent, top, {});
            verify(view !== null);
            view.model = ProjectModel.timelines[0];
            view.commentModel = ProjectModel.timelines[0];
            waitForRendering(view);
            return view;
        }

        // The labels the ruler shows, left to right.
        function rulerTexts(ruler) {
            var legend = named(ruler, "RulerLegend");
            var texts = Helpers.findAll(legend.contentItem, function(item) {
                return item.text !== undefined && item.visible && item.text !== "";
            });
            texts.sort(function(a, b) { return a.parent.x - b.parent.x; });
            return texts.map(function(item) { return item.text; });
        }

        function test_rulerLabels_data() {
            return [
                { tag: "50 ms", resolution: 50, scale: 1.0,
                  texts: ["0ms", "200ms", "400ms", "600ms", "800ms", "1000ms"] },
                { tag: "500 ms", resolution: 500, scale: 1.0,
                  texts: ["0.0s", "2.0s", "4.0s", "6.0s", "8.0s", "10.0s"] },
                { tag: "5000 ms at 0.4", resolution: 5000, scale: 0.4,
                  texts: ["0s", "20s", "40s", "1m0s", "1m20s", "1m40s", "2m0s", "2m20s"] },
                { tag: "5000 ms at 1.6", resolution: 5000, scale: 1.6,
                  texts: ["0.0s", "20.0s"] }
            ];
        }

        function test_rulerLabels(data) {
            var ruler = createTemporaryObject(rulerComponent, top, {
                timeResolution: data.resolution, timeScale: data.scale
            });
            waitForRendering(ruler);
            var texts = rulerTexts(ruler);
            compare(texts.slice(0, data.texts.length), data.texts);
            for (var i = 0; i < data.texts.length; ++i)
                compare(TimeMath.rulerLabel(4 * i, data.resolution, data.scale), data.texts[i]);
        }

        function test_arithmetic_data() {
            return [
                { tag: "x of 7320 ms at 500", f: "timeToX", args: [7320, 1.0, 500], result: 732 },
                { tag: "x at 50 ms, 0.4", f: "timeToX", args: [1000, 0.4, 50], result: 400 },
                { tag: "time of x 732 at 500", f: "xToTime", args: [732, 1.0, 500], result: 7320 },
                { tag: "time rounds", f: "xToTime", args: [733.6, 1.0, 500], result: 7336 },
                { tag: "round down", f: "snapRound", args: [7240, 500], result: 7000 },
                { tag: "round up", f: "snapRound", args: [7320, 500], result: 7500 },
                { tag: "ceil", f: "snapCeil", args: [7010, 500], result: 7500 },
                { tag: "ceil on the grid", f: "snapCeil", args: [7000, 500], result: 7000 },
                { tag: "content time", f: "contentTime", args: [10000], result: 12500 },
                { tag: "cells", f: "cellCount", args: [12500, false], result: 12510 },
                { tag: "full legend", f: "cellCount", args: [12500, true], result: 12500 },
                { tag: "line every fourth", f: "gridLineColor", args: [8, 500, 10000], result: "#BFBFBF" },
                { tag: "line", f: "gridLineColor", args: [9, 500, 10000], result: "#E6E6E6" },
                { tag: "fourth beyond", f: "gridLineColor", args: [20, 500, 10000], result: "#B9B9B9" },
                { tag: "beyond", f: "gridLineColor", args: [21, 500, 10000], result: "#C2C2C2" },
                { tag: "last inside", f: "beyondEnd", args: [19, 500, 10000], result: false },
                { tag: "first beyond", f: "beyondEnd", args: [20, 500, 10000], result: true },
                { tag: "longest", f: "longestRange",
                  args: [[{ rightRange: 3000 }, { rightRange: 9000 }, { rightRange: 5000 }]],
                  result: 9000 },
                { tag: "no timelines", f: "longestRange", args: [[]], result: 0 },
                { tag: "in sight", f: "outOfSight", args: [500, 400, 800], result: false },
                { tag: "right of sight", f: "outOfSight", args: [1201, 400, 800], result: true },
                { tag: "left of sight", f: "outOfSight", args: [399, 400, 800], result: true },
                { tag: "clock at 0", f: "clockText", args: [0], result: "0:00.00" },
                { tag: "clock in hundredths", f: "clockText", args: [4357], result: "0:04.35" },
                { tag: "clock past a minute", f: "clockText", args: [61005], result: "1:01.00" },
                { tag: "clock at ten minutes", f: "clockText", args: [600000], result: "10:00.00" },
                { tag: "seek in a slice", f: "seekTime", args: [4372, 12000], result: 4350 },
                { tag: "seek before the start", f: "seekTime", args: [-80, 12000], result: 0 },
                { tag: "seek past the end", f: "seekTime", args: [13000, 12000], result: 12000 },
                { tag: "anchored", f: "anchoredPosition", args: [5000, 100, 1.0, 500], result: 400 },
                { tag: "anchored at the start", f: "anchoredPosition", args: [500, 100, 1.0, 500],
                  result: 0 },
                { tag: "exact time", f: "exactTimeAt", args: [400, 33, 1.0, 500], result: 4330 }
            ];
        }

        function test_arithmetic(data) {
            compare(TimeMath[data.f].apply(null, data.args), data.result);
        }

        // The closest rung of the zoom ladder at which the whole timeline fits.
        function test_fitZoom_data() {
            return [
                { tag: "10 s in 1000 px", range: 10000, width: 1000, index: 1, scale: 1.0 },
                { tag: "12 s in 1000 px", range: 12000, width: 1000, index: 1, scale: 0.8 },
                { tag: "1 s in 1000 px", range: 1000, width: 1000, index: 0, scale: 1.0 },
                { tag: "1 min in 1000 px", range: 60000, width: 1000, index: 2, scale: 1.6 },
                { tag: "too long: the coarsest", range: 3600000, width: 1000, index: 2, scale: 0.4 }
            ];
        }

        function test_fitZoom(data) {
            var fit = TimeMath.fitZoom(data.range, data.width, [50, 500, 5000], 0.4);
            compare(fit.index, data.index);
            compare(fit.scale, data.scale);
        }

        function test_endHandleDragSnaps() {
            var view = createView();
            var handle = named(view, "RangeHandle");
            compare(view.timeResolution, 500);
            compare(handle.x, 1000, "at the end of 10000 ms");
            // Drag the handle's left edge to 732 px, that is 7320 ms.
            var start = handle.mapToItem(view, 3, handle.height / 2);
            mousePress(view, start.x, start.y);
            // The first pixels of a drag only start it; the pointer goes on until the handle is there.
            var pointerX = start.x;
            for (var i = 0; i < 20 && Math.round(handle.x) !== 732; ++i) {
                pointerX += Math.max(-30, Math.min(30, 732 - handle.x)) || -2;
                mouseMove(view, pointerX, start.y);
            }
            compare(Math.round(handle.x), 732);
            compare(view.ruler.rightRangeMs, 7320, "follows while dragging");
            mouseRelease(view, pointerX, start.y);
            compare(ProjectModel.timelines[0].rightRange, 7500);
            compare(view.rightRange, 7500);
            compare(handle.x, 750);
        }

        function test_modelRangeMovesHandleToTheRealEnd() {
            var view = createView();
            var handle = named(view, "RangeHandle");
            ProjectModel.timelines[0].rightRange = 7320;
            compare(view.rightRange, 7320);
            compare(view.ruler.rightRangeMs, 7320);
            compare(handle.x, 732);
            compare(ProjectModel.timelines[0].rightRange, 7320, "showing it changes nothing");
            view.scaleSlider.zoomIn();
            compare(view.timeScale, 1.4);
            compare(handle.x, 732 * 1.4);
        }

        function test_rulerClickSeeksAndKeepsTheLength() {
            var view = createView();
            var area = named(view, "RulerClickArea");
            mouseClick(area, 430, area.height - 4);
            compare(Number(ProjectModel.timelines[0].playback.time), 4300);
            compare(ProjectModel.timelines[0].rightRange, 10000);
            compare(named(view, "RangeHandle").x, 1000);
        }

        function test_wheelZooms_data() {
            return [
                { tag: "away from the user", delta: 120, scale: 1.4 },
                { tag: "towards the user", delta: -120, scale: 0.6 }
            ];
        }

        function test_wheelZooms(data) {
            var view = createView();
            mouseWheel(named(view, "TrackArea"), 300, 100, 0, data.delta, Qt.NoButton,
                       Qt.ControlModifier);
            compare(view.timeScale, data.scale);
            compare(view.timeResolution, 500);
        }

        function test_playHeadStaysInSight() {
            ProjectModel.timelines[0].rightRange = 60000;
            var view = createView();
            var head = view.playHead;
            compare(view.position, 0);
            ProjectModel.timelines[0].playback.time = 30000;
            tryCompare(head, "x", 3000, 1000);
            tryVerify(function() {
                return head.x >= view.position && head.x <= view.position + view.ruler.width;
            }, 1000, "the view scrolled to the play-head");
            verify(view.position > 0);
            ProjectModel.timelines[0].playback.time = 1000;
            tryCompare(head, "x", 100, 1000);
            tryVerify(function() { return view.position <= 100; }, 1000);
        }

        function test_tracksFollowOutputs() {
            TestSupport.setControllers(TestSupport.halvorn("Halvorn", true));
            verify(ControllerList.Selected !== null);
            var view = createView();
            var timeline = ProjectModel.timelines[0];
            timeline.addOutput(1);
            timeline.addOutput(7);
            compare(timeline.outputs.length, 2);
            compare(view.tracks.length, 2);
            var labels = named(view, "LabelsColumn").children;
            compare(labels.length, 2);
            for (var i = 0; i < 2; ++i) {
                compare(named(labels[i], "TrackLabelName").text, timeline.outputs[i].name);
                verify(view.tracks[i].model === timeline.outputs[i]);
                compare(view.tracks[i].width, named(view, "TrackArea").width);
            }
            var kept = view.tracks[1];
            timeline.removeOutput(timeline.outputs[0]);
            compare(view.tracks.length, 1);
            verify(view.tracks[0] === kept, "the remaining track is kept");
            compare(named(view, "LabelsColumn").children.length, 1);
        }

        function test_dropAddsTheOutput() {
            TestSupport.setControllers(TestSupport.halvorn("Halvorn", true));
            var view = createView();
            var tile = createTemporaryObject(tileComponent, top, { x: 5, y: 5 });
            tile.Drag.active = true;
            tile.x = 600;
            tile.y = 150;
            tile.Drag.active = false;
            compare(ProjectModel.timelines[0].outputs.length, 1);
            compare(ProjectModel.timelines[0].outputs[0].name, ControllerList.Selected.Outputs[7].name);
        }

        function test_droppedTileAddsTheOutputOnce() {
            TestSupport.setControllers(TestSupport.halvorn("Halvorn", true));
            var view = createView();
            var tile = createTemporaryObject(tileComponent, top, { x: 5, y: 5, deviceID: 9 });
            tile.Drag.active = true;
            tile.x = 600;
            tile.y = 150;
            tile.Drag.drop();
            tile.Drag.active = false;
            compare(ProjectModel.timelines[0].outputs.length, 1);
            compare(ProjectModel.timelines[0].outputs[0].name, ControllerList.Selected.Outputs[9].name);
        }

        function test_dropWithoutNameAddsNothing() {
            TestSupport.setControllers(TestSupport.halvorn("Halvorn", true));
            var view = createView();
            var tile = createTemporaryObject(tileComponent, top, { x: 5, y: 5, name: "" });
            tile.Drag.active = true;
            tile.x = 600;
            tile.y = 150;
            tile.Drag.active = false;
            compare(ProjectModel.timelines[0].outputs.length, 0);
        }

        function test_commentBubbles() {
            var view = createView();
            var timeline = ProjectModel.timelines[0];
            compare(view.comments.length, 0);
            timeline.addComment(100, 40);
            timeline.addComment();
            compare(view.comments.length, 2);
            var first = view.comments[0];
            verify(first.model === timeline.comments[0]);
            compare(first.parent.objectName, "CommentLayer");
            compare(first.x, 100);
            view.scaleSlider.zoomIn();
            compare(first.x, 140, "bubbles follow zooming");
            first.deleteComment(first.model);
            compare(timeline.comments.length, 1);
            compare(view.comments.length, 1);
            verify(view.comments[0].model === timeline.comments[0]);
        }
    }
}

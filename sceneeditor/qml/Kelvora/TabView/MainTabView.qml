import QtQuick 2.1
import QtQuick.Controls 1.2
import QtQuick.Dialogs 1.2
import Project 1.0
import "../Styles"
import "../Timeline/Scene"
import "TabSync.js" as TabSync

// The right-hand area of the main window: the scene tab, then one tab per timeline of the
// project, kept in project order.
TabView {
    id: root

    readonly property var selectedTimeline: root._shownTab && root.currentIndex > 0
                                            ? root._shownTab.timeline : null
    readonly property bool allTabsVisible: root.width > root.tabsWidth + 20
    // The width of the tabs side by side: 162 each, overlapping by 5. Reckoned here, because the
    // tab row's own content width is not safe to read while it removes tabs.
    readonly property real tabsWidth: root.count > 0 ? root.count * 157 + 5 : 0
    property real tabX: 0
    // A freshly started program shows one timeline: the view adds it when it is created.
    property bool addFirstTimeline: true
    readonly property Item sceneView: sceneTab.item
    // The tab bar's list of tabs (found once the view exists); the style places its buttons by it.
    property Item _tabRow: null
    property int _removeIndex: -1
    // The timeline the question is about, so that OK removes that one even if the list moved.
    property var _removeTimeline: null
    readonly property Item _shownTab: root.currentIndex >= 0 && root.currentIndex < root.count
                                      ? root.getTab(root.currentIndex) : null
    readonly property Item _shownView: root._shownTab ? root._shownTab.item : null
    property var _timelineComponent: null
    property Component _tabComponent: Component {
        TimelineTab {}
    }
    // The tab view as the synchronisation sees it.
    readonly property var _tabs: ({
        count: function() { return root.count; },
        modelAt: function(i) {
            var tab = root.getTab(i);
            return tab && tab.timeline !== undefined ? tab.timeline : null;
        },
        remove: function(i) { root.removeTab(i); },
        move: function(from, to) { root.moveTab(from, to); },
        create: function(i, timeline) { return root._createTab(i, timeline); }
    })

    signal addTimeline()
    signal removeTimeline(int tabIndex)

    function play() {
        if (root.currentIndex === 0)
            PlaybackMgr.playScene();
        else if (root.selectedTimeline)
            PlaybackMgr.playTimeline(root.selectedTimeline);
    }

    // Zooms the view of the tab shown, the scene's or a timeline's.
    function zoomIn() {
        if (root._shownView)
            root._shownView.scaleSlider.zoomIn();
    }

    function zoomOut() {
        if (root._shownView)
            root._shownView.scaleSlider.zoomOut();
    }

    function addComment() {
        var holder = root.currentIndex === 0 ? ProjectModel : root.selectedTimeline;
        if (holder)
            holder.addComment();
    }

    function scrollLeft() {
        if (!root._tabRow)
            return;
        root.tabX = Math.min(root._tabRow.contentX + 157, root._maxTabOffset());
        root._scrollTo(root.tabX);
    }

    function scrollRight() {
        if (!root._tabRow)
            return;
        root.tabX = Math.max(root._tabRow.contentX - 157, 0);
        root._scrollTo(root.tabX);
    }

    function findTab(model) {
        return TabSync.findTab(root._tabs, model);
    }

    function updateTimelines() {
        if (root._tabRow)
            root.tabX = root._tabRow.contentX;
        if (root.count === 0)
            return;
        var lastAdded = TabSync.synchronise(root._tabs, ProjectModel.timelines);
        if (lastAdded >= 0)
            root.currentIndex = lastAdded + 1;
    }

    // Deleting asks nothing, for a timeline as for a track: Undo brings either back.
    function removeTabRequest(index) {
        root._removeIndex = index;
        root._removeTimeline = ProjectModel.timelines[index] || null;
        root._confirmRemoval();
    }

    function _confirmRemoval() {
        var index = root._removeTimeline ? ProjectModel.getTimelineIndex(root._removeTimeline)
                                         : -1;
        if (index >= 0)
            ProjectModel.removeTimeline(index);
        root._forgetRemoval();
    }

    function _forgetRemoval() {
        root._removeIndex = -1;
        root._removeTimeline = null;
    }

    function _createTab(index, timeline) {
        // Parented: a component held only by a var property is collected as garbage.
        if (!root._timelineComponent)
            root._timelineComponent = Qt.createComponent("qrc:/qml/qml/Kelvora/Timeline/Timeline.qml",
                                                       Component.PreferSynchronous, root);
        var component = root._timelineComponent;
        if (component.status !== Component.Ready) {
            console.warn("Timeline - " + component.errorString());
            return false;
        }
        // Built when first shown: a show of many timelines opens as fast as one of one.
        var tab = root._tabComponent.createObject(null, {
            title: timeline.name,
            timeline: timeline,
            sourceComponent: component
        });
        if (!tab) {
            console.warn("Timeline tab - " + root._tabComponent.errorString());
            return false;
        }
        // A tab given to the view joins at the end.
        tab.parent = root;
        if (index < root.count - 1)
            root.moveTab(root.count - 1, index);
        return true;
    }

    function _maxTabOffset() {
        return root._tabRow ? Math.max(0, root.tabsWidth - root._tabRow.width) : 0;
    }

    function _scrollTo(offset) {
        tabScroll.stop();
        tabScroll.to = offset;
        tabScroll.start();
    }

    function _findTabRow(item) {
        for (var i = 0; i < item.children.length; ++i) {
            var child = item.children[i];
            if (child.objectName === "tabrow")
                return child;
            var found = root._findTabRow(child);
            if (found)
                return found;
        }
        return null;
    }

    style: KVTabViewStyle {}
    clip: true
    frameVisible: false

    onAddTimeline: ProjectModel.addTimeline()
    onRemoveTimeline: root.removeTabRequest(tabIndex)
    Component.onCompleted: {
        root._tabRow = root._findTabRow(root);
        // Every tab keeps its delegate while scrolled out of sight: a delegate the row lets go
        // lingers until the event loop deletes it, and the project's signals must not reach it.
        if (root._tabRow) {
            root._tabRow.cacheBuffer = 17 * 162;
            // The row's own width follows its estimated content width, which follows its width;
            // the reckoned width of the tabs breaks that loop.
            var bar = root._tabRow.parent;
            root._tabRow.width = Qt.binding(function() {
                return Math.min(bar.availableWidth, root.tabsWidth);
            });
        }
        // A fresh project: its first timeline is no step to undo.
        if (root.addFirstTimeline && ProjectModel.timelines.length === 0)
            ProjectModel.resetProject();
        else if (root.addFirstTimeline)
            ProjectModel.addTimeline();
    }

    Connections {
        target: ProjectModel
        function onTimelinesChanged() {
            root.updateTimelines();
        }
    }

    // The list of tabs moves back to the start when its model changes; it keeps where the user
    // scrolled to.
    Connections {
        target: root._tabRow
        function onContentXChanged() {
            var row = root._tabRow;
            if (row.contentX < 0) {
                root.tabX = 0;
                row.contentX = 0;
            } else if (row.contentX === 0 && root.tabX > 0 && !tabScroll.running) {
                row.contentX = Math.min(root.tabX, root._maxTabOffset());
            }
        }
    }

    SmoothedAnimation {
        id: tabScroll
        target: root._tabRow
        property: "contentX"
        duration: 200
        velocity: -1
    }

    Tab {
        id: sceneTab
        title: qsTr("Scene")
        active: true

        // The scene view exists before its tab has joined the tab view; the first synchronisation
        // waits until it has.
        Scene {
            onCreated: Qt.callLater(root.updateTimelines)
        }
    }
}

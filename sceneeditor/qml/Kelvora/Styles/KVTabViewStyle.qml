import QtQuick 2.1
import QtQuick.Controls 1.2
import QtQuick.Controls.Styles 1.2
import Project 1.0
import "../Components"

// The style of the timeline tab view: image tabs that show the playing timeline, rename on a
// double click and close with their "x"; the add button follows the last tab.
TabViewStyle {
    id: style

    readonly property int maxTimelines: ShowLimits.MaxTimelines

    tabOverlap: 5
    frameOverlap: 1
    tabsMovable: false

    frame: Item {}

    tab: Item {
        id: tab

        readonly property int tabIndex: styleData.index
        readonly property bool isScene: tab.tabIndex === 0
        readonly property var model: tab.isScene ? ProjectModel
                                                 : (ProjectModel.timelines[tab.tabIndex - 1] || null)
        readonly property bool renaming: title.renaming
        readonly property bool hovered: imagesArea.containsMouse || closeArea.containsMouse
        readonly property string _look: (styleData.selected ? "" : "-unactive")
                                        + (tab.hovered ? "-hover" : "-normal")

        function startRename() {
            title.renaming = true;
            title.forceActiveFocus();
            title.selectAll();
        }

        function _store() {
            if (!tab.isScene && tab.model)
                tab.model.name = title.text;
        }

        objectName: "Tab" + tab.tabIndex
        implicitWidth: 162
        implicitHeight: 26

        // The images begin at the tab's left edge: the tab row clips, and the first tab would
        // lose its rounded corner otherwise.
        Row {
            Image { source: "qrc:/img/tab-left" + tab._look + ".png" }
            Image { source: "qrc:/img/tab-right" + tab._look + ".png" }
        }

        TextInput {
            id: title

            property bool renaming: false
            property string _before: ""

            objectName: "TabTitle"
            x: 10
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(Math.max(title.contentWidth + 2, 10), 100)
            clip: true
            readOnly: !title.renaming
            // Out of renaming the elided copy below shows the name.
            opacity: title.renaming ? 1 : 0
            autoScroll: title.renaming
            selectByMouse: title.renaming
            font.pointSize: 10
            font.letterSpacing: 1
            color: tab.isScene ? "#008CDF" : "black"
            selectionColor: "#008CDF"
            selectedTextColor: "white"
            text: tab.model && tab.model.name ? tab.model.name : styleData.title
            cursorDelegate: Rectangle {
                width: 1
                color: "black"
                visible: title.cursorVisible
            }

            onRenamingChanged: {
                if (title.renaming)
                    title._before = title.text;
            }
            onActiveFocusChanged: {
                if (title.activeFocus || !title.renaming)
                    return;
                tab._store();
                title.renaming = false;
                title.cursorVisible = false;
            }
            Keys.onReturnPressed: {
                tab._store();
                tab.forceActiveFocus();
            }
            Keys.onEnterPressed: {
                tab._store();
                tab.forceActiveFocus();
            }
            Keys.onEscapePressed: {
                title.text = title._before;
                tab.forceActiveFocus();
            }
        }

        // A long name is cut at its end, with an ellipsis.
        Text {
            objectName: "TabTitleShown"
            x: title.x
            anchors.verticalCenter: parent.verticalCenter
            width: title.width
            visible: !title.renaming
            elide: Text.ElideRight
            text: title.text
            font: title.font
            color: title.color
        }

        Image {
            objectName: "TabPlayingMark"
            x: title.x + title.width + 10
            anchors.verticalCenter: parent.verticalCenter
            source: "qrc:/img/icons/playing.png"
            opacity: tab.model && tab.model.playback
                     && tab.model.playback.state === Playback.PLAYING ? 1 : 0

            Behavior on opacity {
                NumberAnimation { duration: 200 }
            }
        }

        // A click makes the tab current after a moment, unless a second click makes it a
        // double click, which renames.
        MouseArea {
            id: imagesArea
            objectName: "TabClickArea"
            width: parent.width
            height: parent.height
            hoverEnabled: true
            enabled: !title.renaming
            onClicked: {
                // Ends a renaming under way in another tab.
                tab.forceActiveFocus();
                if (clickTimer.running) {
                    clickTimer.stop();
                    if (!tab.isScene)
                        tab.startRename();
                } else {
                    clickTimer.start();
                }
            }
        }

        Timer {
            id: clickTimer
            interval: 200
            onTriggered: control.currentIndex = tab.tabIndex
        }

        Text {
            objectName: "TabCloseMark"
            x: parent.width - 10 - width
            width: 20
            height: 26
            visible: !tab.isScene
            text: "x"
            color: "gray"
            font.pointSize: 9
            style: Text.Sunken
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            opacity: closeArea.containsMouse ? 0.8 : 1

            MouseArea {
                id: closeArea
                anchors.fill: parent
                hoverEnabled: true
                enabled: parent.visible
                onClicked: control.removeTimeline(tab.tabIndex - 1)
            }
        }
    }

    tabBar: Item {
        // Only the main tab view knows its tab row; on any other tab view the button stays left.
        readonly property Item _row: control._tabRow !== undefined ? control._tabRow : null

        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 1
            color: "#c7c7c7"
        }

        ImageFitButton {
            objectName: "AddTimelineButton"
            toolTip: qsTr("Add a timeline")
            x: parent._row ? parent._row.x + Math.min(control.tabsWidth - parent._row.contentX,
                                                      parent._row.width) - 2
                           : 0
            anchors.verticalCenter: parent.verticalCenter
            visible: ProjectModel.timelines.length < style.maxTimelines
            normalState: "qrc:/img/addtimeline-normal.png"
            hoveredState: "qrc:/img/addtimeline-hover.png"
            pressedState: "qrc:/img/addtimeline-hover.png"
            // One timeline per click, however long the button is held.
            holdDelayTime: 24 * 3600 * 1000
            onButtonClicked: control.addTimeline()
        }
    }

    rightCorner: Item {
        readonly property bool _shown: control.allTabsVisible === false

        // Leaves room for the add button between the last tab and the scroll buttons.
        implicitWidth: _shown ? 22 + scrollButtons.width + 2 : 0
        implicitHeight: 26
        visible: _shown

        Row {
            id: scrollButtons
            anchors.right: parent.right
            anchors.rightMargin: 2
            anchors.verticalCenter: parent.verticalCenter
            spacing: -3

            ImageFitButton {
                objectName: "ScrollTabsLeftButton"
                toolTip: qsTr("Show the earlier tabs")
                normalState: "qrc:/img/scrollTabsLeft-normal.png"
                hoveredState: "qrc:/img/scrollTabsLeft-hover.png"
                pressedState: "qrc:/img/scrollTabsLeft-hover.png"
                // The arrows move the tabs the way they point: left brings the earlier ones.
                onButtonClicked: control.scrollRight()
            }

            ImageFitButton {
                objectName: "ScrollTabsRightButton"
                toolTip: qsTr("Show the later tabs")
                normalState: "qrc:/img/scrollTabsRight-normal.png"
                hoveredState: "qrc:/img/scrollTabsRight-hover.png"
                pressedState: "qrc:/img/scrollTabsRight-hover.png"
                onButtonClicked: control.scrollLeft()
            }
        }
    }
}

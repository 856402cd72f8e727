import QtQuick 2.1
import QtQuick.Controls 1.2
import QtQuick.Controls 1.2 as Standard
import QtQuick.Controls.Styles 1.2
import QtQuick.Window 2.2
import Controller 1.0
import Project 1.0
import "../Components"
import "../Components/UndoSteps.js" as UndoSteps
import "TransitionRules.js" as TransitionRules
import "Focus.js" as Focus

// What a timeline does at its end: play to the end or loop until a trigger, then which timeline
// follows. OK stores the form in the timeline's transition; Cancel stores nothing and shows the
// stored transition again.
Rectangle {
    id: root

    property QtObject model: null
    readonly property int goToIndex: destinationBox.currentIndex
    property int triggerIndex: 0
    readonly property string triggerLabel: triggerBox.currentText
    readonly property int triggerDelay: delayBox.value
    // One flag per timeline: the targets of a random choice.
    property var random: []
    readonly property bool canConfirm: root.model !== null
                                       && TransitionRules.canConfirm(root.goToIndex,
                                                                     root._timelines.length,
                                                                     root.random)
    // The hosting window reused for every opening: each showing starts from the stored values.
    readonly property int _windowVisibility: root.Window.visibility
    property bool _windowShown: false
    property var _timelines: []
    property var _names: []
    readonly property var _triggers: ControllerList.Selected ? ControllerList.Selected.Triggers : []

    signal ok()
    signal cancel()

    // Rebuilds the timeline lists and shows the stored transition.
    function reload() {
        root._rebuildLists();
        if (!root.model)
            return;
        var transition = root.model.transition;
        root._showType(transition.type);
        root._showTrigger(transition.triggerIndex);
        delayBox.value = transition.triggerDelay;
    }

    function confirm() {
        if (!root.canConfirm)
            return;
        var transition = root.model.transition;
        var count = root._timelines.length;
        var type = endButton.checked ? TimelineTransition.RUNTOEND : TimelineTransition.ONTRIGGER;
        var trigger = TransitionRules.triggerIndexToStore(root.triggerIndex, root._triggers.length,
                                                          transition.triggerIndex);
        var delay = TransitionRules.snapDelay(delayBox.value);
        var destinations = TransitionRules.destinationsToStore(root.goToIndex, count, root.random);
        UndoSteps.asStep(ProjectModel, qsTr("Transition"), function() {
            transition.type = type;
            transition.triggerIndex = trigger;
            transition.triggerDelay = delay;
            transition.destinationIndices = destinations;
        });
        root.ok();
    }

    function dismiss() {
        root.cancel();
        root.reload();
    }

    function focusDefault() {
        okButton.forceActiveFocus();
    }

    function _rebuildLists() {
        var timelines = ProjectModel.timelines;
        var names = [];
        for (var i = 0; i < timelines.length; ++i)
            names.push(timelines[i].name);
        // Renaming keeps the list: its watchers stay while one of them is reporting.
        if (!TransitionRules.sameItems(timelines, root._timelines))
            root._timelines = timelines;
        root._names = names;
        destinationBox.model = TransitionRules.choices(names);
        root._showDestinations(root.model ? root.model.transition.destinationIndices : []);
    }

    function _showDestinations(indices) {
        var view = TransitionRules.destinationView(indices, root._timelines.length);
        root.random = view.checked;
        destinationBox.currentIndex = view.choice;
        // New delegates: a ticked box no longer follows its binding once it was clicked.
        targets.model = root._names.slice();
    }

    function _setTarget(index, checked) {
        var flags = root.random.slice();
        flags[index] = checked;
        root.random = flags;
    }

    function _showType(type) {
        if (type === TimelineTransition.ONTRIGGER)
            triggerButton.checked = true;
        else
            endButton.checked = true;
    }

    function _showTrigger(index) {
        root.triggerIndex = index;
        triggerBox.currentIndex = index >= 0 && index < triggerBox.count ? index : -1;
    }

    width: 500
    height: 260
    color: "#E5E5E5"

    Keys.onEscapePressed: root.dismiss()

    Component.onCompleted: {
        root._windowShown = root._windowVisibility !== Window.Hidden;
        root.reload();
        root.focusDefault();
    }
    onModelChanged: root.reload()
    on_WindowVisibilityChanged: {
        var shown = root._windowVisibility !== Window.Hidden;
        if (shown && !root._windowShown) {
            root.reload();
            root.focusDefault();
        }
        root._windowShown = shown;
    }

    Connections {
        target: root.model ? root.model.transition : null
        function onTypeChanged() {
            root._showType(root.model.transition.type);
        }
        function onTriggerIndexChanged() {
            root._showTrigger(root.model.transition.triggerIndex);
        }
        function onTriggerDelayChanged() {
            delayBox.value = root.model.transition.triggerDelay;
        }
        function onDestIndicesChanged() {
            root._showDestinations(root.model.transition.destinationIndices);
        }
    }

    Connections {
        target: ProjectModel
        function onTimelinesChanged() {
            root._rebuildLists();
        }
    }

    // A renamed timeline is renamed in both lists.
    Item {
        visible: false

        Repeater {
            model: root._timelines

            Item {
                Connections {
                    target: modelData
                    function onNameChanged() {
                        root._rebuildLists();
                    }
                }
            }
        }
    }

    Row {
        id: header
        x: 20
        y: 20
        spacing: 30

        Image {
            source: "qrc:/img/icons/timeline-normal.png"
        }

        Text {
            objectName: "transitionTimelineName"
            anchors.verticalCenter: parent.verticalCenter
            text: root.model ? root.model.name : ""
            font.bold: true
        }
    }

    ExclusiveGroup {
        id: kindGroup
    }

    // Labels at 8 points, so that the trigger row fits the form's 500 pixels.
    Component {
        id: compactRadio
        RadioButtonStyle {
            label: Text {
                text: control.text
                font.pointSize: 8
                color: control.enabled ? "black" : "gray"
            }
        }
    }

    // The kit has a GroupBox of its own; this one is the standard control.
    Standard.GroupBox {
        id: transitionBox
        objectName: "transitionBox"
        title: qsTr("Transition")
        anchors.top: header.bottom
        anchors.topMargin: 15
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 55
        anchors.left: parent.left
        anchors.leftMargin: 5
        anchors.right: parent.right
        anchors.rightMargin: 5

        Column {
            spacing: 4

            RadioButton {
                id: endButton
                objectName: "playToEndButton"
                text: qsTr("Play to the end of the timeline")
                exclusiveGroup: kindGroup
                checked: true
                style: compactRadio
            }

            Row {
                spacing: 4

                RadioButton {
                    id: triggerButton
                    objectName: "loopUntilTriggerButton"
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("Loop the timeline until trigger: ")
                    exclusiveGroup: kindGroup
                    style: compactRadio
                }

                ComboBox {
                    id: triggerBox
                    objectName: "triggerBox"
                    width: 130
                    anchors.verticalCenter: parent.verticalCenter
                    enabled: triggerButton.checked
                    model: root._triggers
                    textRole: "name"
                    onActivated: root.triggerIndex = index
                    onCountChanged: root._showTrigger(root.triggerIndex)
                }

                SpinBox {
                    id: delayBox
                    objectName: "delayBox"
                    width: 60
                    height: 20
                    anchors.verticalCenter: parent.verticalCenter
                    enabled: triggerButton.checked
                    minimumValue: 0
                    maximumValue: 131000
                    stepSize: ShowLimits.SliceMs
                    onEditingFinished: delayBox.value = TransitionRules.snapDelay(delayBox.value)
                }

                Text {
                    objectName: "delayCaption"
                    anchors.verticalCenter: parent.verticalCenter
                    enabled: triggerButton.checked
                    text: qsTr("Delay (ms)")
                    font.pointSize: 8
                    color: enabled ? "black" : "gray"
                }
            }

            HorizontalLine {
                width: transitionBox.width - 20
            }

            Row {
                spacing: 10

                Text {
                    y: 4
                    text: qsTr("Then go to:")
                    font.pointSize: 8
                }

                ComboBox {
                    id: destinationBox
                    objectName: "destinationBox"
                    width: 180
                }

                ScrollView {
                    id: targetList
                    objectName: "randomTargetList"
                    width: 200
                    height: 48
                    frameVisible: true
                    visible: TransitionRules.isRandom(destinationBox.currentIndex,
                                                      root._timelines.length)

                    Column {
                        Repeater {
                            id: targets

                            CheckBox {
                                objectName: "randomTarget" + index
                                text: modelData
                                checked: root.random[index] === true
                                onClicked: root._setTarget(index, checked)
                            }
                        }
                    }
                }
            }
        }
    }

    Row {
        anchors.right: parent.right
        anchors.rightMargin: 15
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 15
        spacing: 10

        KelvoraButton {
            id: okButton
            objectName: "transitionOkButton"
            width: 110
            label: qsTr("OK")
            focus: true
            enabled: root.canConfirm
            Keys.onTabPressed: Focus.moveTo(cancelButton)
            Keys.onBacktabPressed: Focus.moveTo(cancelButton)
            Keys.onReturnPressed: root.confirm()
            Keys.onEnterPressed: root.confirm()
            onButtonClicked: root.confirm()
        }

        KelvoraButton {
            id: cancelButton
            objectName: "transitionCancelButton"
            width: 110
            label: qsTr("Cancel")
            Keys.onTabPressed: Focus.moveTo(okButton)
            Keys.onBacktabPressed: Focus.moveTo(okButton)
            Keys.onReturnPressed: root.dismiss()
            Keys.onEnterPressed: root.dismiss()
            onButtonClicked: root.dismiss()
        }
    }
}

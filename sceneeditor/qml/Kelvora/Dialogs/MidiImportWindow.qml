import QtQuick 2.1
import QtQuick.Controls 1.2
import QtQuick.Window 2.1
import "../Styles"
import "MidiRules.js" as Rules

// Which output each note of a MIDI song drives. openFor() shows it for a song's summary and the
// timeline; "Import" reports the rules in accepted().
Window {
    id: root

    property var song: ({ lengthMs: 0, tempoChanges: 0, keys: [], controllers: [] })
    property QtObject timeline: null
    property var targetList: []
    property var targetChoices: []
    property var sourceChoices: []
    readonly property bool longer: root.timeline !== null && root.song.lengthMs > root.timeline.rightRange
    readonly property alias growBox: growBox

    signal accepted(var rules, bool grow)

    function openFor(song, timeline) {
        root.song = song;
        root.timeline = timeline;
        root.targetList = Rules.targets(timeline ? timeline.outputs : []);
        var none = [];
        for (var i = 0; i < song.keys.length; ++i)
            none.push(0);
        root.targetChoices = none.slice();
        root.sourceChoices = none.slice();
        growBox.checked = true;
        root.show();
        root.raise();
        root.requestActivate();
    }

    function choose(row, target, source) {
        var t = root.targetChoices.slice();
        var s = root.sourceChoices.slice();
        t[row] = target;
        s[row] = source;
        root.targetChoices = t;
        root.sourceChoices = s;
    }

    function rules() {
        return Rules.rules(root.song.keys, root.targetList, root.targetChoices, root.sourceChoices,
                           root.song.controllers);
    }

    function accept() {
        var chosen = root.rules();
        var grow = root.longer && growBox.checked;
        root.close();
        root.accepted(chosen, grow);
    }

    title: qsTr("Import MIDI")
    flags: Qt.Dialog
    modality: Qt.WindowModal
    visible: false
    width: 520
    height: 380
    minimumWidth: 420
    minimumHeight: 240
    color: "#E5E5E5"

    Text {
        id: caption
        objectName: "MidiSongText"
        x: 12
        y: 10
        width: parent.width - 24
        wrapMode: Text.WordWrap
        text: qsTr("The song lasts %1 (%2). Choose the output each note drives; a servo takes "
                   + "its angle from the velocity or from a controller.")
              .arg(Rules.lengthText(root.song.lengthMs)).arg(Rules.tempoText(root.song.tempoChanges))
    }

    ScrollView {
        id: scroll
        x: 12
        anchors.top: caption.bottom
        anchors.topMargin: 8
        anchors.bottom: growBox.top
        anchors.bottomMargin: 8
        width: parent.width - 24

        Column {
            spacing: 4
            Repeater {
                model: root.song.keys.length
                Row {
                    id: keyRow
                    objectName: "MidiKeyRow" + index
                    spacing: 8
                    readonly property int row: index
                    Text {
                        width: 200
                        height: 24
                        verticalAlignment: Text.AlignVCenter
                        elide: Text.ElideRight
                        text: Rules.keyText(root.song.keys[keyRow.row])
                    }
                    // The box sets its own index when its model comes, so the choice is held by
                    // Binding elements, which apply again on every change.
                    ComboBox {
                        id: targetBox
                        objectName: "MidiTargetBox"
                        width: 140
                        model: root.targetList.map(function(t) { return t.text; })
                        onActivated: root.choose(keyRow.row, index, root.sourceChoices[keyRow.row] || 0)
                        Binding {
                            target: targetBox
                            property: "currentIndex"
                            value: root.targetChoices[keyRow.row] || 0
                        }
                    }
                    ComboBox {
                        id: sourceBox
                        objectName: "MidiSourceBox"
                        width: 120
                        visible: {
                            var t = root.targetList[root.targetChoices[keyRow.row] || 0];
                            return t !== undefined && t.servo;
                        }
                        model: Rules.sources(root.song.controllers, root.song.keys[keyRow.row].channel)
                               .map(function(s) { return s.text; })
                        onActivated: root.choose(keyRow.row, root.targetChoices[keyRow.row] || 0, index)
                        Binding {
                            target: sourceBox
                            property: "currentIndex"
                            value: root.sourceChoices[keyRow.row] || 0
                        }
                    }
                }
            }
        }
    }

    CheckBox {
        id: growBox
        objectName: "MidiGrowBox"
        x: 12
        anchors.bottom: buttons.top
        anchors.bottomMargin: 8
        visible: root.longer
        text: qsTr("Make the timeline %1 long, as the song is")
              .arg(Rules.lengthText(Math.ceil(root.song.lengthMs / 50) * 50))
    }

    Row {
        id: buttons
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 10
        spacing: 8
        Button {
            objectName: "MidiImportButton"
            text: qsTr("Import")
            style: KVButtonStyle {}
            enabled: root.rules().length > 0
            onClicked: root.accept()
        }
        Button {
            objectName: "MidiCancelButton"
            text: qsTr("Cancel")
            style: KVButtonStyle {}
            onClicked: root.close()
        }
    }
}

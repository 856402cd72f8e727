import QtQuick 2.1
import QtQuick.Dialogs 1.2
import Project 1.0
import "../Dialogs"

// The files of other tools for one timeline: the file dialogs, the reading's progress and what
// came of it. importCsvFrom() and exportCsvTo() do the work once a file is chosen.
Item {
    id: root

    property QtObject timeline: null
    readonly property alias exchange: exchange
    readonly property alias progressWindow: progressWindow
    readonly property alias resultBox: resultBox
    readonly property alias midiWindow: midiWindow
    readonly property var fileDialogs: [importDialog, exportDialog, importMidiDialog,
                                        exportMidiDialog]
    property string lastMessage: ""

    function importCsv() {
        importDialog.open();
    }

    function exportCsv() {
        exportDialog.open();
    }

    function importMidi() {
        importMidiDialog.open();
    }

    function exportMidi() {
        exportMidiDialog.open();
    }

    function importMidiFrom(url) {
        progressWindow.text = qsTr("Reading %1").arg(String(url).replace(/^.*\//, ""));
        exchange.readMidi(url);
    }

    function exportMidiTo(url) {
        if (exchange.exportMidi(root.timeline, url))
            root._tell(false, qsTr("Timeline exported"), qsTr("The timeline was written to %1.")
                       .arg(decodeURIComponent(String(url).replace(/^file:\/\//, ""))));
    }

    function importCsvFrom(url) {
        progressWindow.text = qsTr("Reading %1").arg(String(url).replace(/^.*\//, ""));
        exchange.kind = "CSV";
        exchange.importCsv(root.timeline, url);
    }

    function exportCsvTo(url) {
        if (exchange.exportCsv(root.timeline, url))
            root._tell(false, qsTr("Timeline exported"), qsTr("The timeline was written to %1.")
                       .arg(decodeURIComponent(String(url).replace(/^file:\/\//, ""))));
    }

    function _tell(error, title, text) {
        root.lastMessage = text;
        resultBox.icon = error ? StandardIcon.Critical : StandardIcon.Information;
        resultBox.title = title;
        resultBox.text = text;
        resultBox.open();
    }

    TimelineExchange {
        id: exchange
        objectName: "TimelineExchange"
        onBusyChanged: progressWindow.visible = busy
        onFailed: root._tell(true, qsTr("Export failed"), message)
        property string kind: "CSV"
        onFinished: {
            if (ok)
                root._tell(false, qsTr("%1 imported").arg(kind),
                           message !== "" ? message : qsTr("The timeline holds the file's values."));
            else
                root._tell(true, qsTr("%1 not imported").arg(kind), message);
        }
        onMidiRead: {
            if (!ok)
                root._tell(true, qsTr("MIDI not imported"), message);
            else if (song.keys.length === 0 && song.controllers.length === 0)
                root._tell(true, qsTr("MIDI not imported"), qsTr("The song has no notes."));
            else
                midiWindow.openFor(song, root.timeline);
        }
    }

    ExchangeProgressWindow {
        id: progressWindow
        objectName: "ExchangeProgressWindow"
        value: exchange.progress
        onCancel: exchange.cancel()
    }

    MidiImportWindow {
        id: midiWindow
        objectName: "MidiImportWindow"
        onAccepted: {
            exchange.kind = "MIDI";
            exchange.applyMidi(root.timeline, rules, grow);
        }
    }

    MessageDialog {
        id: resultBox
        objectName: "ExchangeResultBox"
        standardButtons: StandardButton.Ok
        modality: Qt.WindowModal
    }

    FileDialog {
        id: importDialog
        title: qsTr("Import CSV into Timeline")
        nameFilters: [qsTr("CSV table (*.csv)"), qsTr("All files (*)")]
        selectExisting: true
        modality: Qt.WindowModal
        onAccepted: root.importCsvFrom(fileUrl)
    }

    FileDialog {
        id: importMidiDialog
        title: qsTr("Import MIDI")
        nameFilters: [qsTr("MIDI song (*.mid *.midi *.smf)"), qsTr("All files (*)")]
        selectExisting: true
        modality: Qt.WindowModal
        onAccepted: root.importMidiFrom(fileUrl)
    }

    FileDialog {
        id: exportMidiDialog
        title: qsTr("Export MIDI")
        nameFilters: [qsTr("MIDI song (*.mid)")]
        defaultSuffix: "mid"
        selectExisting: false
        modality: Qt.WindowModal
        onAccepted: root.exportMidiTo(fileUrl)
    }

    FileDialog {
        id: exportDialog
        title: qsTr("Export Timeline as CSV")
        nameFilters: [qsTr("CSV table (*.csv)")]
        defaultSuffix: "csv"
        selectExisting: false
        modality: Qt.WindowModal
        onAccepted: root.exportCsvTo(fileUrl)
    }
}

import QtQuick 2.1
import QtQuick.Controls 1.2
import QtQuick.Window 2.1
import Project 1.0
import Controller 1.0
import "../Components"
import "../Styles"
import "SupportReport.js" as Report

// What support needs to know about this installation, gathered each time the window opens and
// copied to the clipboard in one go.
Window {
    id: root

    property int logLines: 20
    property string logPath: SupportInfo.logFilePath()
    readonly property string reportText: root._report

    property string _report: ""

    function refresh() {
        var deploying = ProjectModel.state !== ProjectModel.READY;
        var controllers = [];
        var list = ControllerList.Controllers;
        for (var i = 0; i < list.length; ++i) {
            controllers.push({
                pluginName: list[i].pluginName,
                name: list[i].Name,
                status: Report.controllerStatus(deploying ? false : list[i].online, deploying)
            });
        }
        var tail = SupportInfo.logTail(root.logPath, root.logLines);
        root._report = Report.compose({
            version: ProjectModel.version,
            qtVersion: SupportInfo.qtVersion,
            controllers: controllers,
            logPath: root.logPath,
            logLines: tail.lines,
            logError: tail.error
        });
        copyNotice.text = "";
    }

    function copyReport() {
        copyNotice.text = SupportInfo.copyToClipboard(root._report)
                ? qsTr("Copied to the clipboard.")
                : qsTr("The clipboard did not take the text.");
    }

    objectName: "TechnicalSupportWindow"
    title: qsTr("Technical Support")
    width: 600
    height: 500
    modality: Qt.ApplicationModal
    flags: Qt.Dialog
    visible: false

    onVisibleChanged: {
        if (root.visible)
            root.refresh();
    }

    BackgroundImage {}

    TextArea {
        objectName: "SupportReport"
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: buttons.top
        anchors.margins: 10
        readOnly: true
        textFormat: TextEdit.PlainText
        wrapMode: TextEdit.NoWrap
        font.family: "monospace"
        text: root._report
    }

    Row {
        id: buttons
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 10
        spacing: 10

        Text {
            id: copyNotice
            objectName: "CopyNotice"
            anchors.verticalCenter: parent.verticalCenter
            color: "#2C343C"
        }
        Button {
            objectName: "CopyToClipboardButton"
            text: qsTr("Copy to Clipboard")
            style: KVButtonStyle { fontSize: 10 }
            onClicked: root.copyReport()
        }
        Button {
            objectName: "CloseSupportButton"
            text: qsTr("Close")
            style: KVButtonStyle { fontSize: 10 }
            onClicked: root.close()
        }
    }
}

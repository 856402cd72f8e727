import QtQuick 2.1
import QtQuick.Controls 1.2
import QtQuick.Controls.Styles 1.2
import Project 1.0

// The content of the about box: the logo, the about page and the program version.
Item {
    id: root

    property string aboutPage: ProjectModel.aboutPage
    property string version: ProjectModel.version

    Column {
        anchors.top: parent.top
        anchors.topMargin: 10
        anchors.bottom: versionArea.top
        anchors.horizontalCenter: parent.horizontalCenter
        width: parent.width - 20
        spacing: 10

        Image {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 120
            height: 123
            source: "qrc:/img/zantiroLogoWSlogan.png"
        }

        TextArea {
            objectName: "AboutPage"
            width: parent.width
            height: parent.height - 123 - parent.spacing
            readOnly: true
            frameVisible: false
            textFormat: TextEdit.RichText
            wrapMode: TextEdit.Wrap
            text: root.aboutPage
            backgroundVisible: false
        }
    }

    TextArea {
        id: versionArea
        objectName: "AboutVersion"
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        width: parent.width - 20
        height: 40
        readOnly: true
        frameVisible: false
        backgroundVisible: false
        textFormat: TextEdit.RichText
        text: "<center>Zantiro Scene Builder version: " + root.version + "</center>"
    }
}

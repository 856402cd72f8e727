import QtQuick 2.1

Rectangle {
    id: root

    property alias input: field.text
    property alias textInput: field

    width: 100
    height: 24
    border.color: field.activeFocus ? "#59C8E3" : "#C6C6C6"

    TextInput {
        id: field
        anchors.fill: parent
        anchors.leftMargin: 5
        anchors.rightMargin: 5
        // Only clear of the border: the text is centred, and more would cut the digits of a
        // low box.
        anchors.topMargin: 1
        anchors.bottomMargin: 1
        verticalAlignment: TextInput.AlignVCenter
        font.pointSize: 8
        clip: true
        selectByMouse: true
        selectionColor: "#008CDF"
        selectedTextColor: "white"
        cursorVisible: activeFocus
        enabled: root.enabled
    }

    Rectangle {
        anchors.fill: parent
        color: "grey"
        opacity: 0.15
        visible: !root.enabled
    }
}

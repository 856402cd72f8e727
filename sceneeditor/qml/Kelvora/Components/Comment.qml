import QtQuick 2.1

// A note bubble on a timeline view, bound to a Comment model object (text, x, y). xPos and yPos
// are unscaled pixels; the bubble sits at xPos * timeScale.
Image {
    id: root

    property var model: null
    property bool active: false
    property alias commentText: textField.text
    property int index: -1
    property real timeScale: 1.0
    property int xPos: 0
    property int yPos: 0
    // How long the text box stays after the mouse has left, and how long it takes to fade, in ms.
    property int hideDelay: 1000
    property int fadeDuration: 300
    readonly property bool textBoxShown: root._boxShown

    property bool _boxShown: false
    // The first focus of the field selects the starting text, so that typing replaces it.
    property bool _focusedOnce: false

    signal deleteComment(var model)
    // Around the writes of both coordinates at the end of a drag: one move.
    signal moveBegins()
    signal moveEnds()

    function setActive() {
        root.forceActiveFocus();
        activateTimer.restart();
    }

    function setEditable() {
        root.setActive();
        root._showBox();
        textField.forceActiveFocus();
    }

    function setTimeScale(scale) {
        root.timeScale = scale;
    }

    function _bindPosition() {
        root.x = Qt.binding(function() { return root.xPos * root.timeScale; });
        root.y = Qt.binding(function() { return root.yPos; });
    }

    function _readModel() {
        if (!root.model)
            return;
        root.commentText = root.model.text;
        root.xPos = root.model.x;
        root.yPos = root.model.y;
    }

    // The box appears at once, so that its text field can take the focus; only hiding fades.
    function _showBox() {
        fade.stop();
        textBox.opacity = 1;
        root._boxShown = true;
    }

    function _hideBox() {
        root._boxShown = false;
        fade.restart();
    }

    function _pointerOver() {
        return bubbleArea.containsMouse || boxArea.containsMouse || deleteArea.containsMouse;
    }

    // Someone writing in the box or pointing at it keeps it.
    function _keepsBox() {
        return root._pointerOver() || textField.activeFocus;
    }

    function _left() {
        hideTimer.restart();
    }

    source: root.active || bubbleArea.containsMouse ? "qrc:/img/buttons/comment-hover.png"
                                                     : "qrc:/img/buttons/comment-normal.png"
    x: root.xPos * root.timeScale
    y: root.yPos
    Drag.hotSpot.x: 10
    Drag.hotSpot.y: 10

    onModelChanged: root._readModel()
    // Writing back only what differs keeps a freshly bound bubble from marking the project dirty.
    onCommentTextChanged: {
        if (root.model && root.model.text !== root.commentText)
            root.model.text = root.commentText;
    }
    onXPosChanged: {
        if (root.model && root.model.x !== root.xPos)
            root.model.x = root.xPos;
    }
    onYPosChanged: {
        if (root.model && root.model.y !== root.yPos)
            root.model.y = root.yPos;
    }
    onActiveChanged: {
        if (!root.active) {
            textField.cursorVisible = false;
            hideTimer.restart();
        }
    }
    onActiveFocusChanged: focusCheck.restart()
    Component.onCompleted: {
        root._readModel();
        if (root.model && root.model.takeFresh && root.model.takeFresh())
            root.setEditable();
    }

    Connections {
        target: root.model
        ignoreUnknownSignals: true
        function onTextChanged() {
            if (root.commentText !== root.model.text)
                root.commentText = root.model.text;
        }
        function onXChanged() {
            if (root.xPos !== root.model.x)
                root.xPos = root.model.x;
        }
        function onYChanged() {
            if (root.yPos !== root.model.y)
                root.yPos = root.model.y;
        }
    }

    Timer {
        id: activateTimer
        interval: 5
        onTriggered: root.active = true
    }

    // The focus moves between the bubble and its text field; only when it has left both is the
    // bubble no longer active.
    Timer {
        id: focusCheck
        interval: 1
        onTriggered: {
            if (!root.activeFocus && !textField.activeFocus)
                root.active = false;
        }
    }

    Timer {
        id: hideTimer
        interval: root.hideDelay
        onTriggered: {
            if (!root._keepsBox())
                root._hideBox();
        }
    }

    MouseArea {
        id: bubbleArea
        anchors.fill: parent
        hoverEnabled: true
        drag.target: root
        drag.minimumX: 0
        drag.minimumY: 0
        drag.threshold: 1
        drag.onActiveChanged: {
            root.setActive();
            if (!drag.active) {
                root.moveBegins();
                root.xPos = root.x / root.timeScale;
                root.yPos = root.y;
                root.moveEnds();
                root._bindPosition();
            }
        }
        onEntered: root._showBox()
        onExited: root._left()
        onClicked: root.setActive()
    }

    Rectangle {
        id: textBox
        x: root.width
        y: root.height - 5
        width: 210
        height: 10 + textField.contentHeight
        color: "#F7F7F7"
        border.color: "#C7C7C7"
        radius: 1
        opacity: 0
        visible: opacity > 0

        NumberAnimation {
            id: fade
            target: textBox
            property: "opacity"
            to: 0
            duration: root.fadeDuration
        }

        MouseArea {
            id: boxArea
            anchors.fill: parent
            hoverEnabled: true
            onPressed: {
                root.setEditable();
                mouse.accepted = false;
            }
            onExited: root._left()
        }

        TextEdit {
            id: textField
            x: 5
            y: 5
            width: 200
            wrapMode: TextEdit.WordWrap
            selectByMouse: true
            selectionColor: "#008CDF"
            selectedTextColor: "white"
            cursorVisible: activeFocus
            font.pointSize: 9
            color: "#2C343C"
            onActiveFocusChanged: {
                focusCheck.restart();
                if (textField.activeFocus && !root._focusedOnce) {
                    root._focusedOnce = true;
                    if (root.model && textField.text === "Enter comment")
                        textField.selectAll();
                }
                if (!textField.activeFocus)
                    root._left();
            }
            // Return ends the writing (Shift+Return starts a new line); the bubble keeps the
            // keyboard.
            Keys.onReturnPressed: {
                if (event.modifiers & Qt.ShiftModifier) {
                    event.accepted = false;
                    return;
                }
                root.forceActiveFocus();
                root._left();
            }
        }

        Rectangle {
            id: deleteButton
            y: -height - 1
            width: 20
            height: 20
            radius: 10
            color: deleteArea.containsMouse ? "#C7C7C7" : "#F7F7F7"
            border.color: "#C7C7C7"

            Image {
                anchors.centerIn: parent
                source: "qrc:/img/icons/delete.png"
            }

            MouseArea {
                id: deleteArea
                anchors.fill: parent
                hoverEnabled: true
                onClicked: root.deleteComment(root.model)
                onExited: root._left()
            }
        }
    }
}

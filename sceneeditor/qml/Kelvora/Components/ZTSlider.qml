import QtQuick 2.1
import "SliderMath.js" as SliderMath
import "NumericFocus.js" as NumericFocus

// A numeric slider with a scale, optional "-" and "+" buttons and an optional numeric field.
// Dragging with Shift (or without it, when changeToOffset is set) reports valueOffset instead of
// setting value. setValue() places the handle without changing value.
Item {
    id: root

    property bool incrVisible: false
    property bool changeToOffset: false
    property real value: 0
    property real maximumValue: 100
    property real minimumValue: 0
    property real tickInterval: 1
    property real scaleInterval: 10
    property string unit: " %"
    readonly property bool hasFocus: root.activeFocus || numeric.textInput.activeFocus
    readonly property bool mousePressed: handleArea.pressed
    property bool valuesVisible: true
    property bool numericVisible: false
    readonly property real sliderX: track.x + handle.x + handle.width / 2
    // How long after typing the numeric field takes the focus back, in ms.
    property int refocusDelay: 1000

    property real _handleValue: 0
    property real _lastValue: 0
    property bool _interactive: true
    property bool _shiftHeld: false
    property int _focusTicket: 0
    readonly property real _travel: Math.max(0, track.width - handle.width)

    signal valueOffset(int offset)

    function setValue(val) {
        root._interactive = false;
        val = SliderMath.clamp(val, root.minimumValue, root.maximumValue);
        root._lastValue = val;
        handle.x = SliderMath.positionOf(val, root._travel, root.minimumValue, root.maximumValue);
        root._handleValue = val;
        root._interactive = true;
    }

    function _setHandleValue(h) {
        if (h === root._handleValue)
            return;
        root._handleValue = h;
        if (!root._interactive)
            return;
        if (root._shiftHeld !== root.changeToOffset) {
            var offset = SliderMath.wholeOffset(h, root._lastValue);
            if (offset !== 0) {
                root._lastValue += offset;
                root.valueOffset(offset);
            }
        } else {
            root.value = SliderMath.clamp(h, root.minimumValue, root.maximumValue);
        }
    }

    function _moveHandleTo(x) {
        handle.x = SliderMath.clamp(x, 0, root._travel);
    }

    function _numericEdited() {
        var text = numeric.input;
        if (!root._interactive || !/^-?\d+$/.test(text))
            return;
        var typed = parseInt(text, 10);
        if (typed === Math.round(root._handleValue))
            return;
        root._setHandleValue(typed);
        root.setValue(typed);
        refocusTimer.restart();
    }

    function _claimField() {
        if (!root.visible || !numeric.visible)
            return;
        if (!numeric.textInput.activeFocus) {
            if (!NumericFocus.mayReclaim(root._focusTicket))
                return;
            numeric.textInput.forceActiveFocus();
        }
        numeric.textInput.selectAll();
    }

    implicitWidth: 200
    implicitHeight: track.y + handle.y + handle.height

    onValueChanged: root._lastValue = root.value
    on_TravelChanged: {
        root._interactive = false;
        handle.x = SliderMath.positionOf(SliderMath.clamp(root._handleValue, root.minimumValue,
                                                          root.maximumValue),
                                         root._travel, root.minimumValue, root.maximumValue);
        root._interactive = true;
    }
    Component.onCompleted: {
        root.setValue(root.value);
        if (numeric.visible) {
            root._focusTicket = NumericFocus.claim();
            root._claimField();
        }
    }

    // A slider without its scale makes none of its tick marks.
    Loader {
        anchors.fill: parent
        active: root.valuesVisible
        sourceComponent: SliderScale {
            minimum: root.minimumValue
            maximum: root.maximumValue
            scaleInterval: root.scaleInterval
            unit: root.unit
            labelHeight: root.height / 5
        }
    }

    Rectangle {
        id: track
        x: 4
        y: 30
        width: root.width - 8
        height: 6
        radius: 2
        border.color: "#959595"
        gradient: Gradient {
            GradientStop { position: 0.0; color: "#D3D3D3" }
            GradientStop { position: 1.0; color: "#CACACA" }
        }

        MouseArea {
            anchors.fill: parent
            anchors.topMargin: -6
            anchors.bottomMargin: -6
            onClicked: {
                root._moveHandleTo(mouse.x);
                root.forceActiveFocus();
            }
            onWheel: {
                var step = root.maximumValue > root.minimumValue
                        ? root.tickInterval / (root.maximumValue - root.minimumValue) * root._travel : 0;
                if (wheel.angleDelta.y > 0)
                    root._moveHandleTo(handle.x + step);
                else if (wheel.angleDelta.y < 0)
                    root._moveHandleTo(handle.x - step);
            }
        }

        Image {
            id: handle
            y: -5
            source: handleArea.containsMouse || handleArea.pressed ? "qrc:/img/slider-pointer-hover.png"
                                                                    : "qrc:/img/slider-pointer-normal.png"
            onXChanged: root._setHandleValue(SliderMath.valueAt(handle.x, root._travel,
                                                                root.minimumValue, root.maximumValue))

            MouseArea {
                id: handleArea
                anchors.fill: parent
                hoverEnabled: true
                drag.target: handle
                drag.axis: Drag.XAxis
                drag.minimumX: 0
                drag.maximumX: root._travel
                drag.threshold: 1
                onPressed: {
                    root._shiftHeld = (mouse.modifiers & Qt.ShiftModifier) !== 0;
                    root.forceActiveFocus();
                }
            }
        }
    }

    StepButton {
        id: minus
        x: track.x - width - 4
        anchors.verticalCenter: track.verticalCenter
        visible: root.incrVisible
        text: "-"
        onStep: root._setHandleValue(root._handleValue - 1)
    }

    StepButton {
        id: plus
        x: track.x + track.width + 4
        anchors.verticalCenter: track.verticalCenter
        visible: root.incrVisible
        text: "+"
        onStep: root._setHandleValue(root._handleValue + 1)
    }

    KelvoraTextInput {
        id: numeric
        x: (root.incrVisible ? plus.x + plus.width : track.x + track.width) + 20
        anchors.verticalCenter: track.verticalCenter
        width: 40
        height: 20
        visible: root.numericVisible
        input: Math.round(root._handleValue)
        textInput.validator: IntValidator {
            bottom: Math.ceil(root.minimumValue)
            top: Math.floor(root.maximumValue)
        }
        onVisibleChanged: {
            if (numeric.visible)
                root._focusTicket = NumericFocus.claim();
            root._claimField();
        }

        Connections {
            target: numeric.textInput
            function onTextChanged() {
                root._numericEdited();
            }
            function onActiveFocusChanged() {
                root._claimField();
            }
        }
    }

    Timer {
        id: refocusTimer
        interval: root.refocusDelay
        onTriggered: {
            numeric.textInput.forceActiveFocus();
            numeric.textInput.selectAll();
        }
    }
}

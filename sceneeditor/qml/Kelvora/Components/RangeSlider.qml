import QtQuick 2.1
import "SliderMath.js" as SliderMath

// A two-handle slider: minValue and maxValue stay inside [minimum, maximum], at least 5 apart.
Item {
    id: root

    property real minValue: 0
    property real maxValue: 100
    property real minimum: 0
    property real maximum: 100
    property real tickInterval: 1
    property real scaleInterval: 10
    property string unit: " %"

    property bool _placing: false
    // The rule waits for all initial values: applied one by one in declaration order, minValue
    // -90 would meet minimum 0 before minimum -180 arrives.
    property bool _ready: false
    readonly property real _travel: Math.max(0, track.width - lower.width)

    function _applyRule() {
        if (root._placing || !root._ready)
            return;
        root._placing = true;
        var range = SliderMath.rangeRule(root.minValue, root.maxValue, root.minimum, root.maximum);
        root.minValue = range.minValue;
        root.maxValue = range.maxValue;
        lower.x = SliderMath.positionOf(root.minValue, root._travel, root.minimum, root.maximum);
        upper.x = SliderMath.positionOf(root.maxValue, root._travel, root.minimum, root.maximum);
        root._placing = false;
    }

    function _handleMoved(handle) {
        if (root._placing || !root._ready)
            return;
        var value = SliderMath.valueAt(handle.x, root._travel, root.minimum, root.maximum);
        if (handle === lower)
            root.minValue = value;
        else
            root.maxValue = value;
    }

    // A click or wheel turn on the track acts on the nearer handle, within its drag bounds.
    function _moveNearer(x, dx) {
        var which = SliderMath.nearerHandle(x, lower.x, upper.x) === "lower" ? lower : upper;
        var target = dx === undefined ? x : which.x + dx;
        if (which === lower)
            lower.x = SliderMath.clamp(target, 0, Math.max(0, upper.x - 5));
        else
            upper.x = SliderMath.clamp(target, lower.x + 5, root._travel);
        which.forceActiveFocus();
    }

    width: 100
    height: 50

    onMinValueChanged: root._applyRule()
    onMaxValueChanged: root._applyRule()
    onMinimumChanged: root._applyRule()
    onMaximumChanged: root._applyRule()
    on_TravelChanged: root._applyRule()
    Component.onCompleted: {
        root._ready = true;
        root._applyRule();
    }

    SliderScale {
        anchors.fill: parent
        minimum: root.minimum
        maximum: root.maximum
        scaleInterval: root.scaleInterval
        unit: root.unit
        labelHeight: root.height / 5
    }

    Rectangle {
        id: track
        x: 2
        y: 30
        width: root.width - 4
        height: root.height / 6
        radius: height / 3
        border.color: "#959595"
        gradient: Gradient {
            GradientStop { position: 0.0; color: "#D3D3D3" }
            GradientStop { position: 1.0; color: "#CACACA" }
        }

        Rectangle {
            x: lower.x + lower.width / 2
            width: upper.x - lower.x
            height: parent.height
            radius: parent.radius
            color: "#59C8E3"
            opacity: 0.6
        }

        MouseArea {
            anchors.fill: parent
            anchors.topMargin: -6
            anchors.bottomMargin: -6
            onClicked: root._moveNearer(mouse.x - lower.width / 2)
            onWheel: {
                var step = root.maximum > root.minimum
                        ? root.tickInterval / (root.maximum - root.minimum) * root._travel : 0;
                if (wheel.angleDelta.y !== 0)
                    root._moveNearer(wheel.x - lower.width / 2, wheel.angleDelta.y > 0 ? step : -step);
            }
        }

        RangeHandle {
            id: lower
            minimumX: 0
            maximumX: Math.max(0, upper.x - 5)
            onXChanged: root._handleMoved(lower)
        }

        RangeHandle {
            id: upper
            minimumX: lower.x + 5
            maximumX: root._travel
            onXChanged: root._handleMoved(upper)
        }
    }
}

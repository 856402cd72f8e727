import QtQuick 2.1
import QtQuick.Controls 1.2
import "../Components"
import "DeviceWrites.js" as DeviceWrites
import "ServoRules.js" as ServoRules
import "Focus.js" as Focus

// The content of an RC servo: the band of positions, the direction and the servo's range.
// Return in the min or max field stores the settings at once and leaves the dialog open.
Column {
    id: root

    property QtObject model: null
    readonly property url iconUrl: "qrc:/img/devices/device-rcservo.png"
    readonly property string deviceTypeName: "RC Servo "
    readonly property int minDegreeServo: Math.round(slider.minValue)
    readonly property int maxDegreeServo: Math.round(slider.maxValue)
    readonly property bool invertServo: invertBox.checked
    readonly property int rangeServo: rangeBox.currentIndex
    readonly property int speedLimit: ServoRules.limitValue(speedField.input)
    readonly property int accelLimit: ServoRules.limitValue(accelField.input)
    readonly property Item firstFocusItem: minField.textInput
    property Item previousFocusItem: null
    property Item nextFocusItem: null
    property bool _fromSlider: false

    signal ok()

    function reload() {
        if (!root.model)
            return;
        invertBox.checked = root.model.inverted;
        rangeBox.currentIndex = ServoRules.rangeChoice(root.model.range);
        root._showBand(root.model.min, root.model.max);
        speedField.input = ServoRules.limitText(root.model.speedLimit);
        accelField.input = ServoRules.limitText(root.model.accelLimit);
    }

    function write() {
        if (!root.model)
            return;
        DeviceWrites.writeServo(root.model, {
            inverted: root.invertServo,
            min: root.minDegreeServo,
            max: root.maxDegreeServo,
            range: root.rangeServo,
            speedLimit: root.speedLimit,
            accelLimit: root.accelLimit
        });
    }

    function _showBand(min, max) {
        var steps = ServoRules.loadSteps(min, max, slider.maximum);
        for (var i = 0; i < steps.length; ++i)
            slider[steps[i][0]] = steps[i][1];
        // A value still being typed when the dialog closed is not shown again.
        root._showValue(minField, slider.minValue);
        root._showValue(maxField, slider.maxValue);
    }

    // finished: the edit ended (Return, Tab, focus moved away); a value that does not fit beside
    // the other one goes to the slider only then, and the slider's rule applies to it.
    function _fieldEdited(field, valueName, finished) {
        if (root._fromSlider)
            return;
        if (!finished && ServoRules.isPartial(field.input))
            return;
        var fixed = ServoRules.fieldText(field.input);
        if (fixed !== field.input) {
            field.input = fixed;
            return;
        }
        var value = ServoRules.fieldValue(fixed);
        if (!finished && !ServoRules.fitsBeside(valueName, value, slider.minValue, slider.maxValue,
                                                slider.minimum, slider.maximum))
            return;
        if (slider[valueName] !== value)
            slider[valueName] = value;
        root._showValue(field, slider[valueName]);
    }

    function _showValue(field, value) {
        var shown = Math.round(value);
        if (ServoRules.isNumber(field.input) && ServoRules.fieldValue(field.input) === shown)
            return;
        root._fromSlider = true;
        field.input = String(shown);
        root._fromSlider = false;
    }

    spacing: 15

    Connections {
        target: root.model
        ignoreUnknownSignals: true
        function onInvertedChanged() {
            invertBox.checked = root.model.inverted;
        }
        function onServoRangeChanged() {
            rangeBox.currentIndex = ServoRules.rangeChoice(root.model.range);
        }
        function onMinChanged() {
            root._showBand(root.model.min, root.model.max);
        }
        function onMaxChanged() {
            root._showBand(root.model.min, root.model.max);
        }
    }

    GroupBox {
        x: 5
        width: parent.width - 10
        height: 100
        description: "Servo Range"

        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.top: parent.top
            anchors.topMargin: 20
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 20
            spacing: 10

            Column {
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2

                KelvoraTextInput {
                    id: minField
                    objectName: "servoMinField"
                    width: 30
                    height: 26
                    Keys.onTabPressed: Focus.moveTo(maxField.textInput)
                    Keys.onBacktabPressed: Focus.moveTo(root.previousFocusItem)
                    Keys.onReturnPressed: root.write()
                    Keys.onEnterPressed: root.write()

                    Connections {
                        target: minField.textInput
                        function onTextChanged() {
                            root._fieldEdited(minField, "minValue", false);
                        }
                        function onEditingFinished() {
                            root._fieldEdited(minField, "minValue", true);
                        }
                    }
                }

                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: qsTr("Min")
                    font.pointSize: 8
                }
            }

            RangeSlider {
                id: slider
                objectName: "servoRangeSlider"
                width: 350
                anchors.verticalCenter: parent.verticalCenter
                minimum: ServoRules.boundsFor(rangeBox.currentIndex).minimum
                maximum: ServoRules.boundsFor(rangeBox.currentIndex).maximum
                minValue: -90
                maxValue: 90
                scaleInterval: 10
                unit: "°"
                onMinValueChanged: root._showValue(minField, slider.minValue)
                onMaxValueChanged: root._showValue(maxField, slider.maxValue)
            }

            Column {
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2

                KelvoraTextInput {
                    id: maxField
                    objectName: "servoMaxField"
                    width: 30
                    height: 26
                    Keys.onTabPressed: Focus.moveTo(invertBox)
                    Keys.onBacktabPressed: Focus.moveTo(minField.textInput)
                    Keys.onReturnPressed: root.write()
                    Keys.onEnterPressed: root.write()

                    Connections {
                        target: maxField.textInput
                        function onTextChanged() {
                            root._fieldEdited(maxField, "maxValue", false);
                        }
                        function onEditingFinished() {
                            root._fieldEdited(maxField, "maxValue", true);
                        }
                    }
                }

                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: qsTr("Max")
                    font.pointSize: 8
                }
            }
        }
    }

    GroupBox {
        x: 5
        width: parent.width - 10
        height: 215
        description: "Servo Settings"

        Column {
            anchors.fill: parent
            anchors.margins: 20
            spacing: 10

            CheckBox {
                id: invertBox
                objectName: "servoInvertBox"
                text: qsTr("Reverse RC Servo Direction")
                Keys.onTabPressed: Focus.moveTo(rangeBox)
                Keys.onBacktabPressed: Focus.moveTo(maxField.textInput)
            }

            Text {
                text: qsTr("RC Servo Range")
            }

            ComboBox {
                id: rangeBox
                objectName: "servoRangeBox"
                width: 150
                model: ServoRules.rangeChoices
                Keys.onTabPressed: Focus.moveTo(speedField.textInput)
                Keys.onBacktabPressed: Focus.moveTo(invertBox)
            }

            // Empty is no limit.
            Row {
                spacing: 8

                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("Max Speed °/s")
                }

                KelvoraTextInput {
                    id: speedField
                    objectName: "servoSpeedField"
                    width: 50
                    height: 26
                    Keys.onTabPressed: Focus.moveTo(accelField.textInput)
                    Keys.onBacktabPressed: Focus.moveTo(rangeBox)
                }

                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("Max Accel °/s²")
                }

                KelvoraTextInput {
                    id: accelField
                    objectName: "servoAccelField"
                    width: 60
                    height: 26
                    Keys.onTabPressed: Focus.moveTo(root.nextFocusItem)
                    Keys.onBacktabPressed: Focus.moveTo(speedField.textInput)
                }
            }
        }
    }
}

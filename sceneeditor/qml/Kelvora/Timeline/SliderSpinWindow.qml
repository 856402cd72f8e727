import QtQuick 2.1
import QtQuick.Controls 1.2
import QtQuick.Window 2.1
import "../Components"

// A small modal window that asks for one number with a slider and a spin box that follow each
// other. openWindow() shows it from the starting value; "Ok" reports the value in accepted().
Window {
    id: root

    property string caption
    property real minimumValue: 0
    property real maximumValue: 100
    property real stepSize: 1
    property int decimals: 0
    property real startValue: root.minimumValue
    readonly property real value: root._rounded(slider.value)
    readonly property alias slider: slider
    readonly property alias spinBox: spinBox

    signal accepted(real chosen)

    function openWindow() {
        slider.value = root.startValue;
        spinBox.value = root.startValue;
        root.show();
        root.raise();
        root.requestActivate();
        slider.forceActiveFocus();
    }

    function accept() {
        var chosen = root.value;
        root.close();
        root.accepted(chosen);
    }

    function _rounded(v) {
        var scale = Math.pow(10, root.decimals);
        return Math.round(v * scale) / scale;
    }

    flags: Qt.Dialog
    modality: Qt.WindowModal
    visible: false
    width: 280
    height: 115
    minimumWidth: 280
    maximumWidth: 280
    minimumHeight: 115
    maximumHeight: 115
    color: "#E5E5E5"

    Item {
        anchors.fill: parent
        focus: true
        Keys.onReturnPressed: root.accept()
        Keys.onEnterPressed: root.accept()
        Keys.onEscapePressed: root.close()

        Text {
            objectName: "windowCaption"
            x: 15
            y: 10
            text: root.caption
            font.pointSize: 9
        }

        Slider {
            id: slider
            objectName: "windowSlider"
            x: 15
            y: 32
            width: 170
            minimumValue: root.minimumValue
            maximumValue: root.maximumValue
            stepSize: root.stepSize
            onValueChanged: {
                if (spinBox.value !== root._rounded(slider.value))
                    spinBox.value = root._rounded(slider.value);
            }
        }

        SpinBox {
            id: spinBox
            objectName: "windowSpinBox"
            x: slider.x + slider.width + 15
            anchors.verticalCenter: slider.verticalCenter
            width: 65
            minimumValue: root.minimumValue
            maximumValue: root.maximumValue
            stepSize: root.stepSize
            decimals: root.decimals
            onValueChanged: {
                if (root._rounded(slider.value) !== spinBox.value)
                    slider.value = spinBox.value;
            }
        }

        Row {
            anchors.right: parent.right
            anchors.rightMargin: 15
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 10
            spacing: 10

            KelvoraButton {
                objectName: "windowOkButton"
                width: 110
                label: qsTr("Ok")
                onButtonClicked: root.accept()
            }

            KelvoraButton {
                objectName: "windowCancelButton"
                width: 110
                label: qsTr("Cancel")
                onButtonClicked: root.close()
            }
        }
    }
}

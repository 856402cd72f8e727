import QtQuick 2.1
import QtQuick.Controls 1.2
import QtQuick.Controls.Styles 1.2

// The style of the standard push buttons: the blue label on the standard background.
ButtonStyle {
    id: buttonStyle

    property int fontSize: 12

    padding.left: 20
    padding.right: 20
    padding.bottom: 5

    label: Text {
        text: control.text
        color: control.enabled ? "#008CDF" : "Gray"
        font.pointSize: buttonStyle.fontSize
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
}

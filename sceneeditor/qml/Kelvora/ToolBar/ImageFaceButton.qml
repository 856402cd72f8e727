import QtQuick 2.1
import QtQuick.Controls 1.2
import QtQuick.Controls.Styles 1.2
import "../Components"

// A standard push button whose whole face is one image.
Button {
    id: root

    property url face
    // The action and its keys, shown when the pointer rests on the button.
    property string toolTip

    width: 32
    height: 32
    Accessible.name: root.toolTip.replace(/ \(.*\)$/, "")
    Accessible.description: root.toolTip

    style: ButtonStyle {
        padding.left: 0
        padding.right: 0
        padding.top: 0
        padding.bottom: 0
        background: Image {
            source: control.face
        }
        label: Item {}
    }

    HoverTip {
        y: root.height + 4
        text: root.toolTip
        hovered: root.hovered && !root.pressed
    }
}

import QtQuick 2.1
import QtQuick.Controls 1.2
import QtQuick.Controls.Styles 1.2

// A standard push button whose whole face is one image.
Button {
    id: root

    property url face

    width: 32
    height: 32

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
}

import QtQuick 2.1

Image {
    id: root

    anchors.fill: parent
    fillMode: Image.Tile
    source: "qrc:/img/app-bg.png"
}

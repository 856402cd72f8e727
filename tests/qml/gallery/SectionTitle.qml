import QtQuick 2.1

Text {
    font.pixelSize: 14
    font.bold: true
    font.letterSpacing: 1
    color: "#2C343C"
}

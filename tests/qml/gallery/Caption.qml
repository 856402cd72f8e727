import QtQuick 2.1

Text {
    font.pixelSize: 11
    color: "#5F6B75"
}

import QtQuick 2.1
import "ScaleMath.js" as ScaleMath

// The zoom control of a timeline view: one grid cell of timeResolution ms is
// ScaleMath.cellPixels * timeScale pixels wide.
Rectangle {
    id: root

    readonly property int timeResolution: ScaleMath.resolutions[root._resolutionIndex]
    property real timeScale: 1.0
    property real diff: 0.4

    property int _resolutionIndex: 1

    // Around every change of the zoom, so that the view can keep a time in place.
    signal aboutToZoom()
    signal zoomed()
    signal fitRequested()

    function setScale(s) {
        var next = ScaleMath.setScale(root._resolutionIndex, root.timeScale, s, root.diff);
        root.setZoom(next.index, next.scale);
    }

    function setZoom(index, scale) {
        if (index === root._resolutionIndex && scale === root.timeScale)
            return;
        root.aboutToZoom();
        root._resolutionIndex = index;
        root.timeScale = scale;
        root.zoomed();
    }

    function zoomIn() {
        root.setScale(root.timeScale + root.diff);
    }

    function zoomOut() {
        root.setScale(root.timeScale - root.diff);
    }

    width: 198
    height: 20
    color: "transparent"

    BackgroundImage {}

    Row {
        x: 50
        anchors.verticalCenter: parent.verticalCenter
        spacing: -1

        ZoomBox {
            text: "-"
            onPressed: {
                root.forceActiveFocus();
                root.zoomOut();
            }
        }

        KelvoraTextInput {
            id: resolutionField
            objectName: "ResolutionField"
            width: 40
            height: 18
            input: ScaleMath.resolutionText(root.timeResolution)
            textInput.validator: IntValidator { bottom: 20; top: 200 }
            textInput.horizontalAlignment: TextInput.AlignRight
            textInput.anchors.leftMargin: 2
            textInput.anchors.rightMargin: unitText.width + 3

            Text {
                id: unitText
                anchors.right: parent.right
                anchors.rightMargin: 2
                anchors.verticalCenter: parent.verticalCenter
                text: ScaleMath.resolutionUnit(root.timeResolution)
                font.pixelSize: resolutionField.height / 2
                color: "#5F6B75"
            }
        }

        ZoomBox {
            text: "+"
            onPressed: {
                root.forceActiveFocus();
                root.zoomIn();
            }
        }

        Item {
            width: 6
            height: 1
        }

        ZoomBox {
            objectName: "ZoomToFitButton"
            width: 30
            text: qsTr("Fit")
            onPressed: {
                root.forceActiveFocus();
                root.fitRequested();
            }
        }
    }
}

import QtQuick 2.1
import QtQuick.Window 2.1
import "../../Components"

// The window that configures where a timeline goes next. The form is set through formSource (a
// component with the property model and the signals ok() and cancel()); until there is one, the
// window says so.
Window {
    id: root

    property var model: null
    property url formSource

    readonly property Item form: loader.item

    function _load() {
        if (root.formSource.toString() === "")
            loader.sourceComponent = placeholder;
        else
            loader.source = root.formSource;
    }

    function _connectForm() {
        var form = loader.item;
        if (form.model !== undefined)
            form.model = Qt.binding(function() { return root.model; });
        if (form.ok)
            form.ok.connect(root.close);
        if (form.cancel)
            form.cancel.connect(root.close);
    }

    title: "Configure Timeline Transition"
    flags: Qt.Dialog
    modality: Qt.ApplicationModal
    width: loader.item ? loader.item.width : 400
    height: loader.item ? loader.item.height : 120
    color: "#e7e7e7"

    onFormSourceChanged: root._load()
    Component.onCompleted: root._load()

    Loader {
        id: loader
        onLoaded: root._connectForm()
    }

    Component {
        id: placeholder

        Item {
            id: placeholderItem
            objectName: "TransitionFormPlaceholder"

            signal ok()
            signal cancel()

            width: 400
            height: 120

            Text {
                x: 20
                y: 20
                width: parent.width - 40
                wrapMode: Text.WordWrap
                font.pointSize: 10
                text: "The transition of \"" + (root.model ? root.model.name : "")
                      + "\" cannot be changed in this version yet."
            }

            KelvoraButton {
                objectName: "TransitionFormClose"
                anchors.right: parent.right
                anchors.rightMargin: 20
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 15
                label: "Close"
                onButtonClicked: placeholderItem.cancel()
            }
        }
    }
}

import QtQuick 2.1
import "../Components"

// An image button for a command: holding it down must not repeat the command (a second New
// question, a second save), so the auto-repeat never starts.
ImageFitButton {
    id: root

    holdDelayTime: 86400000
}

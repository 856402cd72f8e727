import QtQuick 2.1
import QtQuick.Controls 1.2
import "qrc:/qml/qml/Kelvora/Components"
import "qrc:/qml/qml/Kelvora/Styles"
import "Skin.js" as Skin

// Every component and every skin image, in their states, on one page.
Rectangle {
    id: root

    width: 1600
    height: page.height

    BackgroundImage {}

    Column {
        id: page
        width: parent.width
        spacing: 14

        // The tool bar, put together from its skin images.
        Item {
            width: parent.width
            height: 92

            Image {
                anchors.fill: parent
                fillMode: Image.TileHorizontally
                source: "qrc:/img/top-menu.png"
            }

            Image {
                anchors.horizontalCenter: parent.horizontalCenter
                y: 6
                source: "qrc:/img/kelvora-logo.png"
            }

            Row {
                x: 10
                height: 29
                spacing: 20

                Repeater {
                    model: ["File", "Help"]

                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: modelData
                        color: "white"
                        font.pointSize: 10

                        Rectangle {
                            x: -7
                            y: -2
                            width: parent.width + 14
                            height: parent.height + 4
                            radius: 3
                            color: index === 0 ? "black" : "white"
                            opacity: 0.3
                            border.color: index === 0 ? "#59C8E3" : "transparent"
                        }
                    }
                }
            }

            Item {
                y: 29
                width: parent.width
                height: 56

                Image {
                    id: buttonBox
                    x: 10
                    anchors.verticalCenter: parent.verticalCenter
                    width: 176
                    height: 40
                    source: "qrc:/img/menu-buttons-bg.png"

                    Image {
                        x: 10
                        anchors.verticalCenter: parent.verticalCenter
                        source: "qrc:/img/buttons-bg-3.png"

                        Row {
                            x: 4
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 5

                            ImageFitButton {
                                normalState: "qrc:/img/buttons/newproject-normal.png"
                                hoveredState: "qrc:/img/buttons/newproject-hover.png"
                                pressedState: "qrc:/img/buttons/newproject-click.png"
                            }
                            ImageFitButton {
                                normalState: "qrc:/img/buttons/open-normal.png"
                                hoveredState: "qrc:/img/buttons/open-hover.png"
                                pressedState: "qrc:/img/buttons/open-click.png"
                                state: "hovered"
                            }
                            ImageFitButton {
                                normalState: "qrc:/img/buttons/save-normal.png"
                                hoveredState: "qrc:/img/buttons/save-hover.png"
                                pressedState: "qrc:/img/buttons/save-click.png"
                                state: "pressed"
                            }
                        }
                    }

                    Image {
                        x: 128
                        anchors.verticalCenter: parent.verticalCenter
                        source: "qrc:/img/buttons-bg-1.png"

                        ImageFitButton {
                            anchors.centerIn: parent
                            normalState: "qrc:/img/buttons/commentadd-normal.png"
                            hoveredState: "qrc:/img/buttons/commentadd-hover.png"
                            pressedState: "qrc:/img/buttons/commentadd-click.png"
                        }
                    }
                }

                Image {
                    x: buttonBox.x + buttonBox.width + 40
                    anchors.verticalCenter: parent.verticalCenter
                    source: "qrc:/img/playback-bg.png"

                    Row {
                        x: 5
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 6

                        Image { source: "qrc:/img/buttons/player-play-normal.png" }
                        Image { source: "qrc:/img/buttons/player-stop-normal.png" }
                    }
                }

                Row {
                    x: buttonBox.x + buttonBox.width + 140
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 8

                    Caption { anchors.verticalCenter: parent.verticalCenter; text: "playing:" }
                    Image { source: "qrc:/img/buttons/player-pause-active.png" }
                    Image { source: "qrc:/img/buttons/player-stop-active.png" }
                    Caption { anchors.verticalCenter: parent.verticalCenter; text: "paused:" }
                    Image { source: "qrc:/img/buttons/player-play-active.png" }
                    Caption { anchors.verticalCenter: parent.verticalCenter; text: "deploying:" }
                    Image { source: "qrc:/img/buttons/player-play-disabled.png" }
                    Image { source: "qrc:/img/buttons/player-stop-disabled.png" }
                }

                Row {
                    anchors.right: parent.right
                    anchors.rightMargin: 20
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 10

                    Button {
                        text: "Deploy Project"
                        enabled: false
                        style: KVButtonStyle {}
                    }
                    Button {
                        text: "Deploy Project"
                        style: KVButtonStyle {}
                    }
                }
            }
        }

        Row {
            x: 3
            spacing: 8

            // The left column: controller box and output devices panel.
            Column {
                width: 379
                spacing: 3

                Image {
                    source: "qrc:/img/controler.png"

                    Text {
                        x: 60
                        anchors.verticalCenter: parent.verticalCenter
                        text: "Halvorn <Offline>"
                        color: "#40AED3"
                        font.pointSize: 14
                    }

                    Button {
                        anchors.right: parent.right
                        anchors.rightMargin: 20
                        anchors.verticalCenter: parent.verticalCenter
                        text: "Select"
                        style: KVButtonStyle { fontSize: 10 }
                    }
                }

                Item {
                    width: 379
                    height: 380

                    Image {
                        id: panelTop
                        source: "qrc:/img/sidebar-top.png"

                        Text {
                            x: 10
                            anchors.verticalCenter: parent.verticalCenter
                            text: "Output Devices"
                            color: "#332c2c"
                        }
                    }

                    Image {
                        anchors.top: panelTop.bottom
                        anchors.bottom: panelBottom.top
                        source: "qrc:/img/sidebar-center.png"
                    }

                    Image {
                        id: panelBottom
                        anchors.bottom: parent.bottom
                        source: "qrc:/img/sidebar-bottom.png"
                    }

                    ScrollView {
                        x: 1
                        anchors.top: panelTop.bottom
                        anchors.topMargin: 5
                        anchors.bottom: parent.bottom
                        anchors.bottomMargin: 5
                        width: parent.width - 6
                        style: KVscrollViewStyle {}

                        Column {
                            width: 350
                            spacing: 5

                            Repeater {
                                model: [
                                    { title: "Digital Output", expanded: true,
                                      tiles: [["solidstate", "Digital 1"], ["solidstate", "Digital 2"],
                                              ["solidstate", "Digital 3"], ["solidstate", "Digital 4"],
                                              ["solidstate", "Digital 5"]] },
                                    { title: "RC Servo", expanded: true,
                                      tiles: [["rcservo", "Servo 1"], ["rcservo", "Jaw servo"],
                                              ["rcservo", "Eyes left right"]] },
                                    { title: "Audio", expanded: true, tiles: [["audio", "Audio"]] },
                                    { title: "Relay", expanded: false, tiles: [["relay", "Relay 1"]] },
                                    { title: "Wireless Trigger", expanded: true,
                                      tiles: [["rftrigger", "Wireless 1"]] }
                                ]

                                Rectangle {
                                    x: 3
                                    width: 344
                                    height: 58 + (modelData.expanded ? 80 * Math.ceil(modelData.tiles.length / 4) : 0)
                                    radius: 3
                                    color: "transparent"
                                    border.color: "#CECECE"

                                    Row {
                                        x: 10
                                        y: 10
                                        spacing: 8

                                        ImageFitButton {
                                            toggle: true
                                            checked: !modelData.expanded
                                            normalState: "qrc:/img/devices/expander-expanded.png"
                                            clickedState: "qrc:/img/devices/expander-collapsed.png"
                                        }
                                        Text {
                                            text: modelData.title
                                            color: "#332c2c"
                                        }
                                    }

                                    HorizontalLine {
                                        x: 5
                                        y: 32
                                        width: parent.width - 10
                                    }

                                    Grid {
                                        x: 6
                                        y: 40
                                        columns: 4
                                        visible: modelData.expanded

                                        Repeater {
                                            model: modelData.tiles

                                            Image {
                                                source: "qrc:/img/devices/device-bg.png"
                                                scale: 0.8

                                                Image {
                                                    x: 3
                                                    y: 3
                                                    width: parent.width - 6
                                                    source: "qrc:/img/devices/device-" + modelData[0] + ".png"
                                                }

                                                Text {
                                                    x: 3
                                                    y: 53
                                                    width: parent.width - 6
                                                    text: modelData[1]
                                                    color: "#332c2c"
                                                    font.pointSize: 10
                                                    horizontalAlignment: Text.AlignHCenter
                                                    wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                                                    elide: Text.ElideRight
                                                    maximumLineCount: 2
                                                }
                                            }
                                        }
                                    }
                                }
                            }
                        }
                    }
                }
            }

            // The timeline area: frame, tabs, ruler, a track, the play-head, a comment, the scroll
            // bar and the zoom control.
            Item {
                width: 1200
                height: 433

                Image {
                    id: frameLeft
                    x: 1
                    source: "qrc:/img/timeline-top-left.png"
                }
                Image {
                    anchors.left: frameLeft.right
                    anchors.right: parent.right
                    fillMode: Image.TileHorizontally
                    source: "qrc:/img/timeline-top-center.png"
                }

                Item {
                    id: tabBar
                    x: 5
                    y: 5
                    width: parent.width - 15
                    height: 26

                    Rectangle {
                        anchors.bottom: parent.bottom
                        width: parent.width
                        height: 1
                        color: "#c7c7c7"
                    }

                    Row {
                        x: 10
                        spacing: -5

                        Repeater {
                            model: [
                                { title: "Scene", look: "", hover: false, scene: true, playing: false },
                                { title: "Timeline 1", look: "-unactive", hover: false, scene: false, playing: true },
                                { title: "Haunted door", look: "-unactive", hover: true, scene: false, playing: false }
                            ]

                            Item {
                                width: 162
                                height: 26

                                Row {
                                    x: -10

                                    Image {
                                        source: "qrc:/img/tab-left" + modelData.look
                                                + (modelData.hover ? "-hover.png" : "-normal.png")
                                    }
                                    Image {
                                        source: "qrc:/img/tab-right" + modelData.look
                                                + (modelData.hover ? "-hover.png" : "-normal.png")
                                    }
                                }

                                Text {
                                    id: tabTitle
                                    x: 0
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: modelData.title
                                    color: modelData.scene ? "#008CDF" : "black"
                                    font.pointSize: 10
                                    font.letterSpacing: 1
                                }

                                Image {
                                    anchors.left: tabTitle.right
                                    anchors.leftMargin: 10
                                    anchors.verticalCenter: parent.verticalCenter
                                    source: "qrc:/img/icons/playing.png"
                                    opacity: modelData.playing ? 1 : 0
                                }

                                Text {
                                    anchors.right: parent.right
                                    anchors.rightMargin: 10
                                    width: 20
                                    height: 26
                                    horizontalAlignment: Text.AlignHCenter
                                    verticalAlignment: Text.AlignVCenter
                                    text: "x"
                                    color: "gray"
                                    font.pointSize: 9
                                    style: Text.Sunken
                                    visible: !modelData.scene
                                }
                            }
                        }

                        Item {
                            width: 40
                            height: 26

                            Row {
                                x: 8
                                anchors.verticalCenter: parent.verticalCenter
                                spacing: 4

                                Image { source: "qrc:/img/addtimeline-normal.png" }
                                Image { source: "qrc:/img/addtimeline-hover.png" }
                            }
                        }
                    }

                    Row {
                        anchors.right: parent.right
                        y: 13 - 9
                        spacing: -3

                        Image { source: "qrc:/img/scrollTabsLeft-hover.png" }
                        Image { source: "qrc:/img/scrollTabsRight-normal.png" }
                    }
                }

                Rectangle {
                    id: view
                    x: 5
                    y: 31
                    width: parent.width - 15
                    height: parent.height - 36
                    color: "#e7e7e7"

                    Rectangle {
                        id: labels
                        y: 26
                        width: 200
                        height: parent.height - 26 - 21
                        color: "white"

                        Column {
                            width: parent.width

                            Repeater {
                                model: [["audio", "Thunder.wav"], ["relay", "Fog machine"],
                                        ["rcservo", "Jaw servo"], ["solidstate", "Strobe"],
                                        ["rftrigger", "Door trigger"]]

                                Rectangle {
                                    width: 198
                                    height: 41
                                    color: index === 2 ? "#EAF7FB" : "white"

                                    Image {
                                        id: kindIcon
                                        x: 10
                                        anchors.verticalCenter: parent.verticalCenter
                                        source: "qrc:/img/devices/ico-" + modelData[0] + ".png"
                                    }
                                    Text {
                                        anchors.left: kindIcon.right
                                        anchors.leftMargin: 10
                                        anchors.verticalCenter: parent.verticalCenter
                                        width: 130
                                        text: modelData[1]
                                        elide: Text.ElideRight
                                    }
                                    ImageFitButton {
                                        anchors.right: parent.right
                                        anchors.rightMargin: 15
                                        anchors.verticalCenter: parent.verticalCenter
                                        normalState: "qrc:/img/devices/ico-configuration-normal.png"
                                        hoveredState: "qrc:/img/devices/ico-configuration-hover.png"
                                        state: index === 2 ? "hovered" : ""
                                    }
                                    HorizontalLine {
                                        anchors.bottom: parent.bottom
                                        width: parent.width
                                    }
                                }
                            }
                        }
                    }

                    Rectangle {
                        id: trackArea
                        x: 202
                        y: 26
                        width: parent.width - 202
                        height: labels.height - 15
                        color: "white"
                        clip: true

                        Repeater {
                            model: Math.ceil(trackArea.width / 50)

                            Rectangle {
                                x: index * 50
                                width: index >= 20 ? 50 : 1
                                height: trackArea.height
                                color: index >= 20 ? "#E6E6E6" : (index % 4 === 0 ? "#BFBFBF" : "#E6E6E6")

                                Rectangle {
                                    width: 1
                                    height: parent.height
                                    color: index % 4 === 0 ? "#B9B9B9" : "#C2C2C2"
                                    visible: index >= 20
                                }
                            }
                        }

                        Rectangle {
                            x: 0
                            y: 3
                            width: 640
                            height: 35
                            color: "#1CC3BC"
                            opacity: 0.5
                        }

                        Rectangle {
                            x: 150
                            y: 44
                            width: 350
                            height: 35
                            color: "#59C8E3"
                            opacity: 0.8
                        }

                        ZTSlider {
                            x: 420
                            y: 50
                            width: 100
                            incrVisible: true
                            numericVisible: true
                            valuesVisible: false
                            changeToOffset: true
                            minimumValue: -90
                            maximumValue: 90
                            Component.onCompleted: setValue(30)
                        }

                        Comment {
                            xPos: 560
                            yPos: 110
                            hideDelay: 3600000
                            commentText: "Skull turns to the door, eyes light up when the door opens."
                        }

                        Comment {
                            id: closedComment
                            xPos: 180
                            yPos: 150
                            hideDelay: 0
                            fadeDuration: 0
                            commentText: "Fog"
                        }

                        // A bubble the user has left: normal image, text box hidden.
                        Timer {
                            running: true
                            interval: 50
                            onTriggered: {
                                closedComment.active = false;
                                closedComment.focus = false;
                            }
                        }
                    }

                    Item {
                        id: ruler
                        x: 202
                        width: trackArea.width
                        height: 26

                        Repeater {
                            model: Math.ceil(ruler.width / 200)

                            Item {
                                x: index * 200
                                width: 200
                                height: 26

                                Text {
                                    x: 2
                                    y: 2
                                    text: (index * 2).toFixed(1) + "s"
                                    font.pixelSize: 13
                                }
                                Rectangle {
                                    y: 14
                                    width: 1
                                    height: 3
                                    color: "black"
                                }
                            }
                        }

                        Image {
                            id: strip
                            anchors.bottom: parent.bottom
                            width: parent.width
                            height: 9
                            source: "qrc:/img/time-slider-bg.png"
                        }

                        Image {
                            x: 1000 - 7
                            anchors.bottom: parent.bottom
                            source: "qrc:/img/range-right-normal.png"
                        }
                        Image {
                            x: 1030 - 7
                            anchors.bottom: parent.bottom
                            source: "qrc:/img/range-right-hover.png"
                        }
                    }

                    CurrentTimePointer {
                        x: trackArea.x + 340
                        y: 16
                        height: trackArea.height + 10
                    }

                    ScrollBarH {
                        id: scrollBar
                        x: 202
                        anchors.top: trackArea.bottom
                        width: trackArea.width
                        contentWidth: 3000
                        Component.onCompleted: setPosition(600)
                    }

                    ScaleSlider {
                        x: 1
                        anchors.bottom: parent.bottom
                        anchors.bottomMargin: 1
                        width: parent.width - 2
                        Component.onCompleted: zoomIn()
                    }
                }
            }
        }

        // The scene row, the about logo, the dialog controls and the menu.
        Row {
            x: 10
            spacing: 24

            Column {
                spacing: 6

                SectionTitle { text: "Scene rows" }

                Repeater {
                    model: [["timeline-startup", "Timeline 1", "Loop until <Door>", "Timeline 2"],
                            ["timeline-normal", "Timeline 2", "Run to end", "<Random>"]]

                    Rectangle {
                        width: 198 + 200
                        height: 70

                        Image {
                            anchors.fill: parent
                            fillMode: Image.Tile
                            source: "qrc:/img/timeline-startup-bg-scale_x.png"
                        }

                        Rectangle {
                            x: 200
                            width: 180
                            height: 70
                            color: index === 0 ? "#00DD93" : "#0093DD"
                            opacity: 0.6
                        }

                        Image {
                            id: rowIcon
                            x: 10
                            y: 5
                            source: "qrc:/img/icons/" + modelData[0] + ".png"
                        }
                        Text {
                            anchors.left: rowIcon.right
                            anchors.leftMargin: 15
                            anchors.verticalCenter: rowIcon.verticalCenter
                            text: modelData[1]
                            color: "#349AB0"
                            font.bold: true
                        }
                        Image {
                            id: arrow
                            x: 14
                            y: 32
                            source: "qrc:/img/icons/90arrow.png"
                        }
                        Rectangle {
                            x: 36
                            y: 32
                            width: 150
                            height: 33
                            radius: 3
                            color: "transparent"
                            border.color: "#289E16"
                            clip: true

                            Column {
                                x: 4
                                y: 2
                                Text { text: modelData[2]; font.bold: true; font.pixelSize: 11 }
                                Row {
                                    Text { text: "Go to: "; color: "gray"; font.pixelSize: 11 }
                                    Text { text: modelData[3]; font.bold: true; font.pixelSize: 11 }
                                }
                            }
                        }
                        ImageFitButton {
                            x: 198 - width - 10
                            y: 5
                            normalState: "qrc:/img/devices/ico-configuration-normal.png"
                            hoveredState: "qrc:/img/devices/ico-configuration-hover.png"
                        }
                    }
                }

                SectionTitle { text: "Menu" }

                Item {
                    width: 200
                    height: 190

                    ContextMenu {
                        x: 4
                        y: 4
                        autoHide: false
                        itemTexts: ["Open Scene", "New Scene", "Save", "Save As ..", "separator", "Exit"]
                        itemIcons: ["buttons/open-normal.png", "buttons/newproject-normal.png",
                                    "buttons/save-normal.png", "buttons/save-normal.png"]
                    }
                }
            }

            Column {
                spacing: 8

                SectionTitle { text: "Dialog controls" }

                Row {
                    spacing: 10

                    KelvoraButton { label: "OK"; width: 110 }
                    KelvoraButton { label: "Hovered"; width: 110; state: "entered" }
                    KelvoraButton { label: "Pressed"; width: 110; _pressed: true }
                    KelvoraButton { label: "Cancel"; width: 110 }
                    KelvoraButton { label: "Delete"; width: 110; enabled: false }
                    KelvoraButton { label: "Refresh"; width: 120; icon: "qrc:/img/icons/refresh.png" }
                }
                Caption { text: "KelvoraButton: normal, hovered, pressed, normal, disabled, with icon" }

                Row {
                    spacing: 10

                    KelvoraTextInput { width: 150; input: "Jaw servo" }
                    KelvoraTextInput { width: 150; input: "disabled"; enabled: false }

                    KelvoraTextInput {
                        width: 350
                        height: 26
                        input: "/home/show/audio/thunder.wav"

                        Row {
                            anchors.right: parent.right
                            anchors.rightMargin: 2
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 2

                            ImageFitButton {
                                normalState: "qrc:/img/buttons/upload-button-normal.png"
                                hoveredState: "qrc:/img/buttons/upload-button-hover.png"
                            }
                            ImageFitButton {
                                normalState: "qrc:/img/buttons/upload-button-normal.png"
                                hoveredState: "qrc:/img/buttons/upload-button-hover.png"
                                state: "hovered"
                            }
                        }
                    }
                }
                Caption { text: "KelvoraTextInput: normal, disabled, file field with upload button (normal, hovered); the servo track's slider field has the focus" }

                Rectangle {
                    width: 860
                    height: 250
                    color: "#E5E5E5"

                    GroupBox {
                        x: 10
                        y: 16
                        width: 410
                        height: 100
                        description: "Servo Range"

                        Row {
                            x: 14
                            y: 20
                            spacing: 10

                            KelvoraTextInput { width: 34; height: 26; input: "-90" }
                            RangeSlider {
                                width: 280
                                minimum: -180
                                maximum: 180
                                minValue: -90
                                maxValue: 90
                                unit: "°"
                            }
                            KelvoraTextInput { width: 34; height: 26; input: "90" }
                        }
                    }

                    GroupBox {
                        x: 440
                        y: 16
                        width: 410
                        height: 100
                        description: "Configuration"

                        Row {
                            x: 10
                            y: 24
                            spacing: 10

                            Text { text: "Volume: "; font.bold: true; font.pointSize: 9; width: 55 }
                            ZTSlider {
                                width: 290
                                scaleInterval: 5
                                Component.onCompleted: setValue(65)
                            }
                        }
                    }

                    GroupBox {
                        x: 10
                        y: 140
                        width: 410
                        height: 96
                        description: "Device"

                        Row {
                            x: 20
                            y: 20
                            spacing: 10

                            Text { text: "Name: "; font.bold: true; font.pointSize: 9 }
                            KelvoraTextInput { width: 150; input: "Relay 1" }
                            Text { text: "Relay"; color: "gray"; font.pointSize: 9; width: 70; horizontalAlignment: Text.AlignRight }
                            Image {
                                width: 30
                                height: 30
                                fillMode: Image.PreserveAspectCrop
                                source: "qrc:/img/devices/device-relay.png"
                            }
                        }

                        HorizontalLine {
                            x: 5
                            y: 64
                            width: parent.width - 10
                        }
                    }

                    GroupBox {
                        x: 440
                        y: 140
                        width: 410
                        height: 96
                        description: "Wide range slider"

                        ZTSlider {
                            x: 20
                            y: 14
                            width: 370
                            minimumValue: -180
                            maximumValue: 180
                            unit: "°"
                            Component.onCompleted: setValue(-45)
                        }
                    }
                }

                Row {
                    spacing: 10

                    Repeater {
                        model: [
                            { caption: "normal", stem: "buttons/newproject", state: "", toggle: false },
                            { caption: "hovered", stem: "buttons/newproject", state: "hovered", toggle: false },
                            { caption: "pressed", stem: "buttons/newproject", state: "pressed", toggle: false },
                            { caption: "comment", stem: "buttons/comment", state: "", toggle: false },
                            { caption: "active", stem: "buttons/comment", state: "hovered", toggle: false },
                            { caption: "expanded", stem: "", state: "", toggle: true },
                            { caption: "collapsed", stem: "", state: "clicked", toggle: true },
                            { caption: "play", stem: "", state: "", toggle: false, play: true },
                            { caption: "disabled", stem: "", state: "disabled", toggle: false, play: true }
                        ]

                        Column {
                            spacing: 2

                            ImageFitButton {
                                anchors.horizontalCenter: parent.horizontalCenter
                                toggle: modelData.toggle
                                normalState: modelData.toggle ? "qrc:/img/devices/expander-expanded.png"
                                             : modelData.play ? "qrc:/img/buttons/player-play-normal.png"
                                             : "qrc:/img/" + modelData.stem + "-normal.png"
                                hoveredState: modelData.stem ? "qrc:/img/" + modelData.stem + "-hover.png" : ""
                                pressedState: modelData.stem === "buttons/newproject"
                                              ? "qrc:/img/buttons/newproject-click.png" : ""
                                clickedState: "qrc:/img/devices/expander-collapsed.png"
                                disabledState: "qrc:/img/buttons/player-play-disabled.png"
                                state: modelData.state
                            }
                            Caption {
                                anchors.horizontalCenter: parent.horizontalCenter
                                text: modelData.caption
                            }
                        }
                    }

                    Item { width: 20; height: 1 }

                    Column {
                        spacing: 4

                        ScaleSlider {}
                        ScaleSlider { Component.onCompleted: { zoomOut(); zoomOut(); } }
                        Caption { text: "ScaleSlider at 500 ms and 5 s" }
                    }
                }
            }

            Column {
                spacing: 8

                SectionTitle { text: "Style buttons" }

                Row {
                    spacing: 8

                    Button { text: "Select"; style: KVButtonStyle { fontSize: 10 } }
                    Button { text: "Cancel"; enabled: false; style: KVButtonStyle { fontSize: 10 } }
                }
            }
        }

        Row {
            x: 10
            spacing: 24

            // The about box: logo, the about page of the resources and the version line.
            Column {
                spacing: 6

                SectionTitle { text: "About" }

                Rectangle {
                    width: 500
                    height: 500
                    color: "white"
                    border.color: "#C7C7C7"

                    Column {
                        anchors.horizontalCenter: parent.horizontalCenter
                        y: 10
                        spacing: 6

                        Image {
                            anchors.horizontalCenter: parent.horizontalCenter
                            width: 120
                            height: 123
                            source: "qrc:/img/zantiroLogoWSlogan.png"
                        }

                        TextEdit {
                            id: aboutText
                            width: 470
                            readOnly: true
                            wrapMode: TextEdit.WordWrap
                            textFormat: TextEdit.RichText
                            text: aboutPage
                        }
                    }

                    TextEdit {
                        anchors.bottom: parent.bottom
                        width: parent.width
                        height: 40
                        readOnly: true
                        textFormat: TextEdit.RichText
                        text: "<center>Zantiro Scene Builder version: 1.3.27</center>"
                    }
                }
            }

            // Every image of the skin at its natural size.
            Column {
                spacing: 6

                SectionTitle { text: "Skin images" }

                Flow {
                    width: root.width - 20 - 500 - 24
                    spacing: 6

                    Repeater {
                        model: Skin.images()

                        ImageCell { name: modelData }
                    }
                }
            }
        }

        Item { width: 1; height: 6 }
    }
}

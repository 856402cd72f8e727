// Asks for the loudness, in percent, above which sync to audio switches an output on.
SliderSpinWindow {
    title: qsTr("Sync to Audio")
    caption: qsTr("Audio Threshold %")
    minimumValue: 1
    maximumValue: 100
    stepSize: 1
    decimals: 0
}

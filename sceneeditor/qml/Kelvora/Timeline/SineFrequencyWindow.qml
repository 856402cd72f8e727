// Asks for the frequency, in hertz, of the sine wave a servo track draws over its selection.
SliderSpinWindow {
    title: qsTr("Sine Frequency")
    caption: qsTr("Frequency")
    minimumValue: 0.1
    maximumValue: 3
    stepSize: 0.1
    decimals: 1
}

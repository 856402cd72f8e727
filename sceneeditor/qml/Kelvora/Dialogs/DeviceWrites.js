.pragma library
.import "../Components/OutputKinds.js" as OutputKinds

// What the output properties dialog writes to its output, in the order the model expects:
// the kind's settings first, then the name, and isNew last, so that a half-written output still
// counts as new.

function writeServo(model, values) {
    model.inverted = values.inverted;
    model.min = values.min;
    model.max = values.max;
    model.range = values.range;
    if (values.speedLimit !== undefined)
        model.speedLimit = values.speedLimit;
    if (values.accelLimit !== undefined)
        model.accelLimit = values.accelLimit;
}

function writeAudio(model, values) {
    model.file = values.file;
    model.volume = values.volume;
}

// The undo step an OK of the dialog makes, by Output.OutputType.
function stepText(type) {
    var entry = OutputKinds.kind(type);
    return entry ? entry.step : "Output Settings";
}

function writeFrame(model, name) {
    model.name = name;
    model.isNew = false;
}

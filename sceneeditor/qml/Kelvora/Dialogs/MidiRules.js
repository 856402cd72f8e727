.pragma library

// The rules of the MIDI import window as plain functions of the song's summary and the
// timeline's outputs.

var _names = ["C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"];

// "C4 (60)": middle C is C4.
function noteName(key) {
    return _names[key % 12] + (Math.floor(key / 12) - 1) + " (" + key + ")";
}

// "Channel 1, D4 (62): 3 notes"; channels are counted from 1 as instruments show them.
function keyText(entry) {
    return "Channel " + (entry.channel + 1) + ", " + noteName(entry.key) + ": " + entry.count
            + (entry.count === 1 ? " note" : " notes");
}

// The outputs a note can drive: [{ text, output }] with the position in the timeline's list,
// "(none)" first. Audio outputs (type 0) take no notes.
function targets(outputs) {
    var list = [{ text: "(none)", output: -1, servo: false }];
    for (var i = 0; i < outputs.length; ++i) {
        if (outputs[i].type === 0)
            continue;
        list.push({ text: outputs[i].name, output: i, servo: outputs[i].type === 3 });
    }
    return list;
}

// What sets a servo's angle for notes of the channel: the velocity, or a controller found on it.
function sources(controllers, channel) {
    var list = [{ text: "Velocity", controller: -1 }];
    for (var i = 0; i < controllers.length; ++i) {
        if (controllers[i].channel === channel)
            list.push({ text: "Controller " + controllers[i].controller,
                        controller: controllers[i].controller });
    }
    return list;
}

// The import's rules from the chosen target and source index of each key.
function rules(keys, targetList, targetChoices, sourceChoices, controllers) {
    var list = [];
    for (var i = 0; i < keys.length; ++i) {
        var target = targetList[targetChoices[i] || 0];
        if (!target || target.output < 0)
            continue;
        var source = sources(controllers, keys[i].channel)[sourceChoices[i] || 0];
        list.push({ channel: keys[i].channel, key: keys[i].key, output: target.output,
                    controller: target.servo && source ? source.controller : -1 });
    }
    return list;
}

function lengthText(ms) {
    return (ms / 1000).toFixed(2) + " s";
}

function tempoText(changes) {
    if (changes <= 1)
        return "one tempo";
    return changes + " tempo changes";
}

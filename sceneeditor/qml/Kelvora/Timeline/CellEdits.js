.pragma library

// Copy, paste and clearing of selected cells, and the box selection over several tracks. The
// copied cells are kept here, so that every timeline view of the window pastes the same ones.
// Outputs are the sliced outputs of a timeline (audio outputs have no slices and are skipped).

var servoType = 3;
var audioType = 0;

// One entry per copied output: its type, the output itself and its selected slices as offsets
// from the first selected slice of all of them, with their values.
var _copied = [];

function hasCells() {
    return _copied.length > 0;
}

function _sliced(outputs) {
    return outputs.filter(function(o) { return o && o.type !== audioType; });
}

// Keeps the selected cells of outputs; outputs without a selection are left out. Returns how
// many outputs were copied; nothing is kept when none has a selection.
function copy(outputs) {
    var picked = [];
    var first = -1;
    _sliced(outputs).forEach(function(output) {
        var indices = output.getSelectedIndices();
        if (indices.length === 0)
            return;
        picked.push({ output: output, indices: indices });
        if (first < 0 || indices[0] < first)
            first = indices[0];
    });
    if (picked.length === 0)
        return 0;
    _copied = picked.map(function(p) {
        var offsets = [];
        var values = [];
        for (var i = 0; i < p.indices.length; ++i) {
            offsets.push(p.indices[i] - first);
            values.push(p.output.getValue(p.indices[i]));
        }
        return { type: p.output.type, output: p.output, offsets: offsets, values: values };
    });
    return _copied.length;
}

// Which output each copied entry goes to: its own output when it is among outputs, otherwise
// the first output of the same type not yet taken, in track order.
function targets(outputs) {
    var list = _sliced(outputs);
    var taken = [];
    var result = [];
    for (var i = 0; i < _copied.length; ++i) {
        var own = list.indexOf(_copied[i].output);
        result.push(own);
        if (own >= 0)
            taken.push(own);
    }
    for (var k = 0; k < _copied.length; ++k) {
        if (result[k] >= 0)
            continue;
        for (var j = 0; j < list.length; ++j) {
            if (taken.indexOf(j) < 0 && list[j].type === _copied[k].type) {
                result[k] = j;
                taken.push(j);
                break;
            }
        }
    }
    return result.map(function(j) { return j >= 0 ? list[j] : null; });
}

// Writes the copied cells into outputs from slice at on; the pasted cells become the selection
// of their outputs. Returns how many outputs took cells.
function paste(outputs, at) {
    var to = targets(outputs);
    var count = 0;
    for (var i = 0; i < _copied.length; ++i) {
        var output = to[i];
        if (!output)
            continue;
        var entry = _copied[i];
        output.deselectAll();
        for (var k = 0; k < entry.offsets.length; ++k) {
            var index = at + entry.offsets[k];
            output.setValue(index, entry.values[k]);
            output.setSelected(index, true);
        }
        ++count;
    }
    return count;
}

// The value a cleared cell takes: off, or for a servo its neutral position within its band.
function clearedValue(output) {
    if (output.type !== servoType)
        return 0;
    return Math.max(output.min, Math.min(output.max, output.neutral));
}

// Clears the selected cells of outputs, in runs of neighbouring slices. Returns how many
// outputs had a selection.
function clear(outputs) {
    var count = 0;
    _sliced(outputs).forEach(function(output) {
        var indices = output.getSelectedIndices();
        if (indices.length === 0)
            return;
        var value = clearedValue(output);
        var start = indices[0];
        for (var i = 1; i <= indices.length; ++i) {
            if (i < indices.length && indices[i] === indices[i - 1] + 1)
                continue;
            output.setValue(start, value, indices[i - 1] - start + 1);
            if (i < indices.length)
                start = indices[i];
        }
        ++count;
    });
    return count;
}

// Selects the slices [first, end) of the outputs in picked and nothing else in outputs.
function selectBox(outputs, picked, first, end) {
    _sliced(outputs).forEach(function(output) {
        output.deselectAll();
        if (picked.indexOf(output) >= 0 && end > first)
            output.setSelected(first, true, end - first);
    });
}

.pragma library

// The texts of the recovery question.

// Fills %1, %2 ... in one pass, unlike arg(): a "%2" inside a file name stays as it is.
function fill(text, values) {
    return text.replace(/%([1-9])/g, function(match, n) {
        return n <= values.length ? String(values[n - 1]) : match;
    });
}

function question(copies) {
    if (copies.length === 1)
        return fill(qsTr("The Scene Builder did not close properly. Recover the unsaved changes of %1 from %2?"),
                    [copies[0].name, copies[0].time]);
    return fill(qsTr("The Scene Builder did not close properly. Unsaved changes of %1 projects were kept. Choose the one to recover; the others stay for the next start."),
                [copies.length]);
}

function row(copy) {
    return copy.name + " \u2014 " + copy.time + ", " + copy.size;
}

// A copy older than its project file: the file may have been saved by another window.
function later(copy) {
    return copy.fileTime === "" ? ""
                                : fill(qsTr("The project file was saved later, at %1."), [copy.fileTime]);
}

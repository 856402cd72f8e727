.pragma library

// The texts of the recovery question. Joined, not filled in with arg(): a "%2" in a file name
// would take the time's place.

function question(copies) {
    if (copies.length === 1)
        return qsTr("The Scene Builder did not close properly. Recover the unsaved changes of ")
                + copies[0].name + qsTr(" from ") + copies[0].time + "?";
    return qsTr("The Scene Builder did not close properly. Unsaved changes of ") + copies.length
            + qsTr(" projects were kept. Choose the one to recover; the others stay for the next start.");
}

function row(copy) {
    return copy.name + " \u2014 " + copy.time + ", " + copy.size;
}

// A copy older than its project file: the file may have been saved by another window.
function later(copy) {
    return copy.fileTime === "" ? ""
                                : qsTr("The project file was saved later, at ") + copy.fileTime + ".";
}

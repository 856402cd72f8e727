.pragma library

// The audio content's volume rule and file check.

var nameFilters = ["Audio files (*.mp3 *.wav)"];

// What the volume field shows after an edit: not a whole number gives "0", the value is kept
// within 0 to 100.
function volumeText(text) {
    if (!/^-?\d+$/.test(text))
        return "0";
    var value = parseInt(text, 10);
    if (value > 100)
        return "100";
    if (value < 0)
        return "0";
    return text;
}

function volumeValue(text) {
    return parseInt(volumeText(text), 10);
}

// A file can be used when a path is given and the file has content.
function isAcceptable(path, size) {
    return path !== "" && size > 0;
}

function badFileMessage(path) {
    return "The file \"" + path + "\" is missing or inaccessible.";
}

.pragma library
.import "../Components/OutputKinds.js" as OutputKinds

var tilesPerRow = 4;
var tileSize = 80;
var boxHeaderHeight = 58;

// The tile picture of an output kind; none for a kind the panel does not know.
function iconFor(type) {
    return OutputKinds.iconUrl(type);
}

// A group is as high as its header plus one tile row per started four tiles while expanded.
// Tiles hidden for the shown timeline count too, so the groups do not jump while placing.
function boxHeight(count, itemsVisible) {
    return boxHeaderHeight + tileSize * Math.ceil(count * itemsVisible / tilesPerRow);
}

// Each controller output can be placed once per timeline: its tile hides while the timeline
// holds an output of the same kind and index.
function tileVisible(tileOutput, deviceType, timelineOutputs) {
    if (!tileOutput)
        return false;
    if (!timelineOutputs)
        return true;
    for (var i = 0; i < timelineOutputs.length; ++i) {
        var placed = timelineOutputs[i];
        if (placed && placed.type === deviceType && placed.index === tileOutput.index)
            return false;
    }
    return true;
}

// Connector sides as the controller model numbers them.
var LEFT = 0;
var TOP = 1;
var RIGHT = 2;
var BOTTOM = 3;

// The picture sits this far inside the marker layer's top and left edges.
var pictureMargin = 50;

// How much the picture is shrunk or grown on screen; 1 while it has no size of its own yet
// (not loaded, or missing), so the markers still follow the offsets.
function pictureScale(shownWidth, naturalWidth) {
    if (!(naturalWidth > 0) || !(shownWidth > 0))
        return 1;
    return shownWidth / naturalWidth;
}

// Where one connector marker lies in a layer of the given size: it runs from the layer's edge
// on its side to the middle, at the connector's offset on the picture.
function markerGeometry(side, offset, scale, layerWidth, layerHeight) {
    var along = offset * scale + pictureMargin;
    switch (side) {
    case RIGHT:
        return { x: layerWidth / 2, y: along, width: layerWidth / 2, height: 2, vertical: false };
    case LEFT:
        return { x: 0, y: along, width: layerWidth / 2, height: 2, vertical: false };
    case BOTTOM:
        return { x: along, y: layerHeight / 2, width: 2, height: layerHeight / 2, vertical: true };
    case TOP:
        return { x: along, y: 0, width: 2, height: layerHeight / 2, vertical: true };
    default:
        return { x: 0, y: 0, width: layerWidth / 2, height: 2, vertical: false };
    }
}

// Where the connector's name sits beside its marker: at the marker's outer end, centred across
// it. labelWidth and labelHeight are the label's size as drawn (already turned on TOP/BOTTOM).
function labelPosition(side, markerWidth, markerHeight, labelWidth, labelHeight) {
    switch (side) {
    case RIGHT:
        return { x: markerWidth - labelWidth, y: (markerHeight - labelHeight) / 2 };
    case LEFT:
        return { x: 0, y: (markerHeight - labelHeight) / 2 };
    case BOTTOM:
        return { x: (markerWidth - labelWidth) / 2, y: markerHeight - labelHeight };
    case TOP:
        return { x: (markerWidth - labelWidth) / 2, y: 0 };
    default:
        return { x: 0, y: (markerHeight - labelHeight) / 2 };
    }
}

// The one row the controller table should show selected for the list's selected index, or -1
// for none: the index when it names a row of a list of rowCount controllers.
function rowForIndex(selectedIndex, rowCount) {
    return selectedIndex >= 0 && selectedIndex < rowCount ? selectedIndex : -1;
}

// The picture of a controller, a local file path, as a URL an Image can load. A controller
// without a picture names its folder alone.
function pictureUrl(path) {
    if (!path || String(path).charAt(String(path).length - 1) === "/")
        return "";
    var encoded = String(path).split("/").map(encodeURIComponent).join("/");
    return encoded.charAt(0) === "/" ? "file://" + encoded : "file:///" + encoded;
}

// The angle a servo's marker shows: from values when given (null where it has none), else the
// one the editor plays on its connector; null for other outputs.
function servoAngle(output, index, values) {
    if (!output || output.type !== OutputKinds.Output.RCSERVO)
        return null;
    if (values) {
        var v = values[index];
        return v === undefined || v === null ? null : v;
    }
    return output.pinout && output.pinout.hasValue ? output.pinout.value : null;
}

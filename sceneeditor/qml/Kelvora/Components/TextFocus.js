.pragma library

// Whether keys typed into the item become text: an editable text field or text area. The
// window's own single keys (Space, Ctrl+plus) leave such an item its keys.
function takesText(item) {
    return item !== null && item !== undefined && item.cursorPosition !== undefined
            && item.readOnly !== true;
}

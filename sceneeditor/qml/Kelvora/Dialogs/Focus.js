.pragma library

// Tab orders are given item by item. KeyNavigation would also link each target back to its
// source, which breaks orders that are not simple rings, so the keys move the focus themselves.
function moveTo(item) {
    if (item)
        item.forceActiveFocus();
}

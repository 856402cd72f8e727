.pragma library
.import Project 1.0 as Project

// The transition form's destination choice and what its OK stores.
// The destination combo box holds the timelines in project order, then "Random Timeline", so
// the random entry's index is the number of timelines.

var randomLabel = "Random Timeline";

function choices(names) {
    return names.concat([randomLabel]);
}

function isRandom(choice, count) {
    return choice === count;
}

// How a stored destination list is shown: none shows the first timeline, one shows that
// timeline, several show the random entry with those timelines ticked.
function destinationView(indices, count) {
    var checked = [];
    for (var i = 0; i < count; ++i)
        checked.push(false);
    if (indices.length > 1) {
        for (var k = 0; k < indices.length; ++k) {
            if (indices[k] >= 0 && indices[k] < count)
                checked[indices[k]] = true;
        }
        return { choice: count, checked: checked };
    }
    var one = indices.length === 1 && indices[0] >= 0 && indices[0] < count ? indices[0] : 0;
    return { choice: one, checked: checked };
}

function checkedIndices(checked) {
    var indices = [];
    for (var i = 0; i < checked.length; ++i) {
        if (checked[i])
            indices.push(i);
    }
    return indices;
}

function destinationsToStore(choice, count, checked) {
    return isRandom(choice, count) ? checkedIndices(checked) : [choice];
}

function canConfirm(choice, count, checked) {
    if (choice < 0 || choice > count)
        return false;
    return !isRandom(choice, count) || checkedIndices(checked).length > 0;
}

// The controller counts the delay in slices; a typed delay is shown and stored as the step the
// controller will wait.
function snapDelay(delay) {
    var slice = Project.ShowLimits.SliceMs;
    return Math.round(delay / slice) * slice;
}

// Without a trigger to choose from (no controller, or the stored one beyond its list) the
// timeline keeps the trigger it has.
function triggerIndexToStore(chosen, triggerCount, current) {
    return triggerCount > 0 && chosen >= 0 && chosen < triggerCount ? chosen : current;
}

function sameItems(a, b) {
    if (a.length !== b.length)
        return false;
    for (var i = 0; i < a.length; ++i) {
        if (a[i] !== b[i])
            return false;
    }
    return true;
}

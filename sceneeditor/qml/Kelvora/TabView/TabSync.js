.pragma library

// Keeps the timeline tabs (1..n; tab 0 is the scene) in step with the project's timelines,
// matched by object identity. tabs is the tab view seen through five operations:
//   count(), modelAt(index), remove(index), move(from, to), create(index, timeline) -> bool.

// The index of the tab showing model, -1 when none.
function findTab(tabs, model) {
    for (var i = 1; i < tabs.count(); ++i) {
        if (tabs.modelAt(i) === model)
            return i;
    }
    return -1;
}

function contains(list, item) {
    for (var i = 0; i < list.length; ++i) {
        if (list[i] === item)
            return true;
    }
    return false;
}

// Returns the position in timelines of the last timeline that got a new tab, or -1.
function synchronise(tabs, timelines) {
    var i = 1;
    while (i < tabs.count()) {
        var model = tabs.modelAt(i);
        if (!model || !contains(timelines, model))
            tabs.remove(i);
        else
            ++i;
    }
    var lastAdded = -1;
    for (var t = 0; t < timelines.length; ++t) {
        var at = findTab(tabs, timelines[t]);
        if (at >= 0) {
            if (at !== t + 1)
                tabs.move(at, t + 1);
        } else if (tabs.create(t + 1, timelines[t])) {
            lastAdded = t;
        }
    }
    return lastAdded;
}

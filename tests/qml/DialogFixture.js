.pragma library

// Shared set-up of the dialog tests: the test controller's connectors (A, six D, two R, three
// S, W) and a project with fresh timelines, reset after each test, since the models are shared
// by every test of the process.
var AUDIO_1 = 0;
var DIGITAL_1 = 1;
var RELAY_1 = 7;
var SERVO_1 = 9;
var WIRELESS_1 = 12;

// Leaves the project with count timelines (one by default) and returns the first.
function freshTimeline(project, count) {
    project.clearTimelines();
    for (var i = 0; i < (count === undefined ? 1 : count); ++i)
        project.addTimeline();
    return project.timelines[0];
}

function reset(project, support) {
    project.clearTimelines();
    support.restoreControllers();
}

// The names of the listed signals in the order the object emits them from now on.
function recordSignals(object, names) {
    var order = [];
    names.forEach(function(name) {
        object[name].connect(function() { order.push(name); });
    });
    return order;
}

.pragma library
.import Project 1.0 as Project

// The texts of a scene row; type is the transition's TimelineTransition.TransitionType.

function whenText(type, triggerIndex, triggerNames) {
    if (type === Project.TimelineTransition.RUNTOEND)
        return "Run to end";
    var names = triggerNames || [];
    if (triggerIndex >= 0 && triggerIndex < names.length)
        return "Loop until <" + names[triggerIndex] + ">";
    // Without a controller (or one with fewer triggers) the trigger still has a number.
    return "Loop until <Trigger " + (triggerIndex + 1) + ">";
}

function goToText(destinations, timelineNames) {
    if (!destinations || destinations.length === 0)
        return "-";
    if (destinations.length > 1)
        return "<Random>";
    var index = destinations[0];
    if (index >= 0 && index < timelineNames.length)
        return timelineNames[index];
    return "-";
}

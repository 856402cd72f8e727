.pragma library

// Runs work as one undo step of project, closed however work ends: a step left open would take
// in every later edit.
function asStep(project, text, work) {
    project.beginStep(text);
    try {
        work();
    } finally {
        project.endStep();
    }
}

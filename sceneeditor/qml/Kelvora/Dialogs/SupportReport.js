.pragma library

// The text of the technical support window, which the user copies into a message to support.

// info: { version, qtVersion, controllers: [{ pluginName, name, status }], logPath,
//         logLines: [], logError }
function compose(info) {
    var lines = [];
    lines.push("Zantiro Scene Builder version: " + info.version);
    lines.push("Qt version: " + info.qtVersion);
    lines.push("");
    lines.push("Controllers:");
    if (info.controllers.length === 0)
        lines.push("  none found");
    for (var i = 0; i < info.controllers.length; ++i) {
        var controller = info.controllers[i];
        lines.push("  " + controller.pluginName + " " + controller.name + ": " + controller.status);
    }
    lines.push("");
    lines.push("Diagnostic log: " + info.logPath);
    if (info.logError !== "") {
        lines.push("The log could not be read: " + info.logError);
    } else if (info.logLines.length === 0) {
        lines.push("The log is empty.");
    } else {
        lines.push("Its last " + info.logLines.length
                   + (info.logLines.length === 1 ? " line:" : " lines:"));
        for (var j = 0; j < info.logLines.length; ++j)
            lines.push(info.logLines[j]);
    }
    return lines.join("\n");
}

// A controller's status as the report shows it; not asked while a deployment has the
// controller busy on its own thread.
function controllerStatus(online, deploying) {
    if (deploying)
        return "not asked during a deployment";
    return online ? "Online" : "Offline";
}

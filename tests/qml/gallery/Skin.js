.pragma library

function variants(stem, suffixes) {
    return suffixes.map(function(suffix) { return stem + "-" + suffix + ".png"; });
}

// Every image of the skin, grouped as the screens use them.
function images() {
    var names = ["app-bg.png", "top-menu.png", "kelvora-logo.png", "menu-buttons-bg.png",
                 "buttons-bg-3.png", "buttons-bg-1.png", "playback-bg.png", "white.png"];
    ["newproject", "open", "save", "commentadd"].forEach(function(button) {
        names = names.concat(variants("buttons/" + button, ["normal", "hover", "click"]));
    });
    names = names.concat(variants("buttons/player-play", ["normal", "active", "disabled"]));
    names.push("buttons/player-pause-active.png");
    names = names.concat(variants("buttons/player-stop", ["normal", "active", "disabled"]));
    names = names.concat(variants("buttons/comment", ["normal", "hover"]));
    names = names.concat(variants("buttons/upload-button", ["normal", "hover"]));
    ["tab-left", "tab-right", "tab-left-unactive", "tab-right-unactive", "addtimeline",
     "scrollTabsLeft", "scrollTabsRight", "range-right", "slider-pointer"].forEach(function(stem) {
        names = names.concat(variants(stem, ["normal", "hover"]));
    });
    names = names.concat(["timeline-top-left.png", "timeline-top-center.png", "time-slider-bg.png",
                          "timeline-startup-bg-scale_x.png", "icons/playing.png",
                          "icons/timeline-startup.png", "icons/timeline-normal.png",
                          "icons/90arrow.png", "icons/delete.png", "icons/refresh.png",
                          "devices/device-bg.png"]);
    ["audio", "relay", "rcservo", "solidstate", "rftrigger"].forEach(function(kind) {
        names.push("devices/device-" + kind + ".png");
    });
    ["audio", "relay", "rcservo", "solidstate", "rftrigger"].forEach(function(kind) {
        names.push("devices/ico-" + kind + ".png");
    });
    names = names.concat(["devices/expander-expanded.png", "devices/expander-collapsed.png"]);
    names = names.concat(variants("devices/ico-configuration", ["normal", "hover"]));
    names = names.concat(["scrollbar/scrollbar-X-bg.png", "scrollbar/scrollbar-Y-bg.png"]);
    names = names.concat(variants("scrollbar/scrollbar-X-left", ["normal", "hover", "unactive"]));
    names = names.concat(variants("scrollbar/scrollbar-X-right", ["normal", "hover", "unactiv"]));
    ["scrollbar-Y-top", "scrollbar-Y-bottom", "scroller-X", "scroller-Y-top2", "scroller-Y-top",
     "scroller-Y-mid", "scroller-Y-bot"].forEach(function(stem) {
        names = names.concat(variants("scrollbar/" + stem, ["normal", "hover"]));
    });
    names = names.concat(["controler.png", "sidebar-top.png", "sidebar-center.png",
                          "sidebar-bottom.png", "zantiroLogoWSlogan.png"]);
    return names;
}

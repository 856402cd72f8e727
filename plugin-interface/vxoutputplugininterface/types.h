#pragma once

// Numbering shared with the program's own Qt enumerations: values are copied without translation.
namespace VxOutputPluginInterface {

enum OutputType { AUDIO = 0, DIGITAL = 1, RELAY = 2, RCSERVO = 3, WIRELESS = 4 };

enum TriggerType { digitalInput = 0, motion = 1, wireless = 2 };

enum TransitionType { RUNTOEND = 0, ONTRIGGER = 1 };

enum PluginError {
    PLUGIN_OK = 0,
    PLUGIN_CANCELLED = 1,
    PLUGIN_AUDIO_FILE_MISSING = 2,
    PLUGIN_AUDIO_TOO_BIG = 3,
    PLUGIN_NOT_CONNECTED = 4,
    PLUGIN_TIMEOUT = 5,
    PLUGIN_AUDIO_FILE_UNREADABLE = 6,
    PLUGIN_TOO_MANY_TRANSITIONS = 8,
    PLUGIN_TIMELINE_TOO_LONG = 9,
    // A controller in software received the scene but could not keep it; its
    // VirtualController::getStoreProblem() says why.
    PLUGIN_STORE_NOT_WRITTEN = 10
};

} // namespace VxOutputPluginInterface

#pragma once

#include "recordingprogress.h"

#include <halvornemulator.h>
#include <vxoutputplugininterface.h>

#include <string>
#include <vector>

// The shipped QuillonPlugin library, loaded once per test process, talking to the emulated
// Halvorn, with the waits recorded instead of slept. Each fixture starts from a reset emulator
// and a fresh plug-in object, and frees the plug-in when it goes.
class QuillonFixture
{
public:
    static const std::wstring Serial;

    // Loads the library and installs the wait recorder; false with a reason when that fails.
    static bool load(std::string *error);
    static VxOutputPluginInterface::Plugin *newPlugin();
    static Halvorn::DeviceEntry device(const std::wstring &serial = Serial);

    explicit QuillonFixture(const std::vector<Halvorn::DeviceEntry> &devices = {device()});
    QuillonFixture(const QuillonFixture &) = delete;
    QuillonFixture &operator=(const QuillonFixture &) = delete;
    ~QuillonFixture();

    VxOutputPluginInterface::Controller *controller() const;
    VxOutputPluginInterface::PluginError deploy(VxOutputPluginInterface::Scene &scene,
                                                bool sendAudio,
                                                bool forPlayback,
                                                RecordingProgress &progress);

    // Writes size bytes of a pattern that differs from file to file; returns the path.
    static std::string makeFile(const std::string &directory, const std::string &name, size_t size);
    static std::vector<uint8_t> readFile(const std::string &path);

    // Accepted reports whose byte 1 is kind.
    static std::vector<Halvorn::ReportBytes> reportsOfKind(int kind);

    VxOutputPluginInterface::Plugin *plugin = nullptr;
    std::vector<VxOutputPluginInterface::Controller *> controllers; // of the fixture's discovery
};

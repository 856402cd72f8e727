#pragma once

#include "controllerbase.h"

#include <hidapi.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

// One Halvorn show controller on one USB HID device, or the offline placeholder. Everything goes
// to the device as 65-byte output reports; the controller never answers.
class KestraController : public ControllerBase
{
public:
    static constexpr unsigned short VendorId = 0x10C4;
    static constexpr unsigned short ProductId = 0xC350;
    static constexpr unsigned int AudioMemorySize = 7680000;
    static constexpr int ReportSize = 65;
    static constexpr uint16_t MinPulse = 1499;
    static constexpr uint16_t MaxPulse = 7507;

    enum ReportKind : uint8_t { CELL_WRITE = 1, AUDIO_DATA = 2, EVENT_DATA = 3, IMMEDIATE = 4 };

    enum Command : uint8_t {
        CLEAR_WITH_AUDIO = 1,
        CLEAR_MEMORY = 2,
        CLEAR_WITHOUT_AUDIO = 4,
        PLAY_TIMELINE = 5,
        PAUSE = 6,
        RESUME = 7,
        STOP = 8,
        DEPLOY_END_A = 10,
        CLEAR_CONTINUE = 12,
        DEPLOY_END_B = 14
    };

    // The placeholder shown when no controller is attached: no device, always offline.
    KestraController();
    explicit KestraController(std::wstring serial);
    ~KestraController() override;

    bool getOnline() override;
    unsigned int getAudioSize() override;
    VxOutputPluginInterface::PluginError sendScene(
            VxOutputPluginInterface::Scene *scene,
            bool sendAudio,
            bool forPlayback,
            VxOutputPluginInterface::Progress *progress) override;
    VxOutputPluginInterface::PluginError playScene() override;
    VxOutputPluginInterface::PluginError playTimeline(int index) override;
    VxOutputPluginInterface::PluginError pause() override;
    VxOutputPluginInterface::PluginError resume() override;
    VxOutputPluginInterface::PluginError stop() override;
    VxOutputPluginInterface::PluginError sendSimpleConfig(
            const std::string &ambientAudioPath,
            const std::string &scareAudioPath,
            int triggerDelay,
            VxOutputPluginInterface::Progress *progress) override;

    const std::wstring &serial() const { return m_serial; }
    bool hasDevice() const { return m_device != nullptr; }

    // The command layer a deployment is built from. None of these throws: they answer with the
    // error, and the scene pass, which alone throws DeploymentAbort, ends itself with it.
    VxOutputPluginInterface::PluginError sendImmediateCommand(Command command, int8_t timeline);
    VxOutputPluginInterface::PluginError immediateCommandWrapper(Command command,
                                                                 int index,
                                                                 const char *message);
    VxOutputPluginInterface::PluginError writeConfig(uint16_t offset,
                                                     uint32_t data,
                                                     uint8_t dataSize);
    VxOutputPluginInterface::PluginError writeSequence(
            int &offset, uint8_t cmd, uint8_t src, uint8_t dest, uint32_t data);
    int hidWrite(const unsigned char *buf, int size);
    // One step done; PLUGIN_CANCELLED when the user has asked to stop.
    VxOutputPluginInterface::PluginError bumpProgress(VxOutputPluginInterface::Progress *progress);
    // Sleeps ms in steps of at most a second, one progress step each, and counts the steps in
    // chunks; the counting pass (calcProgress) only counts.
    VxOutputPluginInterface::PluginError sleepWithProgress(
            int ms, VxOutputPluginInterface::Progress *progress, bool calcProgress, int *chunks);
    VxOutputPluginInterface::PluginError writeEvents(const std::vector<uint8_t> &records);
    VxOutputPluginInterface::PluginError writeFiles(uint8_t identifier,
                                                    const std::vector<std::string> &fileNames,
                                                    VxOutputPluginInterface::Progress *progress,
                                                    int *progressMax,
                                                    bool calcProgress);

    // One pass of a deployment: counting (writes nothing) or writing.
    VxOutputPluginInterface::PluginError sendSceneLow(VxOutputPluginInterface::Scene *scene,
                                                      bool sendAudio,
                                                      bool forPlayback,
                                                      bool calcProgress,
                                                      VxOutputPluginInterface::Progress *progress);
    static int getNextChangeIndex(const std::vector<VxOutputPluginInterface::Output *> &outputs,
                                  int startTime,
                                  std::vector<VxOutputPluginInterface::Output *> &changedItems);
    static std::set<std::string> getAudioFilenames(VxOutputPluginInterface::Scene *scene);
    static uint16_t servoPulse(int16_t value, int16_t min, int16_t max);

private:
    void describeConnectors();

    std::wstring m_serial;
    hid_device *m_device = nullptr;
};

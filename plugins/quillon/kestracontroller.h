#pragma once

#include <halvornprotocol/halvorncontroller.h>

#include <hidapi.h>

#include <string>

// One Halvorn show controller on one USB HID device, or the offline placeholder. Everything goes
// to the device as 65-byte output reports; the controller never answers.
class KestraController : public HalvornController
{
public:
    static constexpr unsigned short VendorId = 0x10C4;
    static constexpr unsigned short ProductId = 0xC350;

    // The placeholder shown when no controller is attached: no device, always offline.
    KestraController();
    explicit KestraController(std::wstring serial);
    ~KestraController() override;

    bool getOnline() override;
    VxOutputPluginInterface::PluginError playScene() override;
    VxOutputPluginInterface::PluginError playTimeline(int index) override;
    VxOutputPluginInterface::PluginError pause() override;
    VxOutputPluginInterface::PluginError resume() override;
    VxOutputPluginInterface::PluginError stop() override;

    const std::wstring &serial() const { return m_serial; }

private:
    VxOutputPluginInterface::PluginError immediateCommandWrapper(
            Halvorn::ReportWriter::Command command, int index, const char *message);

    bool connected() override;
    // Listed by a fresh enumeration: an unplugged device leaves the list at once, while its
    // open handle goes on accepting nothing without saying so until the next write.
    bool present() override;
    int writeReport(const unsigned char *report, int size) override;
    void sleepMilliseconds(int milliseconds) override;
    void warn(const std::string &message) override;

    std::wstring m_serial;
    hid_device *m_device = nullptr;
};

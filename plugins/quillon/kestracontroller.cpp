#include "kestracontroller.h"

using namespace VxOutputPluginInterface;

KestraController::KestraController()
    : ControllerBase("Halvorn", "quillonKestra.png")
{
    describeConnectors();
}

KestraController::KestraController(std::wstring serial)
    : KestraController()
{
    m_serial = std::move(serial);
    // A device that cannot be opened leaves the controller offline.
    m_device = hid_open(VendorId, ProductId, m_serial.c_str());
}

KestraController::~KestraController()
{
    if (m_device)
        hid_close(m_device);
}

void KestraController::describeConnectors()
{
    m_triggers.emplace_back(digitalInput, "Digital Input 1", 0, Pinout(Pinout::LEFT, 307));

    m_outputs.emplace_back(AUDIO, "Audio", 0, Pinout(Pinout::TOP, 406));
    const int digitalOffsets[] = {818, 774, 731, 685, 641, 596};
    for (int i = 0; i < 6; ++i)
        m_outputs.emplace_back(DIGITAL,
                               "Digital " + std::to_string(i + 1),
                               i,
                               Pinout(Pinout::RIGHT, digitalOffsets[i]));
    m_outputs.emplace_back(RELAY, "Relay 1", 0, Pinout(Pinout::RIGHT, 416));
    m_outputs.emplace_back(RELAY, "Relay 2", 1, Pinout(Pinout::RIGHT, 328));
    const int servoOffsets[] = {180, 215, 250};
    for (int i = 0; i < 3; ++i)
        m_outputs.emplace_back(RCSERVO,
                               "Servo " + std::to_string(i + 1),
                               i,
                               Pinout(Pinout::RIGHT, servoOffsets[i]));
}

bool KestraController::getOnline()
{
    if (!m_device)
        return false;
    wchar_t buffer[32];
    return hid_get_serial_number_string(m_device, buffer, 32) != -1;
}

unsigned int KestraController::getAudioSize()
{
    return AudioMemorySize;
}

PluginError KestraController::sendScene(Scene *, bool, bool, Progress *progress)
{
    progress->finish();
    return PLUGIN_NOT_CONNECTED;
}

PluginError KestraController::playScene()
{
    return PLUGIN_OK;
}

PluginError KestraController::playTimeline(int)
{
    return PLUGIN_NOT_CONNECTED;
}

PluginError KestraController::pause()
{
    return PLUGIN_NOT_CONNECTED;
}

PluginError KestraController::resume()
{
    return PLUGIN_NOT_CONNECTED;
}

PluginError KestraController::stop()
{
    return PLUGIN_NOT_CONNECTED;
}

PluginError KestraController::sendSimpleConfig(const std::string &,
                                               const std::string &,
                                               int,
                                               Progress *)
{
    return PLUGIN_OK;
}

/*
 * Connects the Halvorn protocol to one USB device through hidapi. The playback methods go through
 * immediateCommandWrapper to the report writer, while the private overrides supply the link's
 * connection, write, sleep and warning functions. m_device is set only during construction, and
 * null means offline for the object's whole life.
 */
#include "kestracontroller.h"

#include "sleephook.h"

#include <QtGlobal>

using namespace VxOutputPluginInterface;

KestraController::KestraController()
    : HalvornController("Halvorn")
{}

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

bool KestraController::getOnline()
{
    if (!m_device)
        return false;
    wchar_t buffer[32];
    // A non-null handle only proves that opening once worked, so the device's serial string is
    // requested; -1 is hidapi's error value.
    return hid_get_serial_number_string(m_device, buffer, 32) != -1;
}

PluginError KestraController::playScene()
{
    return PLUGIN_OK;
}

PluginError KestraController::playTimeline(int index)
{
    return immediateCommandWrapper(Halvorn::ReportWriter::PLAY_TIMELINE, index, "Playing timeline");
}

PluginError KestraController::pause()
{
    return immediateCommandWrapper(Halvorn::ReportWriter::PAUSE, -1, "Pausing playback");
}

PluginError KestraController::resume()
{
    return immediateCommandWrapper(Halvorn::ReportWriter::RESUME, -1, nullptr);
}

PluginError KestraController::stop()
{
    return immediateCommandWrapper(Halvorn::ReportWriter::STOP, -1, "Stopping playback");
}

PluginError KestraController::immediateCommandWrapper(Halvorn::ReportWriter::Command command,
                                                      int index,
                                                      const char *message)
{
    if (!m_device)
        return PLUGIN_NOT_CONNECTED;
    if (message)
        qDebug("%s", message);
    // Commands without a timeline pass -1: the mask gives 255 and the cast turns it back into -1.
    return m_writer.sendImmediateCommand(command, static_cast<int8_t>(index & 0xFF));
}

bool KestraController::connected()
{
    return m_device != nullptr;
}

bool KestraController::present()
{
    if (!m_device)
        return false;
    bool listed = false;
    hid_device_info *devices = hid_enumerate(VendorId, ProductId);
    // The serial must match too, so another controller of the same model does not count. It is
    // tested for null first because comparing a wstring with a null pointer is undefined.
    for (hid_device_info *device = devices; device && !listed; device = device->next)
        listed = device->vendor_id == VendorId && device->product_id == ProductId
                 && device->serial_number && m_serial == device->serial_number;
    hid_free_enumeration(devices);
    return listed;
}

int KestraController::writeReport(const unsigned char *report, int size)
{
    if (!m_device)
        return -1;
    return hid_write(m_device, report, static_cast<size_t>(size));
}

void KestraController::sleepMilliseconds(int milliseconds)
{
    Quillon::sleepMilliseconds(milliseconds);
}

void KestraController::warn(const std::string &message)
{
    qWarning("%s", message.c_str());
}

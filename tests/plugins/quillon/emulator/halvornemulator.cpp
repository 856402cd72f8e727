/*
 * Emulates a HID bus in memory, so that a plug-in can list, open and write to devices without
 * hardware. Tests set the devices and faults, and the plug-in's calls then arrive at enumerate,
 * open, write and close. Each accepted write is recorded as a report and applied to a memory kept
 * per serial number, from which the stored scene can be decoded. One mutex guards the shared
 * state, and the getters return copies, so a test can inspect them while another thread writes.
 */
#include "halvornemulator.h"

#include <hidapi.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <cwchar>

namespace Halvorn {

// Holds its own copy of the serial, so a handle stays usable when the device list is replaced or
// cleared.
struct Emulator::Handle
{
    std::wstring serial;
};

Emulator &Emulator::instance()
{
    // Created on first use and shared by the whole process, so tests have to call reset to get rid
    // of earlier state.
    static Emulator emulator;
    return emulator;
}

void Emulator::reset()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_devices.clear();
    m_unplugged.clear();
    // Handles the plug-in still holds stay valid objects; they are only forgotten here.
    m_calls.clear();
    m_reports.clear();
    m_memories.clear();
    // A negative limit means that no write is refused for its number.
    m_failAfter = -1;
    m_attempts = 0;
    m_refused = 0;
}

void Emulator::setDevices(const std::vector<DeviceEntry> &devices)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_devices = devices;
}

void Emulator::failWritesAfter(int n)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The limit counts attempts since the last reset, not since this call. After 5 attempts, a
    // limit of 3 refuses the very next write.
    m_failAfter = n;
}

void Emulator::unplug(const std::wstring &serial)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The entry stays until reset. Open handles remain open, but their writes and serial number
    // queries fail from now on.
    m_unplugged.push_back(serial);
}

std::vector<std::string> Emulator::calls() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_calls;
}

int Emulator::openHandles() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Handles are not dropped by reset, so one left open by an earlier test is still counted here.
    return int(m_handles.size());
}

int Emulator::writeAttempts() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_attempts;
}

int Emulator::refusedWrites() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_refused;
}

std::vector<Report> Emulator::reports() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_reports;
}

ControllerMemory Emulator::memory(const std::wstring &serial) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const auto &entry : m_memories) {
        // An empty serial selects the device that was written to first. If nothing matches, the
        // caller gets a fresh memory and no error.
        if (serial.empty() || entry.first == serial)
            return entry.second;
    }
    return ControllerMemory();
}

StoredScene Emulator::storedScene(const std::wstring &serial) const
{
    // Takes no lock itself, because memory() does and the mutex cannot be locked twice by the same
    // thread.
    return StoredScene::decode(memory(serial));
}

void *Emulator::enumerate()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_calls.push_back("enumerate");
    hid_device_info *first = nullptr;
    // Points at the link to fill next, first the head and then each entry's next field, which
    // keeps the device order without a special case for the first entry.
    hid_device_info **next = &first;
    for (const DeviceEntry &device : m_devices) {
        // A device that was pulled out is gone from the bus.
        if (isUnplugged(device.serial))
            continue;
        // calloc leaves next null, which ends the list. This block and the duplicated strings come
        // from the C allocator, because freeEnumeration releases them with free.
        auto *info = static_cast<hid_device_info *>(std::calloc(1, sizeof(hid_device_info)));
        info->path = strdup(("/dev/hidraw-emulated-" + narrow(device.serial)).c_str());
        info->vendor_id = device.vendorId;
        info->product_id = device.productId;
        info->serial_number = device.hasSerial ? wcsdup(device.serial.c_str()) : nullptr;
        info->manufacturer_string = wcsdup(L"Zantiro");
        info->product_string = wcsdup(L"Halvorn");
        *next = info;
        next = &info->next;
    }
    return first;
}

void Emulator::freeEnumeration(void *list)
{
    {
        // The lock covers just the call record. The list belongs to the caller, and a null list is
        // recorded but frees nothing.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_calls.push_back("free enumeration");
    }
    auto *info = static_cast<hid_device_info *>(list);
    while (info) {
        // Read before the entry is freed, since the link is gone afterwards.
        hid_device_info *next = info->next;
        std::free(info->path);
        std::free(info->serial_number);
        std::free(info->manufacturer_string);
        std::free(info->product_string);
        std::free(info);
        info = next;
    }
}

Emulator::Handle *Emulator::open(unsigned short vendorId,
                                 unsigned short productId,
                                 const wchar_t *serial)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // A null serial accepts any device with the right ids. The empty text is then used only for
    // the failure record.
    const std::wstring wanted = serial ? serial : L"";
    for (const DeviceEntry &device : m_devices) {
        if (device.vendorId != vendorId || device.productId != productId)
            continue;
        if (serial && device.serial != wanted)
            continue;
        // The first match decides: if it cannot be opened, the search ends with a failure, even
        // when another device with the same ids follows.
        if (!device.openable || isUnplugged(device.serial))
            break;
        m_calls.push_back("open " + narrow(device.serial));
        // m_handles owns the object until close removes it.
        m_handles.push_back(new Handle{device.serial});
        return m_handles.back();
    }
    m_calls.push_back("open " + narrow(wanted) + " failed");
    return nullptr;
}

void Emulator::close(Handle *handle)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Only the address is compared, so the handle is not read until it is known to be open. A
    // second close is recorded as unknown instead of deleting the object again.
    const auto found = std::find(m_handles.begin(), m_handles.end(), handle);
    if (found == m_handles.end()) {
        m_calls.push_back("close of an unknown handle");
        return;
    }
    m_calls.push_back("close " + narrow(handle->serial));
    m_handles.erase(found);
    delete handle;
}

int Emulator::write(Handle *handle, const unsigned char *data, size_t length)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    ++m_attempts;
    // The attempt is counted before the check: with a limit of 2, the first two writes pass and
    // the third is refused. A limit of 0 refuses every write, and refused ones count as attempts
    // too.
    if ((m_failAfter >= 0 && m_attempts > m_failAfter) || !handle || isUnplugged(handle->serial)
        || !data) {
        ++m_refused;
        return -1;
    }
    Report report;
    report.serial = handle->serial;
    // Copies no more than a report can hold, so a longer buffer does not write past its end.
    std::memcpy(report.bytes.data(), data, std::min(length, report.bytes.size()));
    m_reports.push_back(report);

    auto memory = std::find_if(m_memories.begin(), m_memories.end(), [&](const auto &entry) {
        return entry.first == handle->serial;
    });
    if (memory == m_memories.end()) {
        m_memories.emplace_back(handle->serial, ControllerMemory());
        // Adding an entry can move the vector's storage, so the iterator is taken again.
        memory = m_memories.end() - 1;
    }
    memory->second.apply(report.bytes, length);
    return int(length);
}

int Emulator::serialNumber(Handle *handle, wchar_t *buffer, size_t length)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!handle || !buffer || length == 0 || isUnplugged(handle->serial))
        return -1;
    // wcsncpy adds no terminator when it cuts the text, so one is set at the end. With a length of
    // 4, a five-character serial yields its first three characters.
    std::wcsncpy(buffer, handle->serial.c_str(), length - 1);
    buffer[length - 1] = L'\0';
    return 0;
}

// Takes no lock, so the caller must already hold m_mutex, as enumerate, open, write and
// serialNumber do.
bool Emulator::isUnplugged(const std::wstring &serial) const
{
    return std::find(m_unplugged.begin(), m_unplugged.end(), serial) != m_unplugged.end();
}

std::string Emulator::narrow(const std::wstring &text) const
{
    std::string result;
    for (wchar_t c : text)
        result += c < 128 ? char(c) : '?';
    return result;
}

} // namespace Halvorn

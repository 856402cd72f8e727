#pragma once

#include "waitrecorder.h"

#include <halvornprotocol/controllermemory.h>
#include <halvornprotocol/storedscene.h>

#include <mutex>
#include <string>
#include <vector>

// An emulated Halvorn behind hidapi. Linking halvorn_emulator into a test executable puts its
// hid_* functions ahead of the system hidapi in the global symbol scope, so a QuillonPlugin
// library loaded afterwards (dlopen or QLibrary, without RTLD_DEEPBIND) talks to this emulator.
// Thread-safe: a deployment may run on another thread while the test reads.
namespace Halvorn {

// One HID device the enumeration lists.
struct DeviceEntry
{
    std::wstring serial;   // the USB serial number
    bool hasSerial = true; // false: listed with a null serial number string
    bool openable = true;  // false: hid_open fails for it
    unsigned short vendorId = 0x10C4;
    unsigned short productId = 0xC350;
};

// One report hid_write accepted.
struct Report
{
    std::wstring serial; // device it went to
    ReportBytes bytes{};
};

class Emulator
{
public:
    static Emulator &instance();

    // No devices, no handles, nothing recorded, writes never fail.
    void reset();
    // What the next hid_enumerate lists, in this order; also what hid_open finds.
    void setDevices(const std::vector<DeviceEntry> &devices);
    // Writes 1..n succeed, every later one returns -1 (the cable pulled); negative: never fail.
    void failWritesAfter(int n);
    // The device is pulled out: the enumeration no longer lists it, and writes and serial
    // number queries on its handles fail.
    void unplug(const std::wstring &serial);

    // Calls in order: "enumerate", "free enumeration", "open <serial>", "open <serial> failed",
    // "close <serial>".
    std::vector<std::string> calls() const;
    int openHandles() const;
    int writeAttempts() const; // accepted and refused
    int refusedWrites() const;
    std::vector<Report> reports() const; // accepted, all devices, in order

    // What a device stores; an empty serial means the first device that received a report.
    ControllerMemory memory(const std::wstring &serial = std::wstring()) const;
    StoredScene storedScene(const std::wstring &serial = std::wstring()) const;

    // For the hid_* functions.
    struct Handle;
    void *enumerate();
    void freeEnumeration(void *list);
    Handle *open(unsigned short vendorId, unsigned short productId, const wchar_t *serial);
    void close(Handle *handle);
    int write(Handle *handle, const unsigned char *data, size_t length);
    int serialNumber(Handle *handle, wchar_t *buffer, size_t length);

private:
    Emulator() = default;
    bool isUnplugged(const std::wstring &serial) const;
    std::string narrow(const std::wstring &text) const;

    mutable std::mutex m_mutex;
    std::vector<DeviceEntry> m_devices;
    std::vector<std::wstring> m_unplugged;
    std::vector<Handle *> m_handles;
    std::vector<std::string> m_calls;
    std::vector<Report> m_reports;
    std::vector<std::pair<std::wstring, ControllerMemory>> m_memories;
    int m_failAfter = -1;
    int m_attempts = 0;
    int m_refused = 0;
};

} // namespace Halvorn

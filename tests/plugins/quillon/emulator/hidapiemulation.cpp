// The hidapi entry points, answered by the emulated Halvorn instead of the kernel.
#include "halvornemulator.h"

#include <hidapi.h>

using Halvorn::Emulator;

namespace {

Emulator::Handle *handle(hid_device *device)
{
    return reinterpret_cast<Emulator::Handle *>(device);
}

} // namespace

extern "C" {

int hid_init(void)
{
    return 0;
}

int hid_exit(void)
{
    return 0;
}

hid_device_info *hid_enumerate(unsigned short, unsigned short)
{
    return static_cast<hid_device_info *>(Emulator::instance().enumerate());
}

void hid_free_enumeration(hid_device_info *devices)
{
    Emulator::instance().freeEnumeration(devices);
}

hid_device *hid_open(unsigned short vendor_id, unsigned short product_id, const wchar_t *serial)
{
    return reinterpret_cast<hid_device *>(Emulator::instance().open(vendor_id, product_id, serial));
}

hid_device *hid_open_path(const char *)
{
    return nullptr;
}

void hid_close(hid_device *device)
{
    Emulator::instance().close(handle(device));
}

int hid_write(hid_device *device, const unsigned char *data, size_t length)
{
    return Emulator::instance().write(handle(device), data, length);
}

int hid_read(hid_device *, unsigned char *, size_t)
{
    return 0;
}

int hid_read_timeout(hid_device *, unsigned char *, size_t, int)
{
    return 0;
}

int hid_get_serial_number_string(hid_device *device, wchar_t *string, size_t maxlen)
{
    return Emulator::instance().serialNumber(handle(device), string, maxlen);
}

const wchar_t *hid_error(hid_device *)
{
    return L"emulated Halvorn";
}

} // extern "C"

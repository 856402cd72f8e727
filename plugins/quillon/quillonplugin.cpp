#include "quillonplugin.h"

#include "kestracontroller.h"
#include "pluginexport.h"

#include <hidapi.h>

QuillonPlugin::QuillonPlugin()
    : PluginBase("Zantiro")
{}

QuillonPlugin::~QuillonPlugin() = default;

std::vector<VxOutputPluginInterface::Controller *> &QuillonPlugin::getControllers()
{
    // Closes the old handles before enumerating, so a re-plugged device can be opened again.
    deleteControllers();

    hid_device_info *devices = hid_enumerate(0, 0);
    for (hid_device_info *device = devices; device; device = device->next) {
        if (device->vendor_id != KestraController::VendorId
            || device->product_id != KestraController::ProductId)
            continue;
        // A device without a serial number ends the walk; hidraw reports a missing one as empty.
        if (!device->serial_number || device->serial_number[0] == L'\0')
            break;
        m_controllers.push_back(new KestraController(device->serial_number));
    }
    hid_free_enumeration(devices);

    if (m_controllers.empty())
        m_controllers.push_back(new KestraController());
    return m_controllers;
}

extern "C" QUILLON_EXPORT VxOutputPluginInterface::Plugin *getPluginInstance()
{
    return new QuillonPlugin();
}

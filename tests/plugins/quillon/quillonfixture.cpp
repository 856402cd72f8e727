#include "quillonfixture.h"

#include <dlfcn.h>

#include <fstream>
#include <iterator>

using namespace VxOutputPluginInterface;

const std::wstring QuillonFixture::Serial = L"HV-0001";

namespace {

GetPluginInstanceFunction entry = nullptr;

} // namespace

bool QuillonFixture::load(std::string *error)
{
    if (entry)
        return true;
    // Loaded as the program's loader does: local symbols, no deep binding.
    void *library = dlopen(QUILLON_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        *error = dlerror();
        return false;
    }
    entry = reinterpret_cast<GetPluginInstanceFunction>(dlsym(library, VX_PLUGIN_ENTRY_NAME));
    if (!entry) {
        *error = "no getPluginInstance in " QUILLON_PLUGIN_PATH;
        return false;
    }
    if (!Halvorn::WaitRecorder::instance().install(QUILLON_PLUGIN_PATH)) {
        *error = "no sleep hook in " QUILLON_PLUGIN_PATH;
        return false;
    }
    return true;
}

Plugin *QuillonFixture::newPlugin()
{
    return entry();
}

Halvorn::DeviceEntry QuillonFixture::device(const std::wstring &serial)
{
    Halvorn::DeviceEntry entry;
    entry.serial = serial;
    return entry;
}

QuillonFixture::QuillonFixture(const std::vector<Halvorn::DeviceEntry> &devices)
{
    Halvorn::Emulator::instance().reset();
    Halvorn::Emulator::instance().setDevices(devices);
    Halvorn::WaitRecorder::instance().clear();
    plugin = newPlugin();
    controllers = plugin->getControllers();
}

QuillonFixture::~QuillonFixture()
{
    plugin->free();
}

Controller *QuillonFixture::controller() const
{
    return controllers.front();
}

PluginError QuillonFixture::deploy(Scene &scene,
                                   bool sendAudio,
                                   bool forPlayback,
                                   RecordingProgress &progress)
{
    return controller()->sendScene(&scene, sendAudio, forPlayback, &progress);
}

std::vector<Halvorn::ReportBytes> QuillonFixture::reportsOfKind(int kind)
{
    std::vector<Halvorn::ReportBytes> result;
    for (const Halvorn::Report &report : Halvorn::Emulator::instance().reports()) {
        if (report.bytes[1] == kind)
            result.push_back(report.bytes);
    }
    return result;
}

std::string QuillonFixture::makeFile(const std::string &directory,
                                     const std::string &name,
                                     size_t size)
{
    const std::string path = directory + "/" + name;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    for (size_t i = 0; i < size; ++i)
        file.put(char((i * 7 + name.size() * 31 + i / 256) & 0xFF));
    return path;
}

std::vector<uint8_t> QuillonFixture::readFile(const std::string &path)
{
    std::ifstream file(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file),
                                std::istreambuf_iterator<char>());
}

// A controller plug-in for tests, built from the contract headers alone. Its controllers come
// from the environment variable ZANTIRO_TEST_CONTROLLERS_<file name without extension> when it
// is set (even empty), else from ZANTIRO_TEST_CONTROLLERS, read anew on every discovery:
//   controllers separated by ';', each  id|online|audioSize|image|outputs|triggers
//   outputs: comma separated kinds A D R S W, each optionally followed by ':' and a name
//   triggers: comma separated kinds i m w (digital input, motion, wireless), likewise
// Connector n (counted over outputs, and over triggers) sits on side n % 4 at offset 10 (n + 1).
// online "v" makes an online virtual controller: it plays while ZANTIRO_TEST_ACTIVE_OUTPUTS is
// set, and lights the outputs whose character there is '1'.
// What the controller was sent last is kept as its memory (dumpScene), and a test may hold the
// next sendScene until it lets it go, to change the project while the deployment runs.
#include "scenedump.h"

#include <vxoutputplugininterface.h>

#include <dlfcn.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

using namespace VxOutputPluginInterface;

namespace {

std::string g_calls;
std::string g_fileName;

// The gate of a held sendScene and the controller's memory; sendScene runs on the program's
// deployment thread while the test reads on its own.
std::mutex g_mutex;
std::condition_variable g_changed;
bool g_holdNext = false;
bool g_held = false;
bool g_released = false;
std::string g_memory;

// The file this copy of the library was loaded from, so that copies tell themselves apart.
std::string ownFileName()
{
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void *>(&ownFileName), &info) || !info.dli_fname)
        return std::string();
    const std::string path = info.dli_fname;
    const std::string::size_type slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

const char *configuration()
{
    const std::string base = g_fileName.substr(0, g_fileName.find('.'));
    if (const char *own = std::getenv(("ZANTIRO_TEST_CONTROLLERS_" + base).c_str()))
        return own;
    return std::getenv("ZANTIRO_TEST_CONTROLLERS");
}

std::vector<std::string> split(const std::string &text, char separator)
{
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    while (true) {
        const std::string::size_type end = text.find(separator, start);
        parts.push_back(text.substr(start, end - start));
        if (end == std::string::npos)
            return parts;
        start = end + 1;
    }
}

struct Description
{
    std::string id;
    bool online = false;
    bool isVirtual = false;
    unsigned audioSize = 0;
    std::string image;
    std::vector<Output> outputs;
    std::vector<Trigger> triggers;
};

Pinout pinoutFor(int position)
{
    return Pinout(Pinout::Side(position % 4), 10 * (position + 1));
}

void addOutput(Description &description, const std::string &token, int counts[5])
{
    if (token.empty())
        return;
    OutputType type;
    const char *label;
    switch (token[0]) {
    case 'A':
        type = AUDIO, label = "Audio ";
        break;
    case 'D':
        type = DIGITAL, label = "Digital ";
        break;
    case 'R':
        type = RELAY, label = "Relay ";
        break;
    case 'S':
        type = RCSERVO, label = "Servo ";
        break;
    case 'W':
        type = WIRELESS, label = "Wireless ";
        break;
    default:
        return;
    }
    const int index = counts[type]++;
    const std::string name = token.size() > 2 && token[1] == ':'
                                     ? token.substr(2)
                                     : label + std::to_string(index + 1);
    const int position = int(description.outputs.size());
    description.outputs.emplace_back(type, name, uint8_t(index), pinoutFor(position));
}

void addTrigger(Description &description, const std::string &token)
{
    if (token.empty())
        return;
    const TriggerType type = token[0] == 'm' ? motion : token[0] == 'w' ? wireless : digitalInput;
    const int index = int(description.triggers.size());
    const std::string name = token.size() > 2 && token[1] == ':'
                                     ? token.substr(2)
                                     : "Trigger " + std::to_string(index + 1);
    description.triggers.emplace_back(type, name, index, pinoutFor(index));
}

std::vector<Description> configured()
{
    std::vector<Description> descriptions;
    const char *variable = configuration();
    if (!variable || !*variable)
        return descriptions;
    for (const std::string &entry : split(variable, ';')) {
        const std::vector<std::string> fields = split(entry, '|');
        if (fields.empty() || fields[0].empty())
            continue;
        Description description;
        description.id = fields[0];
        description.isVirtual = fields.size() > 1 && fields[1] == "v";
        description.online = fields.size() > 1 && (fields[1] == "1" || description.isVirtual);
        description.audioSize = fields.size() > 2
                                        ? unsigned(std::strtoul(fields[2].c_str(), nullptr, 10))
                                        : 0;
        description.image = fields.size() > 3 ? fields[3] : std::string();
        int counts[5] = {0, 0, 0, 0, 0};
        if (fields.size() > 4) {
            for (const std::string &token : split(fields[4], ','))
                addOutput(description, token, counts);
        }
        if (fields.size() > 5) {
            for (const std::string &token : split(fields[5], ','))
                addTrigger(description, token);
        }
        descriptions.push_back(description);
    }
    return descriptions;
}

class TestController : public Controller
{
public:
    explicit TestController(Description description)
        : m_description(std::move(description))
    {}
    ~TestController() override { g_calls += "destroyed " + m_description.id + ";"; }

    const std::string &getId() override { return m_description.id; }
    bool getOnline() override
    {
        // Live, as a real controller answers: a test may unplug it between two reads.
        for (const Description &now : configured()) {
            if (now.id == m_description.id)
                return now.online;
        }
        return false;
    }
    unsigned int getAudioSize() override { return m_description.audioSize; }
    const std::vector<Trigger> &getTriggers() override { return m_description.triggers; }
    const std::vector<Output> &getOutputs() override { return m_description.outputs; }
    const std::string &getImage() override { return m_description.image; }
    PluginError sendScene(Scene *scene, bool sendAudio, bool forPlayback, Progress *) override
    {
        {
            std::unique_lock<std::mutex> lock(g_mutex);
            if (g_holdNext) {
                g_holdNext = false;
                g_held = true;
                g_changed.notify_all();
                g_changed.wait(lock, [] { return g_released; });
                g_held = false;
                g_released = false;
            }
            // Read after the hold: a scene that changed meanwhile shows here.
            g_memory = scene ? dumpScene(*scene) : std::string();
        }
        g_calls += "sendScene " + m_description.id + " "
                   + std::to_string(scene ? scene->timelines.size() : 0)
                   + (sendAudio ? " audio" : "") + (forPlayback ? " playback" : "") + ";";
        // Lets a test end a deployment the way a real controller may.
        if (const char *result = std::getenv("ZANTIRO_TEST_SEND_RESULT"))
            return static_cast<PluginError>(std::atoi(result));
        return PLUGIN_OK;
    }
    PluginError playScene() override { return PLUGIN_OK; }
    PluginError playTimeline(int index) override
    {
        g_calls += "playTimeline " + m_description.id + " " + std::to_string(index) + ";";
        return PLUGIN_OK;
    }
    PluginError pause() override { return record("pause"); }
    PluginError resume() override { return record("resume"); }
    PluginError stop() override { return record("stop"); }
    PluginError sendSimpleConfig(const std::string &, const std::string &, int, Progress *) override
    {
        return PLUGIN_OK;
    }

private:
    PluginError record(const char *call)
    {
        g_calls += std::string(call) + " " + m_description.id + ";";
        return PLUGIN_TIMEOUT;
    }

protected:
    Description m_description;
};

class VirtualTestController : public TestController, public VirtualController
{
public:
    using TestController::TestController;

    std::vector<uint8_t> getActiveOutputs() override
    {
        const char *active = std::getenv("ZANTIRO_TEST_ACTIVE_OUTPUTS");
        std::vector<uint8_t> states(m_description.outputs.size(), 0);
        for (size_t i = 0; active && active[i] && i < states.size(); ++i)
            states[i] = active[i] == '1';
        return states;
    }
    bool getPlaying() override { return std::getenv("ZANTIRO_TEST_ACTIVE_OUTPUTS") != nullptr; }
    PluginError fireTrigger(int index) override
    {
        g_calls += "fireTrigger " + m_description.id + " " + std::to_string(index) + ";";
        return PLUGIN_OK;
    }
    // ZANTIRO_TEST_OUTPUT_VALUES: one comma-separated value per output; -1 where absent.
    std::vector<int32_t> getOutputValues() override
    {
        std::vector<int32_t> values(m_description.outputs.size(), -1);
        const char *text = std::getenv("ZANTIRO_TEST_OUTPUT_VALUES");
        for (size_t i = 0; text && *text && i < values.size(); ++i) {
            char *end = nullptr;
            values[i] = int32_t(std::strtol(text, &end, 10));
            text = *end == ',' ? end + 1 : end;
        }
        return values;
    }
};

class TestPlugin : public Plugin
{
public:
    explicit TestPlugin(std::string name)
        : m_name(std::move(name))
    {}
    ~TestPlugin() override { destroyControllers(); }

    void free() override { delete this; }
    const std::string &getName() override { return m_name; }
    std::vector<Controller *> &getControllers() override
    {
        destroyControllers();
        g_calls += "getControllers;";
        for (const Description &description : configured()) {
            if (description.isVirtual)
                m_controllers.push_back(new VirtualTestController(description));
            else
                m_controllers.push_back(new TestController(description));
        }
        return m_controllers;
    }

private:
    void destroyControllers()
    {
        for (Controller *controller : m_controllers)
            delete controller;
        m_controllers.clear();
    }

    std::string m_name;
    std::vector<Controller *> m_controllers;
};

} // namespace

extern "C" __attribute__((visibility("default"))) Plugin *getPluginInstance()
{
    g_fileName = ownFileName();
    const char *vendor = std::getenv("ZANTIRO_TEST_PLUGIN_VENDOR");
    return new TestPlugin(std::string(vendor ? vendor : "Test") + " " + g_fileName);
}

// What the program asked of this copy so far, one call after another.
extern "C" __attribute__((visibility("default"))) const char *zantiroTestPluginCalls()
{
    return g_calls.c_str();
}

// The next sendScene waits, once it has begun, until zantiroTestPluginRelease().
extern "C" __attribute__((visibility("default"))) void zantiroTestPluginHoldNextScene()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_holdNext = true;
    g_released = false;
}

// Whether a sendScene is being held, waiting up to milliseconds for one to arrive.
extern "C" __attribute__((visibility("default"))) bool zantiroTestPluginWaitHeld(int milliseconds)
{
    std::unique_lock<std::mutex> lock(g_mutex);
    return g_changed.wait_for(lock, std::chrono::milliseconds(milliseconds), [] { return g_held; });
}

extern "C" __attribute__((visibility("default"))) void zantiroTestPluginRelease()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_holdNext = false;
    g_released = true;
    g_changed.notify_all();
}

// The scene of the last sendScene, as dumpScene writes it.
extern "C" __attribute__((visibility("default"))) const char *zantiroTestPluginMemory()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    static std::string copy;
    copy = g_memory;
    return copy.c_str();
}

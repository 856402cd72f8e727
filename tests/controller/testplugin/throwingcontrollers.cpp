// A plug-in whose discovery throws something that is not a standard exception.
#include <vxoutputplugininterface/plugin.h>

using namespace VxOutputPluginInterface;

namespace {

int g_asked = 0;

class ThrowingPlugin : public Plugin
{
public:
    void free() override {}
    const std::string &getName() override { return m_name; }
    std::vector<Controller *> &getControllers() override
    {
        ++g_asked;
        throw 42;
    }

private:
    std::string m_name = "Throwing";
};

} // namespace

extern "C" __attribute__((visibility("default"))) Plugin *getPluginInstance()
{
    return new ThrowingPlugin;
}

// How often the program asked for controllers.
extern "C" __attribute__((visibility("default"))) int zantiroTestPluginAsked()
{
    return g_asked;
}

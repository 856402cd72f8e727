/*
 * Stands in for a real controller, so a show can be built from a typical set of connectors with no
 * device attached. The constructor fills the lists of outputs and triggers, and the getters hand
 * out references to them. Commands do nothing and report success at once.
 */
#pragma once

#include <vxoutputplugininterface/controller.h>

#include <string>
#include <vector>

namespace Vx = VxOutputPluginInterface;

// The delivered controller's connectors, without hardware behind them.
class BenchController : public Vx::Controller
{
public:
    BenchController()
    {
        // Shared by all calls of add, so it numbers the outputs across types from 0 to 11, while i
        // starts again for each type. Digital 6 has index 5. Relay 2 is at position 8, which puts
        // it on side 8 % 4 = 0 with offset 80.
        int position = 0;
        const auto add = [&](Vx::OutputType type, const char *label, int count) {
            for (int i = 0; i < count; ++i, ++position)
                m_outputs.emplace_back(type,
                                       label + std::to_string(i + 1),
                                       uint8_t(i),
                                       Vx::Pinout(Vx::Pinout::Side(position % 4), 10 * position));
        };
        add(Vx::AUDIO, "Audio ", 1);
        add(Vx::DIGITAL, "Digital ", 6);
        add(Vx::RELAY, "Relay ", 2);
        add(Vx::RCSERVO, "Servo ", 3);
        m_triggers.emplace_back(Vx::digitalInput, "Trigger 1", 0, Vx::Pinout());
    }
    const std::string &getId() override { return m_id; }
    bool getOnline() override { return true; }
    // 4 MiB, that is 4194304 bytes.
    unsigned int getAudioSize() override { return 4u << 20; }
    // These getters return references to members, which stay valid only as long as the controller
    // lives.
    const std::vector<Vx::Trigger> &getTriggers() override { return m_triggers; }
    const std::vector<Vx::Output> &getOutputs() override { return m_outputs; }
    const std::string &getImage() override { return m_image; }
    // The scene is neither read nor kept, and no progress is reported.
    Vx::PluginError sendScene(Vx::Scene *, bool, bool, Vx::Progress *) override
    {
        return Vx::PLUGIN_OK;
    }
    Vx::PluginError playScene() override { return Vx::PLUGIN_OK; }
    Vx::PluginError playTimeline(int) override { return Vx::PLUGIN_OK; }
    Vx::PluginError pause() override { return Vx::PLUGIN_OK; }
    Vx::PluginError resume() override { return Vx::PLUGIN_OK; }
    Vx::PluginError stop() override { return Vx::PLUGIN_OK; }
    Vx::PluginError sendSimpleConfig(const std::string &,
                                     const std::string &,
                                     int,
                                     Vx::Progress *) override
    {
        return Vx::PLUGIN_OK;
    }

private:
    std::string m_id = "Halvorn";
    std::string m_image = "halvorn.png";
    std::vector<Vx::Output> m_outputs;
    std::vector<Vx::Trigger> m_triggers;
};

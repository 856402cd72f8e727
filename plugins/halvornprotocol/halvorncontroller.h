#pragma once

#include "controllerbase.h"
#include "reportlink.h"
#include "reportwriter.h"

#include <string>

// What every Halvorn controller of a plug-in shares, real or virtual: the Halvorn's picture,
// triggers, outputs and audio memory, and a deployment as the reports of a ScenePass written
// over the link the derived class provides.
class HalvornController : public ControllerBase, protected Halvorn::ReportLink
{
public:
    explicit HalvornController(std::string id);

    unsigned int getAudioSize() override;
    VxOutputPluginInterface::PluginError sendScene(
            VxOutputPluginInterface::Scene *scene,
            bool sendAudio,
            bool forPlayback,
            VxOutputPluginInterface::Progress *progress) override;
    // A Halvorn has no simple configuration: there is nothing to send.
    VxOutputPluginInterface::PluginError sendSimpleConfig(
            const std::string &ambientAudioPath,
            const std::string &scareAudioPath,
            int triggerDelay,
            VxOutputPluginInterface::Progress *progress) override;

protected:
    Halvorn::ReportWriter m_writer{*this};
};

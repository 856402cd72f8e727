/*
 * Implements the descriptive getters of the Controller interface and leaves online state, audio
 * size, deployment and playback to derived classes.
 */
#pragma once

#include <vxoutputplugininterface/controller.h>

#include <string>
#include <vector>

// A controller's identity, picture and fixed description; the derived class fills the lists.
class ControllerBase : public VxOutputPluginInterface::Controller
{
public:
    ControllerBase(std::string id, std::string image);
    ControllerBase(const ControllerBase &) = delete;
    ControllerBase &operator=(const ControllerBase &) = delete;
    ~ControllerBase() override;

    const std::string &getId() override;
    const std::vector<VxOutputPluginInterface::Trigger> &getTriggers() override;
    const std::vector<VxOutputPluginInterface::Output> &getOutputs() override;
    const std::string &getImage() override;

protected:
    std::string m_id;
    std::string m_image;
    // Empty until a derived constructor fills it. Callers of getTriggers() hold a reference to
    // this very vector, so changing it later can invalidate their iterators.
    std::vector<VxOutputPluginInterface::Trigger> m_triggers;
    std::vector<VxOutputPluginInterface::Output> m_outputs;
};

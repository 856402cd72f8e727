/*
 * Joins the fixed controller model with the deployment code: construction fills the description,
 * and sendScene() hands the scene and the writer to ScenePass.
 */
#include "halvorncontroller.h"

#include "controllermodel.h"
#include "scenepass.h"

using namespace VxOutputPluginInterface;

HalvornController::HalvornController(std::string id)
    : ControllerBase(std::move(id), Halvorn::ControllerModel::ImageFile)
{
    // Assigned in the body because an initializer list cannot set members of a base class.
    m_triggers = Halvorn::ControllerModel::triggers();
    m_outputs = Halvorn::ControllerModel::outputs();
}

unsigned int HalvornController::getAudioSize()
{
    return Halvorn::ControllerModel::AudioMemorySize;
}

PluginError HalvornController::sendScene(Scene *scene,
                                         bool sendAudio,
                                         bool forPlayback,
                                         Progress *progress)
{
    // The writer was built on this object's own ReportLink base, so its reports go out through the
    // derived class's link functions.
    return Halvorn::ScenePass::deploy(m_writer, scene, sendAudio, forPlayback, progress);
}

PluginError HalvornController::sendSimpleConfig(const std::string &,
                                                const std::string &,
                                                int,
                                                Progress *)
{
    return PLUGIN_OK;
}

/*
 * Keeps a controller's identity and description and hands them out by reference, so what a caller
 * receives is valid only as long as the controller itself.
 */
#include "controllerbase.h"

ControllerBase::ControllerBase(std::string id, std::string image)
    : m_id(std::move(id))
    , m_image(std::move(image))
{}

ControllerBase::~ControllerBase() = default;

const std::string &ControllerBase::getId()
{
    return m_id;
}

const std::vector<VxOutputPluginInterface::Trigger> &ControllerBase::getTriggers()
{
    return m_triggers;
}

const std::vector<VxOutputPluginInterface::Output> &ControllerBase::getOutputs()
{
    return m_outputs;
}

const std::string &ControllerBase::getImage()
{
    return m_image;
}

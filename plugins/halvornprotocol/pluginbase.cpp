/*
 * Owns a plug-in's controllers and deletes them on destruction or when a derived class calls
 * deleteControllers().
 */
#include "pluginbase.h"

PluginBase::PluginBase(std::string name)
    : m_name(std::move(name))
{}

PluginBase::~PluginBase()
{
    deleteControllers();
}

void PluginBase::free()
{
    // Requires an instance made with new; nothing may use it afterwards.
    delete this;
}

const std::string &PluginBase::getName()
{
    return m_name;
}

std::vector<VxOutputPluginInterface::Controller *> &PluginBase::getControllers()
{
    return m_controllers;
}

void PluginBase::deleteControllers()
{
    for (VxOutputPluginInterface::Controller *controller : m_controllers)
        delete controller;
    // Drops the dangling pointers, so a repeated call deletes nothing twice.
    m_controllers.clear();
}

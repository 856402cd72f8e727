#include "controller.h"

#include "trigger.h"

#include <vxoutputplugininterface/controller.h>

namespace {

QString latin1(const std::string &text)
{
    return QString::fromLatin1(text.c_str(), int(text.size()));
}

} // namespace

Controller::Controller(QObject *parent)
    : QObject(parent)
{}

Controller::Controller(VxOutputPluginInterface::Controller *controller,
                       const QString &pluginName,
                       const QString &pluginFolder,
                       QObject *parent)
    : QObject(parent)
    , m_name(latin1(controller->getId()))
    , m_pluginName(pluginName)
    , m_controller(controller)
{
    const std::string &image = controller->getImage();
    m_image = pluginFolder + QLatin1Char('/') + QString::fromUtf8(image.c_str(), int(image.size()));

    // Copies: the plug-in's own vectors may change under a later call.
    const std::vector<VxOutputPluginInterface::Trigger> triggers = controller->getTriggers();
    for (const VxOutputPluginInterface::Trigger &trigger : triggers)
        m_triggers.append(new Trigger(trigger, this));

    const std::vector<VxOutputPluginInterface::Output> outputs = controller->getOutputs();
    for (const VxOutputPluginInterface::Output &output : outputs) {
        Output *made = Output::create(latin1(output.name),
                                      Output::OutputType(output.type),
                                      output.index,
                                      &output.pinout,
                                      true,
                                      this);
        if (made)
            m_outputs.append(made);
    }
    emit triggersChanged(m_triggers);
    emit outputsChanged(m_outputs);
}

Controller::~Controller()
{
    // Outputs before triggers, both before the plug-in controller they copy.
    const QList<QObject *> outputs = m_outputs;
    const QList<QObject *> triggers = m_triggers;
    m_outputs.clear();
    m_triggers.clear();
    qDeleteAll(outputs);
    qDeleteAll(triggers);
}

bool Controller::online() const
{
    return m_controller && m_controller->getOnline();
}

unsigned Controller::audioSize() const
{
    return m_controller ? m_controller->getAudioSize() : 0;
}

Output *Controller::findOutput(Output::OutputType type, int n, bool exact) const
{
    Output *last = nullptr;
    int count = 0;
    for (QObject *object : m_outputs) {
        auto *output = static_cast<Output *>(object);
        if (output->type() != type)
            continue;
        if (count == n)
            return output;
        last = output;
        ++count;
    }
    return exact ? nullptr : last;
}

VxOutputPluginInterface::PluginError Controller::sendScene(
        VxOutputPluginInterface::Scene *scene,
        bool sendAudio,
        bool forPlayback,
        VxOutputPluginInterface::Progress *progress)
{
    if (!m_controller)
        return VxOutputPluginInterface::PLUGIN_NOT_CONNECTED;
    return m_controller->sendScene(scene, sendAudio, forPlayback, progress);
}

VxOutputPluginInterface::PluginError Controller::playTimeline(int index)
{
    return m_controller ? m_controller->playTimeline(index)
                        : VxOutputPluginInterface::PLUGIN_NOT_CONNECTED;
}

VxOutputPluginInterface::PluginError Controller::pause()
{
    return m_controller ? m_controller->pause() : VxOutputPluginInterface::PLUGIN_NOT_CONNECTED;
}

VxOutputPluginInterface::PluginError Controller::resume()
{
    return m_controller ? m_controller->resume() : VxOutputPluginInterface::PLUGIN_NOT_CONNECTED;
}

VxOutputPluginInterface::PluginError Controller::stop()
{
    return m_controller ? m_controller->stop() : VxOutputPluginInterface::PLUGIN_NOT_CONNECTED;
}

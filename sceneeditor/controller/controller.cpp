/*
 * Wraps one plug-in controller for the user interface. Names, picture, triggers and outputs are
 * copied once at construction, while online state, audio size and commands go to the plug-in on
 * each call. Outputs that could not be made are left out, so m_outputPositions maps each wrapper
 * back to its place in the plug-in's lists. For a virtual controller, playback commands and fired
 * triggers end in readActiveOutputs, which also starts the timer that repeats it while a show
 * plays and stops it afterwards.
 */
#include "controller.h"

#include "trigger.h"

#include "outputs/servooutput.h"
#include "project/project.h"
#include "project/showlimits.h"

#include <vxoutputplugininterface/controller.h>
#include <vxoutputplugininterface/virtualcontroller.h>

#include <algorithm>
#include <cmath>

namespace {

// The length is passed along, so the text does not end at an embedded null character.
QString latin1(const std::string &text)
{
    return QString::fromLatin1(text.c_str(), int(text.size()));
}

} // namespace

Controller::Controller(QObject *parent)
    : QObject(parent)
{}

// The controller is dereferenced here without a check, so the caller must not pass null.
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
    // Output::create may return null. If the second of three outputs is not made, m_outputs has
    // two entries and m_outputPositions holds 0 and 2.
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        const VxOutputPluginInterface::Output &output = outputs[i];
        Output *made = Output::create(latin1(output.name),
                                      Output::OutputType(output.type),
                                      output.index,
                                      &output.pinout,
                                      true,
                                      this);
        if (made) {
            m_outputs.append(made);
            // These lists grow together with m_outputs: the same index must mean the same output
            // in all of them, as readActiveOutputs relies on it.
            m_outputPositions.append(int(i));
            m_activeOutputs.append(false);
            m_outputValues.append(QVariant());
        }
    }
    // The optional interface of a controller without hardware; none for a real one.
    m_virtual = dynamic_cast<VxOutputPluginInterface::VirtualController *>(controller);
    // Only set up here; the timer first starts when readActiveOutputs finds a show playing.
    m_watch.setInterval(ShowLimits::SliceMs);
    connect(&m_watch, &QTimer::timeout, this, &Controller::readActiveOutputs);
    emit triggersChanged(m_triggers);
    emit outputsChanged(m_outputs);
}

void Controller::restoreOutputNames()
{
    if (!m_controller)
        return;
    const std::vector<VxOutputPluginInterface::Output> outputs = m_controller->getOutputs();
    for (int i = 0; i < m_outputs.size() && i < m_outputPositions.size(); ++i) {
        const auto position = std::size_t(m_outputPositions.at(i));
        auto *output = qobject_cast<Output *>(m_outputs.at(i));
        // The plug-in is asked anew and may list fewer outputs than at construction; those beyond
        // its list keep their present name.
        if (output && position < outputs.size()) {
            const QString name = latin1(outputs[position].name);
            if (output->name() != name)
                output->setName(name);
        }
    }
}

Controller::~Controller()
{
    // Outputs before triggers, both before the plug-in controller they copy.
    const QList<QObject *> outputs = m_outputs;
    const QList<QObject *> triggers = m_triggers;
    // The members are emptied before anything is deleted, so code that runs during the deletions
    // and asks for outputs() or triggers() gets an empty list, not dangling pointers.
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

// Counts only outputs of the wanted type. With two of them and n = 2, the loop ends with count 2
// and last at the second one, which is returned unless exact is set.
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

// Does not go through command(): DeployThread calls this on its own thread, and watchPlayback may
// start or stop m_watch, which Qt allows only on the timer's thread.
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

// Playback is looked at even when the call reports an error, so the shown state follows the
// plug-in and not the expected outcome.
template<class Call>
VxOutputPluginInterface::PluginError Controller::command(Call call)
{
    if (!m_controller)
        return VxOutputPluginInterface::PLUGIN_NOT_CONNECTED;
    const VxOutputPluginInterface::PluginError result = call(*m_controller);
    watchPlayback();
    return result;
}

VxOutputPluginInterface::PluginError Controller::playTimeline(int index)
{
    return command(
            [index](VxOutputPluginInterface::Controller &c) { return c.playTimeline(index); });
}

VxOutputPluginInterface::PluginError Controller::pause()
{
    return command([](VxOutputPluginInterface::Controller &c) { return c.pause(); });
}

VxOutputPluginInterface::PluginError Controller::resume()
{
    return command([](VxOutputPluginInterface::Controller &c) { return c.resume(); });
}

VxOutputPluginInterface::PluginError Controller::stop()
{
    return command([](VxOutputPluginInterface::Controller &c) { return c.stop(); });
}

QString Controller::storeProblem() const
{
    return m_virtual ? QString::fromStdString(m_virtual->getStoreProblem()) : QString();
}

bool Controller::fireTrigger(int index)
{
    // The plug-in is busy storing a scene; the clocks wait for it too.
    if (!m_virtual || Project::instance()->state() == Project::DEPLOYING)
        return false;
    const bool fired = m_virtual->fireTrigger(index) == VxOutputPluginInterface::PLUGIN_OK;
    watchPlayback();
    return fired;
}

// The guard for readActiveOutputs, which uses m_virtual unchecked. A real controller never gets
// past it, so its timer never starts.
void Controller::watchPlayback()
{
    if (m_virtual)
        readActiveOutputs();
}

void Controller::readActiveOutputs()
{
    // Asked first: a show that ends between the two calls is read once more.
    const bool playing = m_virtual->getPlaying();
    const std::vector<uint8_t> active = m_virtual->getActiveOutputs();
    QVariantList now;
    // An output beyond the end of the plug-in's list counts as not active.
    for (int position : qAsConst(m_outputPositions))
        now.append(std::size_t(position) < active.size() && active[std::size_t(position)] != 0);
    const std::vector<int32_t> raw = m_virtual->getOutputValues();
    QVariantList values;
    for (int i = 0; i < m_outputPositions.size(); ++i) {
        const std::size_t position = std::size_t(m_outputPositions.at(i));
        // A missing value becomes -1, which gives null for a servo and 0 for any other output.
        const int32_t value = position < raw.size() ? raw[position] : -1;
        const auto *servo = qobject_cast<const ServoOutput *>(m_outputs.at(i));
        if (!servo) {
            values.append(value > 0 ? 1 : 0);
        } else if (value < 0) {
            values.append(QVariant());
        } else {
            const ServoOutput::Travel band = servo->travel();
            // The raw value counts thousandths of the travel, capped at 1000. With a band from 30
            // to 150, a raw 250 gives 30 + 0.25 * 120 = 60, and 1500 gives 150.
            const double share = std::min(int(value), 1000) / 1000.0;
            values.append(int(std::lround(band.min + share * (band.max - band.min))));
        }
    }
    // Starting a running QTimer would begin its interval again, so commands in quick succession
    // would keep putting off the next read.
    if (!playing)
        m_watch.stop();
    else if (!m_watch.isActive())
        m_watch.start();
    // Handled before the active outputs, because the early return below would otherwise swallow a
    // change of values alone.
    if (values != m_outputValues) {
        m_outputValues = values;
        emit outputValuesChanged();
    }
    if (now == m_activeOutputs)
        return;
    m_activeOutputs = now;
    emit activeOutputsChanged(m_activeOutputs);
}

#include "timeline.h"

#include "controller/controller.h"
#include "controller/pluginloader.h"
#include "outputs/output.h"
#include "project.h"

Timeline::Timeline(QObject *parent)
    : CommentHolder(parent)
{
    connect(this, &Timeline::timelineChanged, this, &Timeline::onTimelineChanged);
}

Timeline::~Timeline()
{
    // Outputs first, while the rest of the timeline they belong to is still whole.
    const QList<Output *> outputs = m_outputs;
    m_outputs.clear();
    qDeleteAll(outputs);
}

void Timeline::setName(const QString &name)
{
    m_name = name;
    emit nameChanged(name);
    emit timelineChanged();
}

void Timeline::setRightRange(int rightRange)
{
    if (rightRange == m_rightRange || Project::instance()->isDeploying())
        return;
    m_rightRange = rightRange;
    emit rightRangeChanged(rightRange);
    emit timelineChanged();
}

QList<QObject *> Timeline::outputs() const
{
    QList<QObject *> list;
    list.reserve(m_outputs.size());
    for (Output *output : m_outputs)
        list.append(output);
    return list;
}

void Timeline::addOutput(int controllerOutputIndex)
{
    if (Project::instance()->isDeploying())
        return;
    const Controller *controller = PluginLoader::instance()->selected();
    if (!controller)
        return;
    const QList<QObject *> connectors = controller->outputs();
    if (controllerOutputIndex < 0 || controllerOutputIndex >= connectors.size())
        return;
    Output *output = Output::clone(*static_cast<Output *>(connectors.at(controllerOutputIndex)));
    if (!output)
        return;
    output->setIsNew(true);
    appendOutput(output);
    emit outputsChanged(outputs());
    emit timelineChanged();
}

void Timeline::removeOutput(Output *output)
{
    const int at = m_outputs.indexOf(output);
    if (at < 0 || Project::instance()->isDeploying())
        return;
    delete output;
    m_outputs.removeAt(at);
    emit outputsChanged(outputs());
    emit timelineChanged();
}

void Timeline::appendOutput(Output *output)
{
    if (!output || m_outputs.contains(output))
        return;
    output->setParent(this);
    m_outputs.append(output);
    connect(this, &Timeline::rightRangeChanged, output, &Output::rangeChanged);
    emit output->rangeChanged(m_rightRange);
}

void Timeline::playAt(int timeMs)
{
    for (Output *output : qAsConst(m_outputs))
        output->playAt(timeMs);
}

void Timeline::pause()
{
    for (Output *output : qAsConst(m_outputs))
        output->pause();
}

void Timeline::stop()
{
    for (Output *output : qAsConst(m_outputs))
        output->stop();
}

void Timeline::onTimelineChanged()
{
    Project *project = Project::instance();
    project->setSaveDirty(true);
    project->setDeployDirty(true);
}

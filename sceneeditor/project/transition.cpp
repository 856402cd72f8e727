#include "transition.h"

#include "project.h"

Transition::Transition(QObject *parent)
    : QObject(parent)
{
    connect(Project::instance(), &Project::timelineRemoved, this, &Transition::onTimelineRemoved);
    connect(this, &Transition::transitionChanged, this, &Transition::onTransitionChanged);
}

void Transition::setDestinationIndices(const QList<int> &indices)
{
    if (Project::instance()->isDeploying())
        return;
    m_destinationIndices = indices;
    emit destIndicesChanged(m_destinationIndices);
    emit transitionChanged();
}

void Transition::setTriggerIndex(int index)
{
    if (Project::instance()->isDeploying())
        return;
    m_triggerIndex = index;
    emit triggerIndexChanged(index);
    emit transitionChanged();
}

void Transition::setTriggerDelay(int delay)
{
    if (Project::instance()->isDeploying())
        return;
    m_triggerDelay = delay;
    emit triggerDelayChanged(delay);
    emit transitionChanged();
}

void Transition::setType(TransitionType type)
{
    if (Project::instance()->isDeploying())
        return;
    m_type = type;
    emit typeChanged(type);
    emit transitionChanged();
}

void Transition::onTimelineRemoved(int index)
{
    m_destinationIndices.removeOne(index);
    for (int &destination : m_destinationIndices) {
        if (destination > index)
            --destination;
    }
    // The project marks itself changed through its own list signal.
    emit destIndicesChanged(m_destinationIndices);
}

void Transition::onTransitionChanged()
{
    Project *project = Project::instance();
    project->setSaveDirty(true);
    project->setDeployDirty(true);
}

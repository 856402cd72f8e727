#include "timeline.h"

#include "project.h"

Timeline::Timeline(QObject *parent)
    : CommentHolder(parent)
{
    connect(this, &Timeline::timelineChanged, this, &Timeline::onTimelineChanged);
}

Timeline::~Timeline() = default;

void Timeline::setName(const QString &name)
{
    m_name = name;
    emit nameChanged(name);
    emit timelineChanged();
}

void Timeline::setRightRange(int rightRange)
{
    if (rightRange == m_rightRange)
        return;
    m_rightRange = rightRange;
    emit rightRangeChanged(rightRange);
    emit timelineChanged();
}

void Timeline::onTimelineChanged()
{
    Project *project = Project::instance();
    project->setSaveDirty(true);
    project->setDeployDirty(true);
}

/*
 * Keeps the progress twice: the plug-in's numbers change at once in the calling thread, while the
 * shown ones change inside publish(), together with their signal. Neither side therefore needs a
 * lock, and only the cancel flag is shared, as an atomic.
 */
#include "projectprogress.h"

#include "project/project.h"

#include <QMetaObject>
#include <QThread>

ProjectProgress::ProjectProgress(Project *project)
    : m_project(project)
{}

bool ProjectProgress::onProjectThread() const
{
    return QThread::currentThread() == m_project->thread();
}

// A queued change runs after the caller has moved on, so it must capture its values by copy, and
// this object must still exist then.
void ProjectProgress::publish(std::function<void()> change)
{
    if (onProjectThread())
        change();
    else
        QMetaObject::invokeMethod(m_project, std::move(change), Qt::QueuedConnection);
}

void ProjectProgress::setMaximum(int maximum)
{
    m_maximum = maximum;
    publish([this, maximum] {
        m_shownMaximum = maximum;
        emit m_project->progressMaxChanged(maximum);
    });
}

void ProjectProgress::setValue(int value)
{
    if (value > m_maximum)
        return;
    m_value = value;
    publish([this, value] {
        m_shownValue = value;
        emit m_project->progressChanged(value);
    });
}

void ProjectProgress::setText(const char *text)
{
    // Decoded before queueing, so that the plug-in's buffer is needed only during the call.
    const QString decoded = QString::fromLatin1(text ? text : "");
    publish([this, decoded] {
        m_shownText = decoded;
        emit m_project->progressTextChanged(decoded);
    });
}

void ProjectProgress::finish()
{
    if (!onProjectThread())
        return;
    m_project->setState(Project::READY);
    emit m_project->deployCompleted(false);
    reset();
}

bool ProjectProgress::isCancelled()
{
    return m_cancelled;
}

int ProjectProgress::increment()
{
    // Counts on the plug-in's own value, without waiting for the shown one; at the maximum it
    // stays there.
    setValue(m_value + 1);
    return m_value;
}

void ProjectProgress::reset()
{
    m_cancelled = false;
    setText("");
    setValue(0);
}

/*
 * Forwards a plug-in's progress calls straight to the project's signals, in the calling thread,
 * and keeps the latest maximum, value and text for the getters.
 */
#include "projectprogress.h"

#include "project/project.h"

ProjectProgress::ProjectProgress(Project *project)
    : m_project(project)
{}

void ProjectProgress::setMaximum(int maximum)
{
    m_maximum = maximum;
    emit m_project->progressMaxChanged(maximum);
}

void ProjectProgress::setValue(int value)
{
    // With a maximum of 100, a value of 101 is neither stored nor signalled, so increment() stays
    // at 100.
    if (value > m_maximum)
        return;
    m_value = value;
    emit m_project->progressChanged(value);
}

void ProjectProgress::setText(const char *text)
{
    m_text = QString::fromLatin1(text ? text : "");
    emit m_project->progressTextChanged(m_text);
}

void ProjectProgress::finish()
{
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
    setValue(m_value + 1);
    return m_value;
}

void ProjectProgress::reset()
{
    m_cancelled = false;
    setText("");
    setValue(0);
}

#include "project.h"

#include <QFile>
#include <QMetaType>
#include <QUrl>

Project *Project::instance()
{
    static Project *project = new Project();
    return project;
}

Project::Project()
{
    qRegisterMetaType<Project::ProjectState>("Project::ProjectState");
    connect(this, &Project::timelinesChanged, this, &Project::onTimelinesChanged);
}

void Project::setFilename(const QString &url)
{
    m_filename = QUrl(url, QUrl::TolerantMode).toLocalFile();
    emit filenameChanged(m_filename);
}

void Project::setLocalFilename(const QString &path)
{
    m_filename = path;
    emit filenameChanged(m_filename);
}

QString Project::version() const
{
    return QStringLiteral("1.3.27");
}

void Project::setState(ProjectState state)
{
    m_state = state;
    emit stateChanged(state);
}

void Project::setCanPlay(bool canPlay)
{
    m_canPlay = canPlay;
    emit canPlayChanged(canPlay);
}

void Project::setSaveDirty(bool dirty)
{
    m_saveDirty = dirty;
    emit saveDirtyChanged(dirty);
}

void Project::setDeployDirty(bool dirty)
{
    m_deployDirty = dirty;
    emit deployDirtyChanged(dirty);
}

void Project::setAudioDirty(bool dirty)
{
    m_audioDirty = dirty;
    emit audioDirtyChanged(dirty);
}

QString Project::aboutPage() const
{
    QFile file(QStringLiteral(":/docs/about.html"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    return QString::fromUtf8(file.readAll());
}

void Project::saveProject()
{
    QString error;
    if (save(&error))
        setSaveDirty(false);
    else
        emit saveFailed(error);
}

void Project::cancelDeploy()
{
    if (m_state != DEPLOYING)
        return;
    m_progress.cancel();
    emit deployCompleted(true);
}

void Project::onTimelinesChanged(QList<QObject *>)
{
    setSaveDirty(true);
    setDeployDirty(true);
}

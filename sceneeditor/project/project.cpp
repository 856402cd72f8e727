#include "project.h"

#include "controller/controller.h"
#include "controller/pluginloader.h"
#include "deploy/audiodecodewait.h"
#include "deploy/deploythread.h"
#include "deploy/limitcheck.h"
#include "deploy/sceneconverter.h"
#include "programversion.h"
#include "undo/undorecorder.h"
#include "undo/undoscope.h"

#include <vxoutputplugininterface/scene.h>

#include <QDebug>
#include <QFile>
#include <QList>
#include <QMetaType>
#include <QUrl>

#include <algorithm>

Project *Project::instance()
{
    static Project *project = new Project();
    return project;
}

Project::Project()
{
    qRegisterMetaType<Project::ProjectState>("Project::ProjectState");
    connect(this, &Project::timelinesChanged, this, &Project::onTimelinesChanged);
    UndoRecorder::install(&m_history);
    connect(&m_history, &UndoHistory::canUndoChanged, this, &Project::canUndoChanged);
    connect(&m_history, &UndoHistory::canRedoChanged, this, &Project::canRedoChanged);
    connect(&m_history, &UndoHistory::undoTextChanged, this, &Project::undoTextChanged);
    connect(&m_history, &UndoHistory::redoTextChanged, this, &Project::redoTextChanged);
}

QList<QObject *> Project::timelines() const
{
    QList<QObject *> list;
    list.reserve(m_timelines.size());
    for (Timeline *timeline : m_timelines)
        list.append(timeline);
    return list;
}

void Project::addTimeline()
{
    if (m_timelines.size() >= maxTimelines)
        return;
    const UndoScope step(tr("Add Timeline"));
    appendNewTimeline();
    step.recorder()->recordTimelineAdded(m_timelines.size() - 1);
    emit timelinesChanged(timelines());
}

void Project::appendNewTimeline()
{
    auto *timeline = new Timeline();
    timeline->applyProperty(PropertyId::TimelineName, defaultTimelineName());
    // A new timeline leads back into itself.
    timeline->transition()->applyProperty(PropertyId::TransitionDestinations,
                                          QVariant::fromValue(QList<int>{int(m_timelines.size())}));
    m_timelines.append(timeline);
}

void Project::insertTimeline(int index, Timeline *timeline)
{
    if (!timeline || m_timelines.contains(timeline))
        return;
    m_timelines.insert(std::clamp(index, 0, int(m_timelines.size())), timeline);
    emit timelinesChanged(timelines());
}

QString Project::defaultTimelineName() const
{
    for (int k = m_timelines.size() + 1;; ++k) {
        const QString candidate = QStringLiteral("Timeline %1").arg(k);
        const bool taken = std::any_of(m_timelines.cbegin(),
                                       m_timelines.cend(),
                                       [&](const Timeline *t) { return t->name() == candidate; });
        if (!taken)
            return candidate;
    }
}

void Project::removeTimeline(int index)
{
    if (index < 0 || index >= m_timelines.size())
        return;
    const UndoScope step(tr("Remove Timeline"));
    const QString name = m_timelines.at(index)->name();
    step.recorder()->recordTimelineRemoving(index);
    eraseTimeline(index);
    emit deletedByUser(tr("Timeline \"%1\"").arg(name));
}

void Project::eraseTimeline(int index)
{
    if (index < 0 || index >= m_timelines.size())
        return;
    delete m_timelines.at(index);
    m_timelines.removeAt(index);
    emit timelineRemoved(index);
    emit timelinesChanged(timelines());
}

void Project::clearTimelines()
{
    // Like New and Open: the steps would name timelines that are gone.
    // First: a gesture the dropped views give up must not be rolled back onto what follows.
    m_history.clear();
    dropTimelines();
}

void Project::dropTimelines()
{
    const QList<Timeline *> dropped = m_timelines;
    m_timelines.clear();
    emit timelinesChanged(timelines());
    // Whoever showed or played them has seen the new list by the time the event loop deletes
    // them; nothing up the call stack is left holding a deleted timeline.
    for (Timeline *timeline : dropped)
        timeline->deleteLater();
}

int Project::getTimelineIndex(Timeline *timeline) const
{
    return m_timelines.indexOf(timeline);
}

void Project::resetProject()
{
    setCutPath(QString());
    m_history.clear();
    dropTimelines();
    // The tiles name the connectors as the controller does, not as the last project did.
    if (Controller *controller = PluginLoader::instance()->selected())
        controller->restoreOutputNames();
    // No step: the history starts anew with the new project.
    appendNewTimeline();
    emit timelinesChanged(timelines());
    setLocalFilename(QString());
    m_recovery->forget();
    // A new project holds nothing the user could lose.
    setSaveDirty(false);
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
    return QStringLiteral(ZANTIRO_VERSION);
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
    if (dirty)
        ++m_deployDirtyMarks;
    m_deployDirty = dirty;
    emit deployDirtyChanged(dirty);
}

void Project::markEdited(bool deploy)
{
    if (!m_saveDirty)
        setSaveDirty(true);
    if (!deploy)
        return;
    ++m_deployDirtyMarks;
    if (!m_deployDirty) {
        m_deployDirty = true;
        emit deployDirtyChanged(true);
    }
}

void Project::setAudioDirty(bool dirty)
{
    if (dirty)
        ++m_audioDirtyMarks;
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

void Project::refuseEdit(const QString &reason)
{
    qDebug().noquote() << QStringLiteral("Edit refused: ") + reason;
    emit editRefused(reason);
}

void Project::setCutPath(const QString &path)
{
    if (path == m_cutPath)
        return;
    m_cutPath = path;
    emit cutPathChanged(path);
}

void Project::saveProject()
{
    QString error;
    if (!save(&error)) {
        emit saveFailed(error);
        return;
    }
    // What was left out of the file is gone from it now.
    if (m_filename == m_cutPath)
        setCutPath(QString());
    m_history.setClean();
    setSaveDirty(false);
    emit projectSaved(m_filename);
}

QString Project::withProjectExtension(const QString &path)
{
    // The open dialog lists only *.zpr: a file saved without it could not be found again.
    if (path.isEmpty() || path.endsWith(QStringLiteral(".zpr"), Qt::CaseInsensitive))
        return path;
    return path + QStringLiteral(".zpr");
}

void Project::saveProjectAs(const QString &url)
{
    setLocalFilename(withProjectExtension(QUrl(url, QUrl::TolerantMode).toLocalFile()));
    saveProject();
}

QStringList Project::limitWarnings() const
{
    return LimitCheck::warnings(*this);
}

void Project::deployProject(bool sendAudio, bool forPlayback)
{
    // One deployment at a time: the plug-in takes one scene at a time.
    if (isDeploying())
        return;
    m_progress.reset();
    setState(DEPLOYING);
    Controller *controller = PluginLoader::instance()->selected();
    if (!controller || AudioDecodeWait::decoding(*this).isEmpty()) {
        startDeployThread(controller, sendAudio, forPlayback);
        return;
    }
    // A track still decoding has no end time yet: the snapshot waits for it.
    m_progress.setText("Reading audio files...");
    auto *wait = new AudioDecodeWait(this);
    m_audioWait = wait;
    connect(wait, &AudioDecodeWait::done, this, [this, wait, controller, sendAudio, forPlayback] {
        wait->deleteLater();
        startDeployThread(controller, sendAudio, forPlayback);
    });
    wait->start();
}

void Project::startDeployThread(Controller *controller, bool sendAudio, bool forPlayback)
{
    // What the controller cannot hold ends the deployment before the controller is touched.
    const QString refusal = controller ? SceneConverter::capacityProblem(m_timelines) : QString();
    auto *thread = new DeployThread(this,
                                    &m_progress,
                                    controller,
                                    refusal.isEmpty() ? SceneConverter::convertScene(m_timelines)
                                                      : nullptr,
                                    sendAudio,
                                    forPlayback);
    thread->setRefusal(refusal);
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
}

void Project::setDeployResult(DeployResult result, const QString &message)
{
    m_deployResult = result;
    m_deployMessage = message;
    emit deployResultChanged(result);
    emit deployMessageChanged(message);
    if (result == DEPLOY_FAILED)
        emit deployFailed(message);
}

void Project::concludeDeploy(DeployResult result,
                             const QString &message,
                             std::optional<quint64> deployMarks,
                             std::optional<quint64> audioMarks)
{
    setState(READY);
    emit deployCompleted(false);
    m_progress.reset();
    if (deployMarks && *deployMarks == m_deployDirtyMarks)
        setDeployDirty(false);
    if (audioMarks && *audioMarks == m_audioDirtyMarks)
        setAudioDirty(false);
    setDeployResult(result, message);
}

void Project::cancelDeploy()
{
    if (m_state != DEPLOYING)
        return;
    m_progress.cancel();
    emit deployCompleted(true);
    // A deployment still waiting for audio goes on to its thread, which ends it as cancelled.
    if (m_audioWait)
        m_audioWait->stop();
}

void Project::undo()
{
    // Like every other edit, also while a deployment runs: it works on its own snapshot.
    bool audio = false;
    if (m_history.undo(&audio))
        markMoved(audio);
}

void Project::redo()
{
    bool audio = false;
    if (m_history.redo(&audio))
        markMoved(audio);
}

void Project::markMoved(bool audio)
{
    setSaveDirty(!m_history.isClean());
    setDeployDirty(true);
    if (audio)
        setAudioDirty(true);
}

void Project::beginStep(const QString &text)
{
    if (m_history.depth() == 0) {
        m_stepSaveDirty = m_saveDirty;
        m_stepDeployDirty = m_deployDirty;
    }
    m_history.open(text);
}

void Project::cancelStep()
{
    if (m_history.depth() == 0)
        return;
    if (!m_history.rollback())
        return;
    // The document is as it was when the gesture began, and so are the flags. A deployment that
    // ran meanwhile saw the marks move and leaves deployDirty set.
    if (m_saveDirty != m_stepSaveDirty)
        setSaveDirty(m_stepSaveDirty);
    if (m_deployDirty != m_stepDeployDirty && !isDeploying())
        setDeployDirty(m_stepDeployDirty);
}

void Project::endStep()
{
    m_history.close();
}

void Project::onTimelinesChanged(QList<QObject *>)
{
    markEdited();
}

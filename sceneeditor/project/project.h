#pragma once

#include "commentholder.h"
#include "deploy/projectprogress.h"
#include "playback/sceneplayback.h"
#include "recoveryfile.h"
#include "showlimits.h"
#include "timeline.h"
#include "undo/undohistory.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <optional>

class AudioDecodeWait;
class Controller;
class QIODevice;

// The root of the model, one per process (instance()): the scene being authored, its file, its
// deployment and the dirty flags every other model object reports its changes to.
//
// Owns its timelines (each with its outputs, transition, comments and playback clock), the scene
// comments (QObject children), the scene playback clock, the progress sink lent to plug-ins and,
// while one runs, the deployment's wait for audio decoding and its thread (QObject children, gone
// with deleteLater when they are done). Removed timelines are deleted at once; timelines dropped
// by clear, New or Open go with deleteLater, so that whoever showed or played them has seen the
// new list first.
//
// A deployment converts the timelines into a contract scene on this thread and hands only that
// snapshot to its thread: the model may be edited while it runs, and such an edit keeps
// deployDirty set. What the running deployment uses itself is refused meanwhile: a second
// deployment, and opening a project (which selects the file's controller).
class Project : public CommentHolder
{
    Q_OBJECT
    Q_PROPERTY(QList<QObject *> timelines READ timelines NOTIFY timelinesChanged)
    Q_PROPERTY(QString filename READ filename WRITE setFilename NOTIFY filenameChanged)
    Q_PROPERTY(QString version READ version NOTIFY versionChanged)
    Q_PROPERTY(ProjectState state READ state WRITE setState NOTIFY stateChanged)
    Q_PROPERTY(int progress READ progress NOTIFY progressChanged)
    Q_PROPERTY(int progressMax READ progressMax NOTIFY progressMaxChanged)
    Q_PROPERTY(QString progressText READ progressText NOTIFY progressTextChanged)
    Q_PROPERTY(PlaybackTimer *playback READ playback NOTIFY playbackChanged)
    Q_PROPERTY(bool canPlay READ canPlay WRITE setCanPlay NOTIFY canPlayChanged)
    Q_PROPERTY(bool saveDirty READ saveDirty NOTIFY saveDirtyChanged)
    Q_PROPERTY(bool deployDirty READ deployDirty NOTIFY deployDirtyChanged)
    Q_PROPERTY(bool audioDirty READ audioDirty NOTIFY audioDirtyChanged)
    Q_PROPERTY(QString aboutPage READ aboutPage NOTIFY aboutPageChanged)
    Q_PROPERTY(DeployResult deployResult READ deployResult NOTIFY deployResultChanged)
    Q_PROPERTY(QString deployMessage READ deployMessage NOTIFY deployMessageChanged)
    Q_PROPERTY(bool canUndo READ canUndo NOTIFY canUndoChanged)
    Q_PROPERTY(bool canRedo READ canRedo NOTIFY canRedoChanged)
    Q_PROPERTY(QString undoText READ undoText NOTIFY undoTextChanged)
    Q_PROPERTY(QString redoText READ redoText NOTIFY redoTextChanged)
    Q_PROPERTY(RecoveryFile *recovery READ recovery CONSTANT)
    Q_PROPERTY(QString cutPath READ cutPath NOTIFY cutPathChanged)

public:
    enum ProjectState { READY = 0, DEPLOYING = 1 };
    Q_ENUM(ProjectState)
    // How the last deployment ended; NONE before the first and after a preview without a
    // controller.
    enum DeployResult {
        DEPLOY_NONE = 0,
        DEPLOY_SUCCEEDED = 1,
        DEPLOY_CANCELLED = 2,
        DEPLOY_FAILED = 3
    };
    Q_ENUM(DeployResult)

    static constexpr int maxTimelines = ShowLimits::MaxTimelines;

    static Project *instance();

    QList<QObject *> timelines() const;
    const QList<Timeline *> &timelineList() const { return m_timelines; }

    QString filename() const { return m_filename; }
    // From QML: a file URL, stored as its local path.
    void setFilename(const QString &url);
    // A path as typed, from the command line.
    void setLocalFilename(const QString &path);
    QString version() const;
    ProjectState state() const { return m_state; }
    void setState(ProjectState state);
    int progress() const { return m_progress.value(); }
    int progressMax() const { return m_progress.maximum(); }
    QString progressText() const { return m_progress.text(); }
    ProjectProgress *progressSink() { return &m_progress; }
    ScenePlayback *playback() { return &m_playback; }
    bool isDeploying() const { return m_state == DEPLOYING; }
    bool canPlay() const { return m_canPlay; }
    void setCanPlay(bool canPlay);
    bool saveDirty() const { return m_saveDirty; }
    void setSaveDirty(bool dirty);
    bool deployDirty() const { return m_deployDirty; }
    void setDeployDirty(bool dirty);
    bool audioDirty() const { return m_audioDirty; }
    void setAudioDirty(bool dirty);
    // What every edit of the document does to the flags: sets them, with a change signal only
    // for a flag that was not set yet. deploy false for what is saved but not deployed.
    void markEdited(bool deploy = true);
    // How often the flags were set; a deployment that saw them move while it ran leaves them set.
    quint64 deployDirtyMarks() const { return m_deployDirtyMarks; }
    quint64 audioDirtyMarks() const { return m_audioDirtyMarks; }
    QString aboutPage() const;
    DeployResult deployResult() const { return m_deployResult; }
    QString deployMessage() const { return m_deployMessage; }
    // Emits deployFailed as well when the deployment failed.
    void setDeployResult(DeployResult result, const QString &message);
    // The end of a deployment, from its thread alone: READY and deployCompleted, then the result.
    // A flag is cleared when its marks are given (the controller holds what they counted) and
    // have not moved since, also not on the way back to READY.
    void concludeDeploy(DeployResult result,
                        const QString &message,
                        std::optional<quint64> deployMarks,
                        std::optional<quint64> audioMarks);
    UndoHistory *history() { return &m_history; }
    bool canUndo() const { return m_history.canUndo(); }
    bool canRedo() const { return m_history.canRedo(); }
    QString undoText() const { return m_history.undoText(); }
    QString redoText() const { return m_history.redoText(); }
    // For the undo history: a timeline restored at that position, with the signals of an add.
    void insertTimeline(int index, Timeline *timeline);
    // For the undo history: the timeline at index deleted, with the signals of a removal.
    void eraseTimeline(int index);
    // The copy of the unsaved changes kept against a crash.
    RecoveryFile *recovery() const { return m_recovery; }
    // An edit that would take the project beyond ProjectLimits: logged, and told the user.
    void refuseEdit(const QString &reason);
    // The file that was opened without some of what it holds (empty when none was): saving
    // over it loses that part for good.
    QString cutPath() const { return m_cutPath; }

    // Writes the project file; on failure the file on disk is untouched and error says why.
    bool save(QString *error);
    // The project file's document.
    QByteArray toXml();
    // Replaces the timelines (and the scene comments, when the file has them) with those of the
    // file; false, with the project unchanged, when it cannot be opened or is not a project.
    bool load();
    bool load(QIODevice &device);
    // Loads the file at path, or the document of device under that file name. When the project
    // stays unchanged, so does its file name: Save must not write over a file that was not opened.
    bool loadUnder(const QString &path, QIODevice *device = nullptr);

    Q_INVOKABLE void addTimeline();
    Q_INVOKABLE void removeTimeline(int index);
    Q_INVOKABLE void clearTimelines();
    Q_INVOKABLE int getTimelineIndex(Timeline *timeline) const;
    Q_INVOKABLE void resetProject();
    Q_INVOKABLE void saveProject();
    // Save As: the file at url, given the project's extension when it was typed without it.
    Q_INVOKABLE void saveProjectAs(const QString &url);
    static QString withProjectExtension(const QString &path);
    Q_INVOKABLE void loadProject();
    // loadProject for the file at url, keeping the file name when the file is not opened.
    Q_INVOKABLE void openFile(const QString &url);
    Q_INVOKABLE void deployProject(bool sendAudio = true, bool forPlayback = false);
    // Servo tracks with moves beyond their limits, a line each; asked before a deployment.
    Q_INVOKABLE QStringList limitWarnings() const;
    Q_INVOKABLE void cancelDeploy();
    // Allowed while deploying, like any other edit: the deployment sends the snapshot it took.
    Q_INVOKABLE void undo();
    Q_INVOKABLE void redo();
    // A gesture of the window: every change until the matching endStep() is one undo step.
    Q_INVOKABLE void beginStep(const QString &text);
    Q_INVOKABLE void endStep();
    // A gesture given up (a cancelled press): its changes are undone and no step is left.
    Q_INVOKABLE void cancelStep();

signals:
    void timelineRemoved(int index);
    // The user deleted a timeline or a track: nothing asks first, since undo brings it back.
    void deletedByUser(QString what);
    // An audio track's player failed: the preview goes on without that sound.
    void soundUnavailable(QString reason);
    void timelinesChanged(QList<QObject *> timelines);
    void filenameChanged(QString filename);
    void versionChanged(QString version);
    void stateChanged(Project::ProjectState state);
    void deployCompleted(bool cancelled);
    void progressChanged(int progress);
    void progressMaxChanged(int progressMax);
    void progressTextChanged(QString progressText);
    void playbackChanged(PlaybackTimer *playback);
    void canPlayChanged(bool canPlay);
    void saveDirtyChanged(bool dirty);
    void deployDirtyChanged(bool dirty);
    void audioDirtyChanged(bool dirty);
    void aboutPageChanged(QString aboutPage);
    // A save that did not reach the disk, with a reason the user can act on.
    void saveFailed(QString reason);
    void projectSaved(QString filename);
    // A file that could not be opened, is no project, or broke off part way (then the project
    // holds what was read before that).
    void loadFailed(QString reason);
    void deployResultChanged(Project::DeployResult result);
    void deployMessageChanged(QString message);
    // A deployment that did not put the project on the controller, with a reason for the user.
    void deployFailed(QString reason);
    void canUndoChanged(bool canUndo);
    void canRedoChanged(bool canRedo);
    void undoTextChanged(QString undoText);
    void redoTextChanged(QString redoText);
    // An edit that was refused or held short, with why.
    void editRefused(QString reason);
    // A file opened without what goes beyond ProjectLimits: what the user is told, and each
    // part that was left out.
    void loadCut(QString reason, QStringList parts);
    void cutPathChanged(QString cutPath);

public slots:
    void onTimelinesChanged(QList<QObject *> timelines);

private:
    Project();

    QString defaultTimelineName() const;
    // A timeline with the name and transition a new one has, at the end, without signals.
    void appendNewTimeline();
    void dropTimelines();
    // Converts the project as it is now and starts the deployment's thread with it.
    void startDeployThread(Controller *controller, bool sendAudio, bool forPlayback);
    // True, having told why, while a deployment runs.
    bool loadRefusedWhileDeploying();
    // After an undo or redo: the saved flag follows the saved step, and the controller no
    // longer holds what the project is.
    void markMoved(bool audio);
    void setCutPath(const QString &path);

    QList<Timeline *> m_timelines;
    QString m_filename;
    ScenePlayback m_playback{this};
    ProjectProgress m_progress{this};
    ProjectState m_state = READY;
    bool m_canPlay = true;
    bool m_saveDirty = false;
    bool m_deployDirty = false;
    bool m_audioDirty = false;
    // The flags as they were when the open gesture began.
    bool m_stepSaveDirty = false;
    bool m_stepDeployDirty = false;
    quint64 m_deployDirtyMarks = 0;
    quint64 m_audioDirtyMarks = 0;
    DeployResult m_deployResult = DEPLOY_NONE;
    QString m_deployMessage;
    QPointer<AudioDecodeWait> m_audioWait;
    UndoHistory m_history{this};
    RecoveryFile *m_recovery = new RecoveryFile(this);
    QString m_cutPath;
};

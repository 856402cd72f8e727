#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <atomic>
#include <functional>
#include <memory>

class MidiFile;

class QThread;
class Timeline;

// The window's way to move a timeline in and out of other tools' files. Reading and parsing run
// on a thread of their own, with progress and Cancel; only the change of the model, one undo
// step, comes back to the GUI thread.
class TimelineExchange : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(int progress READ progress NOTIFY progressChanged)

public:
    explicit TimelineExchange(QObject *parent = nullptr);
    ~TimelineExchange() override;

    bool busy() const { return m_thread != nullptr; }
    int progress() const { return m_progress; }

    // Writes at once; false, with the reason in failed(), when the file cannot be written.
    Q_INVOKABLE bool exportCsv(QObject *timeline, const QString &url);
    // Ends in finished(): true with a note for the user, or false with the reason (nothing
    // changed then).
    Q_INVOKABLE void importCsv(QObject *timeline, const QString &url);
    Q_INVOKABLE void cancel();

    // Ends in midiRead(): true with what the song holds, for the mapping window, or false with
    // the reason.
    Q_INVOKABLE void readMidi(const QString &url);
    // The song last read onto the timeline. Each rule is a map of channel, key, output (its
    // position in the timeline's outputs) and controller (-1 for the velocity). Ends in
    // finished().
    Q_INVOKABLE bool applyMidi(QObject *timeline, const QVariantList &rules, bool grow);
    Q_INVOKABLE bool exportMidi(QObject *timeline, const QString &url);
    // Of the song last read: {lengthMs, tempoChanges, keys: [{channel, key, count}],
    // controllers: [{channel, controller, count}]}.
    static QVariantMap summary(const MidiFile &song);

    // A file URL or a plain path as a local path.
    static QString localPath(const QString &url);
    // The whole file, or false with a message: missing, unreadable or larger than maxBytes.
    static bool readFile(const QString &path,
                         qint64 maxBytes,
                         QByteArray *bytes,
                         QString *error,
                         const std::function<bool(int)> &progress = {});
    static bool writeFile(const QString &path, const QByteArray &bytes, QString *error);

signals:
    void busyChanged(bool busy);
    void progressChanged(int progress);
    void finished(bool ok, const QString &message);
    void failed(const QString &message);
    void midiRead(bool ok, const QString &message, const QVariantMap &song);

private:
    // work runs on the thread and returns what is then done on this one.
    void start(std::function<std::function<void()>()> work);
    // From the thread: false once cancelled.
    bool report(int percent);
    void setProgress(int progress);

    QThread *m_thread = nullptr;
    std::atomic_bool m_cancelled{false};
    std::atomic_int m_reported{-1};
    int m_progress = 0;
    std::shared_ptr<MidiFile> m_song;
};

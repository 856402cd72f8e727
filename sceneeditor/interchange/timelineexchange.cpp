/*
 * Moves timelines to and from CSV and MIDI files for a caller that passes QObject pointers, paths
 * or URLs and listens to signals. Exports run at once in the calling thread. Imports go through
 * start(): a worker reads and parses the file without touching the timeline, then hands back a
 * function that runs in this object's thread and does the rest. CSV is applied there directly,
 * while MIDI takes two calls, readMidi keeping the song in m_song and applyMidi writing it once
 * rules are chosen. Progress and cancelling pass through report().
 */
#include "timelineexchange.h"

#include "midifile.h"
#include "midimapping.h"
#include "outputs/slicedoutput.h"
#include "project/timeline.h"
#include "timelinecsv.h"

#include <QFile>
#include <QSaveFile>
#include <QThread>
#include <QUrl>

#include <map>
#include <memory>

namespace {

QString cancelledText()
{
    return QStringLiteral("Cancelled; nothing was changed.");
}

} // namespace

TimelineExchange::TimelineExchange(QObject *parent)
    : QObject(parent)
{}

// The worker uses this object, so it must have ended before the members go. Raising the flag first
// makes it stop at its next report instead of reading to the end; a result still queued is dropped
// by Qt together with the object.
TimelineExchange::~TimelineExchange()
{
    m_cancelled = true;
    if (m_thread) {
        m_thread->wait();
        delete m_thread;
    }
}

// Takes both a file URL and a plain path; what is not a local file URL is returned unchanged.
QString TimelineExchange::localPath(const QString &url)
{
    const QUrl parsed(url);
    return parsed.isLocalFile() ? parsed.toLocalFile() : url;
}

bool TimelineExchange::readFile(const QString &path,
                                qint64 maxBytes,
                                QByteArray *bytes,
                                QString *error,
                                const std::function<bool(int)> &progress)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("Could not open %1: %2").arg(path, file.errorString());
        return false;
    }
    // An early refusal by the reported size, before memory is reserved; the loop below checks the
    // real amount again.
    const qint64 size = file.size();
    if (size > maxBytes) {
        *error = QStringLiteral("%1 is larger than %2 MB.").arg(path).arg(maxBytes / 1024 / 1024);
        return false;
    }
    bytes->clear();
    bytes->reserve(int(size));
    constexpr qint64 chunk = 1024 * 1024;
    while (true) {
        // Asks for up to one byte more than allowed, which is how an oversized file shows itself.
        // After the check below the size is at most maxBytes, so the request is at least 1 and an
        // empty part means the end or an error.
        const QByteArray part = file.read(std::min(chunk, maxBytes + 1 - bytes->size()));
        if (part.isEmpty())
            break;
        bytes->append(part);
        // A device that grows while it is read (a pipe, a file being written) is cut off too.
        if (bytes->size() > maxBytes) {
            *error = QStringLiteral("%1 is larger than %2 MB.")
                             .arg(path)
                             .arg(maxBytes / 1024 / 1024);
            return false;
        }
        if (progress && !progress(int(qint64(bytes->size()) * 100 / std::max<qint64>(size, 1)))) {
            *error = QStringLiteral("Cancelled.");
            return false;
        }
    }
    // An empty part ends the loop on a read error as well, so only this check tells a broken read
    // from a complete file.
    if (file.error() != QFile::NoError) {
        *error = QStringLiteral("Could not read %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

bool TimelineExchange::writeFile(const QString &path, const QByteArray &bytes, QString *error)
{
    // QSaveFile writes to a temporary file and replaces the target only in commit(), so a failed
    // write leaves an existing file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        *error = QStringLiteral("Could not write %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

bool TimelineExchange::exportCsv(QObject *timeline, const QString &url)
{
    auto *target = qobject_cast<Timeline *>(timeline);
    QString error;
    if (!target)
        error = QStringLiteral("There is no timeline to export.");
    else if (writeFile(localPath(url), TimelineCsv::write(*target), &error))
        return true;
    emit failed(error);
    return false;
}

void TimelineExchange::importCsv(QObject *timeline, const QString &url)
{
    QPointer<Timeline> target = qobject_cast<Timeline *>(timeline);
    const QString path = localPath(url);
    if (!target || busy()) {
        emit finished(false,
                      target ? QStringLiteral("Another file is still being read.")
                             : QStringLiteral("There is no timeline to import into."));
        return;
    }
    // target is only carried through the worker and first used in the returned function, in this
    // object's thread. As a QPointer it turns null if the timeline is deleted meanwhile.
    start([this, target, path]() -> std::function<void()> {
        // Shared, because the returned function is copied on its way through the queued call and
        // the copies should refer to one table.
        auto table = std::make_shared<TimelineCsv::Table>();
        QByteArray bytes;
        QString error;
        // Reading fills the first half of the bar and parsing the second: 40 percent read shows as
        // 20, 40 percent parsed as 70. Parsing is skipped when reading fails, so error keeps the
        // first reason.
        const bool parsed = readFile(path,
                                     TimelineCsv::maxFileBytes,
                                     &bytes,
                                     &error,
                                     [this](int percent) { return report(percent / 2); })
                            && TimelineCsv::parse(bytes, table.get(), &error, [this](int percent) {
                                   return report(50 + percent / 2);
                               });
        return [this, target, table, parsed, error]() {
            // A Cancel that came after the reading still changes nothing.
            if (m_cancelled) {
                emit finished(false, cancelledText());
                return;
            }
            if (!parsed) {
                emit finished(false, error);
                return;
            }
            if (!target) {
                emit finished(false, QStringLiteral("The timeline was closed meanwhile."));
                return;
            }
            QString note;
            QString why;
            if (TimelineCsv::apply(*table, target, &note, &why))
                emit finished(true, note);
            else
                emit finished(false, why);
        };
    });
}

void TimelineExchange::readMidi(const QString &url)
{
    const QString path = localPath(url);
    if (busy()) {
        emit midiRead(false, QStringLiteral("Another file is still being read."), {});
        return;
    }
    start([this, path]() -> std::function<void()> {
        auto song = std::make_shared<MidiFile>();
        QByteArray bytes;
        QString error;
        const bool read = readFile(path,
                                   MidiFile::maxFileBytes,
                                   &bytes,
                                   &error,
                                   [this](int percent) { return report(percent / 2); })
                          && MidiFile::read(bytes, song.get(), &error, [this](int percent) {
                                 return report(50 + percent / 2);
                             });
        return [this, song, read, error]() {
            if (m_cancelled) {
                // A cancelled or failed read also drops the song of an earlier one, so applyMidi
                // cannot use a file the user no longer sees.
                m_song = nullptr;
                emit midiRead(false, cancelledText(), {});
                return;
            }
            m_song = read ? song : nullptr;
            emit midiRead(read, error, read ? summary(*song) : QVariantMap());
        };
    });
}

QVariantMap TimelineExchange::summary(const MidiFile &song)
{
    // Ordered maps, so the lists come out sorted by channel and then by number. Three notes of key
    // 36 on channel 0 become one entry with count 3.
    std::map<std::pair<int, int>, int> keys;
    std::map<std::pair<int, int>, int> controllers;
    for (const MidiFile::Note &note : song.notes)
        ++keys[{note.channel, note.key}];
    for (const MidiFile::Control &control : song.controls)
        ++controllers[{control.channel, control.controller}];
    QVariantList keyList;
    for (const auto &[at, count] : keys)
        keyList.append(QVariantMap{{"channel", at.first}, {"key", at.second}, {"count", count}});
    QVariantList controllerList;
    for (const auto &[at, count] : controllers)
        controllerList.append(
                QVariantMap{{"channel", at.first}, {"controller", at.second}, {"count", count}});
    return {{"lengthMs", song.lengthMs},
            {"tempoChanges", song.tempoChanges},
            {"keys", keyList},
            {"controllers", controllerList}};
}

// The song stays in m_song afterwards, so it can be applied again with other rules or to another
// timeline without reading the file anew.
bool TimelineExchange::applyMidi(QObject *timeline, const QVariantList &rules, bool grow)
{
    auto *target = qobject_cast<Timeline *>(timeline);
    QString note;
    QString error;
    if (!target || !m_song) {
        error = target ? QStringLiteral("No MIDI file was read.")
                       : QStringLiteral("There is no timeline to import into.");
    } else {
        QList<MidiMapping::Rule> list;
        for (const QVariant &entry : rules) {
            const QVariantMap map = entry.toMap();
            const int index = map.value(QStringLiteral("output"), -1).toInt();
            // A rule without an output has index -1 and is skipped, as is an index past the end.
            if (index < 0 || index >= target->outputList().size())
                continue;
            MidiMapping::Rule rule;
            rule.channel = map.value(QStringLiteral("channel")).toInt();
            rule.key = map.value(QStringLiteral("key")).toInt();
            rule.controller = map.value(QStringLiteral("controller"), -1).toInt();
            // Null for an output without slices; MidiMapping::apply drops such rules.
            rule.output = qobject_cast<SlicedOutput *>(target->outputList().at(index));
            list.append(rule);
        }
        if (MidiMapping::apply(*m_song, list, target, grow, &note, &error)) {
            emit finished(true, note);
            return true;
        }
    }
    emit finished(false, error);
    return false;
}

bool TimelineExchange::exportMidi(QObject *timeline, const QString &url)
{
    auto *target = qobject_cast<Timeline *>(timeline);
    QString error;
    if (!target)
        error = QStringLiteral("There is no timeline to export.");
    else if (writeFile(localPath(url), MidiFile::write(MidiMapping::tracks(*target)), &error))
        return true;
    emit failed(error);
    return false;
}

// Only raises the flag. The worker notices at its next report, and the function it hands back
// looks once more before anything is changed.
void TimelineExchange::cancel()
{
    m_cancelled = true;
}

// Must not be called while a worker runs, since m_thread would be overwritten; the callers ask
// busy() first. work runs in the new thread, the function it returns in this object's thread.
void TimelineExchange::start(std::function<std::function<void()>()> work)
{
    m_cancelled = false;
    // Lets the first report through even when it is 0.
    m_reported = -1;
    setProgress(0);
    m_thread = QThread::create([this, work] {
        std::function<void()> done = work();
        QMetaObject::invokeMethod(
                this,
                [this, done] {
                    // The call is queued from inside the thread, which may still be winding down;
                    // deleting a QThread that is running is fatal.
                    m_thread->wait();
                    delete m_thread;
                    // Cleared before the signals and done(), so that a slot they reach finds no
                    // worker left and may start the next one.
                    m_thread = nullptr;
                    emit busyChanged(false);
                    setProgress(100);
                    done();
                },
                Qt::QueuedConnection);
    });
    m_thread->start();
    // The final call is queued and needs the event loop, so from this object's own thread true is
    // sent before false.
    emit busyChanged(true);
}

// Runs in the worker, so the progress is queued to the object's thread, and only when the
// percentage differs from the last one; otherwise each chunk or check would post an event. The
// result tells the reader whether to go on.
bool TimelineExchange::report(int percent)
{
    if (m_reported.exchange(percent) != percent)
        QMetaObject::invokeMethod(
                this, [this, percent] { setProgress(percent); }, Qt::QueuedConnection);
    return !m_cancelled;
}

void TimelineExchange::setProgress(int progress)
{
    if (progress == m_progress)
        return;
    m_progress = progress;
    emit progressChanged(progress);
}

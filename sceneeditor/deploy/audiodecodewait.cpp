/*
 * Scans the project's audio outputs again whenever a watched cache entry loads, fails or is
 * destroyed, and ends when a scan finds none still decoding. start() queues the first check(), and
 * the entries' signals queue the later ones. Both check() and stop() end through finish(), where
 * m_finished lets done() go out only once per object.
 */
#include "audiodecodewait.h"

#include "audio/audiocacheentry.h"
#include "outputs/audiooutput.h"
#include "project/project.h"
#include "project/timeline.h"

AudioDecodeWait::AudioDecodeWait(Project *project)
    : QObject(project)
    , m_project(project)
{}

QList<AudioCacheEntry *> AudioDecodeWait::decoding(const Project &project)
{
    QList<AudioCacheEntry *> entries;
    for (const Timeline *timeline : project.timelineList()) {
        for (const Output *output : timeline->outputList()) {
            const auto *audio = qobject_cast<const AudioOutput *>(output);
            AudioCacheEntry *entry = audio ? audio->cacheEntry() : nullptr;
            // Outputs that share a cache entry yield it once.
            if (entry && !entry->isLoaded() && !entry->hasFailed() && !entries.contains(entry))
                entries.append(entry);
        }
    }
    return entries;
}

void AudioDecodeWait::start()
{
    // Queued, so that done() never arrives inside start() and the outputs have taken their new
    // end times before the check.
    QMetaObject::invokeMethod(this, &AudioDecodeWait::check, Qt::QueuedConnection);
}

void AudioDecodeWait::stop()
{
    finish();
}

void AudioDecodeWait::check()
{
    // A check still queued when the wait ended arrives here and must not begin watching again.
    if (m_finished)
        return;
    const QList<AudioCacheEntry *> pending = decoding(*m_project);
    if (pending.isEmpty()) {
        finish();
        return;
    }
    for (AudioCacheEntry *entry : pending) {
        // An entry from an earlier check is already connected; a second connection would run
        // check() twice per signal.
        if (m_watched.contains(entry))
            continue;
        m_watched.append(entry);
        connect(entry,
                &AudioCacheEntry::audioLoaded,
                this,
                &AudioDecodeWait::check,
                Qt::QueuedConnection);
        connect(entry,
                &AudioCacheEntry::decodeFailed,
                this,
                &AudioDecodeWait::check,
                Qt::QueuedConnection);
        // An entry released by an edit goes away without a word about its decoding.
        connect(entry, &QObject::destroyed, this, &AudioDecodeWait::check, Qt::QueuedConnection);
    }
}

void AudioDecodeWait::finish()
{
    if (m_finished)
        return;
    m_finished = true;
    for (const QPointer<AudioCacheEntry> &entry : qAsConst(m_watched)) {
        // The QPointer is null when the entry was destroyed while it was watched.
        if (entry)
            disconnect(entry, nullptr, this, nullptr);
    }
    m_watched.clear();
    emit done();
}

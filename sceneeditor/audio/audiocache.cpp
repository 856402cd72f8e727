#include "audiocache.h"

#include "audiocacheentry.h"
#include "audiowaveformlog.h"

#include <QMutexLocker>
#include <QThread>

namespace {

// Made during static initialisation, on the main thread, before any worker can ask for it.
[[maybe_unused]] AudioCache *const processCache = AudioCache::instance();

} // namespace

AudioCache *AudioCache::instance()
{
    static AudioCache *cache = new AudioCache();
    return cache;
}

AudioCacheEntry *AudioCache::findLocked(const QString &path) const
{
    for (AudioCacheEntry *entry : m_entries) {
        if (entry->path() == path)
            return entry;
    }
    return nullptr;
}

AudioCacheEntry *AudioCache::getEntry(const QString &path)
{
    if (!isCacheThread())
        return shareEntry(path);
    AudioCacheEntry *entry = nullptr;
    {
        QMutexLocker lock(&m_mutex);
        entry = findLocked(path);
        if (!entry) {
            entry = new AudioCacheEntry(path, this);
            m_entries.append(entry);
        }
        ++entry->m_refCount;
    }
    AUDIO_WAVEFORM_LOG() << "Add ref for " << path;
    return entry;
}

AudioCacheEntry *AudioCache::shareEntry(const QString &path)
{
    AudioCacheEntry *entry = nullptr;
    {
        QMutexLocker lock(&m_mutex);
        entry = findLocked(path);
        if (!entry)
            return nullptr;
        ++entry->m_refCount;
    }
    AUDIO_WAVEFORM_LOG() << "Add ref for " << path;
    return entry;
}

void AudioCache::releaseEntry(AudioCacheEntry *entry)
{
    bool last = false;
    {
        QMutexLocker lock(&m_mutex);
        // Only an entry in the list is known to be alive: its path is read after the lookup.
        const int index = m_entries.indexOf(entry);
        if (index < 0) {
            lock.unlock();
            AUDIO_WAVEFORM_LOG() << "Release entry for an entry not in the cache";
            AUDIO_WAVEFORM_LOG() << "\tentry not found!";
            return;
        }
        AUDIO_WAVEFORM_LOG() << "Release entry for " << entry->path();
        last = --entry->m_refCount == 0;
        if (last)
            m_entries.removeAt(index);
    }
    if (!last)
        return;
    AUDIO_WAVEFORM_LOG() << "\tLast ref. Removing";
    // The decoder belongs to the cache's thread; a worker giving back the last reference hands
    // the destruction over to it.
    if (QThread::currentThread() == entry->thread())
        delete entry;
    else
        entry->deleteLater();
}

int AudioCache::entryCount() const
{
    QMutexLocker lock(&m_mutex);
    return m_entries.size();
}

bool AudioCache::isCacheThread() const
{
    return QThread::currentThread() == thread();
}

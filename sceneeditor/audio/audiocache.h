#pragma once

#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>

class AudioCacheEntry;

// Decoded audio shared by every user of the same path, reference counted. The one instance
// exists from program start to program end and lives on the main thread, where entries decode.
class AudioCache : public QObject
{
    Q_OBJECT
public:
    static AudioCache *instance();

    // The entry for path, made (and its decoding started) when there is none; one reference is
    // taken. Call on the cache's thread: entries decode on its event loop.
    AudioCacheEntry *getEntry(const QString &path);
    // A reference on the entry path already has, from any thread; nullptr when there is none.
    AudioCacheEntry *shareEntry(const QString &path);
    // Gives one reference back; the last one destroys the entry. Any thread.
    void releaseEntry(AudioCacheEntry *entry);

    int entryCount() const;
    bool isCacheThread() const;

private:
    AudioCache() = default;
    AudioCacheEntry *findLocked(const QString &path) const;

    // Sync workers take and give back references while the GUI thread does.
    mutable QMutex m_mutex;
    QList<AudioCacheEntry *> m_entries;
};

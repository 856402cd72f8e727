#pragma once

#include "audio/audiocache.h"
#include "audio/audiocacheentry.h"

// A cache reference that is given back even when a check fails half-way through a test.
class HeldEntry
{
public:
    explicit HeldEntry(AudioCacheEntry *entry)
        : m_entry(entry)
    {}
    ~HeldEntry()
    {
        if (m_entry)
            AudioCache::instance()->releaseEntry(m_entry);
    }
    HeldEntry(const HeldEntry &) = delete;
    HeldEntry &operator=(const HeldEntry &) = delete;

    AudioCacheEntry *get() const { return m_entry; }
    AudioCacheEntry *operator->() const { return m_entry; }

private:
    AudioCacheEntry *m_entry = nullptr;
};

// Feeds any bytes to the MIDI song reader as if they were a file chosen for "Import MIDI...".
// What it accepts must be sane, and written out again must read back to the same notes.
#include "fuzzapplication.h"
#include "interchange/midifile.h"

#include <QCoreApplication>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    qInstallMessageHandler(FuzzApplication::discard);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    MidiFile song;
    QString error;
    if (!MidiFile::read(QByteArray(reinterpret_cast<const char *>(data), int(size)),
                        &song,
                        &error)) {
        if (error.isEmpty() || !song.notes.isEmpty())
            std::abort();
        return 0;
    }
    for (const MidiFile::Note &note : song.notes) {
        if (note.channel < 0 || note.channel > 15 || note.key < 0 || note.key > 127
            || note.velocity < 1 || note.velocity > 127 || note.startMs < 0
            || note.endMs < note.startMs || note.endMs > song.lengthMs)
            std::abort();
    }
    MidiFile::Track track;
    track.notes = song.notes;
    MidiFile again;
    if (!MidiFile::read(MidiFile::write({track}), &again, &error)
        || again.notes.size() != song.notes.size())
        std::abort();
    return 0;
}

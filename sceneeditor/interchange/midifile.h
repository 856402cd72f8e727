#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

#include <functional>

// A Standard MIDI File (format 0 or 1) as notes and controller changes in milliseconds, tempo
// changes applied. Read files are outside input: sizes, counts and lengths are bounded, and a
// broken file is refused with the reason instead of being read in part.
class MidiFile
{
public:
    static constexpr qint64 maxFileBytes = qint64(16) * 1024 * 1024;
    static constexpr int maxTracks = 256;
    // Notes and controller changes together.
    static constexpr int maxEvents = 1000000;
    // An hour; longer songs are no show.
    static constexpr qint64 maxLengthMs = qint64(3600) * 1000;

    struct Note
    {
        int channel = 0; // 0..15
        int key = 0;
        int velocity = 0;
        qint64 startMs = 0;
        qint64 endMs = 0;
    };
    struct Control
    {
        int channel = 0;
        int controller = 0;
        int value = 0;
        qint64 timeMs = 0;
    };
    struct Track
    {
        QString name;
        QVector<Note> notes;
        QVector<Control> controls;
    };

    QVector<Note> notes;
    QVector<Control> controls;
    // The end of the last event.
    qint64 lengthMs = 0;
    int tempoChanges = 0;

    // false stops the reading.
    using Progress = std::function<bool(int percent)>;

    // False, with the reason, for anything but a whole well-formed file.
    static bool read(const QByteArray &bytes,
                     MidiFile *file,
                     QString *error,
                     const Progress &progress = Progress());
    // A format 1 file at 120 BPM where a tick is a millisecond: a tempo track, then one track
    // per entry, named.
    static QByteArray write(const QVector<Track> &tracks);
};

/*
 * Reads Standard MIDI Files of format 0 and 1 and writes format 1. read() first walks the chunks,
 * gathering tempo changes in a TempoMap and notes and controllers as events stamped in ticks.
 * Times are worked out only after the last track, because a tempo change in one track also moves
 * the events of the others. A second pass then converts the ticks and joins note-ons to note-offs.
 * write() uses one fixed tempo under which a tick is a millisecond, so it needs no tempo map.
 */
#include "midifile.h"

#include <QMap>

#include <algorithm>
#include <map>

namespace {

// Microseconds per quarter note, 120 BPM: what a file without tempo events plays at.
constexpr qint64 defaultTempo = 500000;
// At 500000 microseconds per quarter note, 500 ticks make each tick 1 ms, so write() can use
// millisecond differences as delta times.
constexpr int writtenDivision = 500;

// A cursor whose methods do not read past end and return false when the bytes run out. A failed
// quantity() may already have moved p.
struct Reader
{
    const uchar *p;
    const uchar *end;

    bool byte(int *value)
    {
        if (p >= end)
            return false;
        *value = *p++;
        return true;
    }
    // Reads a number of seven bits per byte, highest first, where a set high bit means that more
    // follow: 0x81 0x48 is (1 << 7) | 0x48 = 200. It fails if the fourth byte still asks for more,
    // so results stay below 2^28.
    bool quantity(qint64 *value)
    {
        *value = 0;
        for (int i = 0; i < 4; ++i) {
            int b = 0;
            if (!byte(&b))
                return false;
            *value = (*value << 7) | (b & 0x7F);
            if (!(b & 0x80))
                return true;
        }
        return false;
    }
    bool skip(qint64 count)
    {
        // Compares with the bytes left before moving, so p is never set beyond end.
        if (count < 0 || count > end - p)
            return false;
        p += count;
        return true;
    }
};

quint32 big32(const uchar *p)
{
    return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | p[3];
}

// An event whose time in milliseconds is not known yet. Besides the kinds listed below, read()
// appends kind 3 at the end of each track to close its open notes.
struct TickEvent
{
    qint64 tick;
    int kind; // 0 note on, 1 note off, 2 controller
    int channel;
    int a;
    int b;
};

// Ticks to milliseconds under the tempo map.
class TempoMap
{
public:
    // Call add() for the changes, then seal(), and only then ms(). The divisor in use, division or
    // ticksPerSecond, must not be 0.
    TempoMap(int division, bool smpte, int ticksPerSecond)
        : m_division(division)
        , m_smpte(smpte)
        , m_ticksPerSecond(ticksPerSecond)
    {}
    // The changes of all tracks meet here in tick order; a second one at the same tick replaces
    // the first.
    void add(qint64 tick, qint64 tempo) { m_changes[tick] = tempo; }
    int changes() const { return int(m_changes.size()); }
    // Stores with each change the microseconds elapsed before it. With 480 ticks per quarter note,
    // a change to 250000 at tick 960 gets 960 * 500000 / 480 = 1000000.
    void seal()
    {
        qint64 tick = 0;
        qint64 tempo = defaultTempo;
        double us = 0;
        m_segments.clear();
        for (const auto &[at, next] : m_changes) {
            us += double(at - tick) * double(tempo) / m_division;
            tick = at;
            tempo = next;
            m_segments.push_back({tick, us, tempo});
        }
    }
    qint64 ms(qint64 tick) const
    {
        // SMPTE ticks are fixed parts of a second, so tempo changes do not affect them.
        if (m_smpte)
            return qint64(double(tick) * 1000.0 / m_ticksPerSecond);
        qint64 from = 0;
        double us = 0;
        qint64 tempo = defaultTempo;
        // Finds the first segment starting after tick; the one before it applies, or the default
        // tempo if there is none. In the example at seal(), tick 1440 is 1000000 + 480 * 250000 /
        // 480 = 1250000 us, or 1250 ms.
        auto next = std::upper_bound(m_segments.begin(),
                                     m_segments.end(),
                                     tick,
                                     [](qint64 t, const Segment &s) { return t < s.tick; });
        if (next != m_segments.begin()) {
            const Segment &s = *(next - 1);
            from = s.tick;
            us = s.us;
            tempo = s.tempo;
        }
        return qint64((us + double(tick - from) * double(tempo) / m_division) / 1000.0);
    }

private:
    struct Segment
    {
        qint64 tick;
        double us;
        qint64 tempo;
    };
    int m_division;
    bool m_smpte;
    int m_ticksPerSecond;
    std::map<qint64, qint64> m_changes;
    std::vector<Segment> m_segments;
};

// Splits off seven bits at a time from the low end and writes the groups in reverse, so 200 goes
// out as 0x81 0x48 and 0 as a single byte. The value must be below 2^28, as higher bits are not
// written.
void putQuantity(QByteArray *out, quint32 value)
{
    uchar bytes[4];
    int count = 0;
    do {
        bytes[count++] = uchar(value & 0x7F);
        value >>= 7;
    } while (value && count < 4);
    while (count-- > 0)
        out->append(char(bytes[count] | (count ? 0x80 : 0)));
}

void putChunk(QByteArray *out, const char *type, const QByteArray &body)
{
    out->append(type, 4);
    const quint32 size = quint32(body.size());
    out->append(char(size >> 24))
            .append(char(size >> 16))
            .append(char(size >> 8))
            .append(char(size));
    out->append(body);
}

} // namespace

// file and error must not be null, while progress may be empty. After a failure file is empty:
// only the second pass fills it, and that pass clears it before it returns false.
bool MidiFile::read(const QByteArray &bytes,
                    MidiFile *file,
                    QString *error,
                    const Progress &progress)
{
    *file = MidiFile();
    if (bytes.size() > maxFileBytes) {
        *error = QStringLiteral("The file is larger than %1 MB.").arg(maxFileBytes / 1024 / 1024);
        return false;
    }
    const auto *data = reinterpret_cast<const uchar *>(bytes.constData());
    Reader file_{data, data + bytes.size()};
    // The 14 bytes are the chunk's 8-byte header and the 6 bytes read below. Bounding the stated
    // length keeps the later jump to the first track inside the data.
    if (bytes.size() < 14 || !bytes.startsWith("MThd") || big32(data + 4) < 6
        || big32(data + 4) > quint32(bytes.size() - 8)) {
        *error = QStringLiteral("This is not a Standard MIDI File.");
        return false;
    }
    const int format = (data[8] << 8) | data[9];
    const int trackCount = (data[10] << 8) | data[11];
    const int division = (data[12] << 8) | data[13];
    if (format > 1) {
        *error = QStringLiteral("MIDI files of format %1 are not supported; save the song as "
                                "format 0 or 1.")
                         .arg(format);
        return false;
    }
    if (trackCount > maxTracks) {
        *error = QStringLiteral("The file has more than %1 tracks.").arg(maxTracks);
        return false;
    }
    const bool smpte = division & 0x8000;
    int ticksPerSecond = 0;
    if (smpte) {
        // The high byte is the negated frame rate and the low byte the ticks per frame: 0xE728
        // holds -25 and 40, which makes 1000 ticks per second.
        const int fps = -qint8(division >> 8);
        ticksPerSecond = fps * (division & 0xFF);
    }
    if ((!smpte && division == 0) || (smpte && ticksPerSecond <= 0)) {
        *error = QStringLiteral("The file's time division is not valid.");
        return false;
    }
    TempoMap tempo(division, smpte, ticksPerSecond);
    file_.p = data + 8 + big32(data + 4);

    QVector<TickEvent> events;
    int tracksRead = 0;
    while (file_.p < file_.end && tracksRead < trackCount) {
        if (file_.end - file_.p < 8) {
            *error = QStringLiteral("The file ends inside a chunk's header.");
            return false;
        }
        const bool isTrack = std::equal(file_.p, file_.p + 4, "MTrk");
        const quint32 length = big32(file_.p + 4);
        file_.p += 8;
        if (length > quint32(file_.end - file_.p)) {
            *error = QStringLiteral("Track %1 is cut short: the file ends before it does.")
                             .arg(tracksRead + 1);
            return false;
        }
        // Bounded to its chunk, so a damaged event cannot read on into the next track.
        Reader track{file_.p, file_.p + length};
        file_.p += length;
        if (!isTrack)
            continue; // chunks of other kinds are for other readers
        ++tracksRead;
        // Ticks start again at 0 in each track, so the event list is in time order only within a
        // track.
        qint64 tick = 0;
        int status = 0;
        bool ended = false;
        while (track.p < track.end && !ended) {
            qint64 delta = 0;
            int b = 0;
            // Leaving the loop by break with bytes still unread is reported below as a broken
            // event.
            if (!track.quantity(&delta) || !track.byte(&b))
                break;
            tick += delta;
            if (tick > (qint64(1) << 40))
                break;
            if (b == 0xFF) {
                int type = 0;
                qint64 size = 0;
                if (!track.byte(&type) || !track.quantity(&size) || size > track.end - track.p)
                    break;
                if (type == 0x51 && size == 3) {
                    const qint64 value = (qint64(track.p[0]) << 16) | (track.p[1] << 8)
                                         | track.p[2];
                    if (value > 0)
                        tempo.add(tick, value);
                } else if (type == 0x2F) {
                    ended = true;
                }
                track.p += size;
                // Running status ends here: the next event must bring its own status byte.
                status = 0;
                continue;
            }
            if (b == 0xF0 || b == 0xF7) {
                qint64 size = 0;
                if (!track.quantity(&size) || !track.skip(size))
                    break;
                status = 0;
                continue;
            }
            int first = 0;
            if (b & 0x80) {
                if (b > 0xF0) // system common and real time have no place in a file
                    break;
                status = b;
                if (!track.byte(&first))
                    break;
            } else if (status) {
                // The byte just read is already data: after 0x90 0x3C 0x40, a delta followed by
                // 0x3E 0x40 is another note-on.
                first = b; // running status
            } else {
                break;
            }
            const int kind = status & 0xF0;
            const int channel = status & 0x0F;
            int second = 0;
            // Program change and channel pressure have one data byte, the other kinds two.
            if (kind != 0xC0 && kind != 0xD0 && !track.byte(&second))
                break;
            if ((first | second) & 0x80)
                break;
            if (events.size() >= maxEvents * 2) {
                *error = QStringLiteral("The file has more than %1 events.").arg(maxEvents);
                return false;
            }
            // A note-on with velocity 0 counts as a note-off.
            if (kind == 0x90 && second > 0)
                events.append({tick, 0, channel, first, second});
            else if (kind == 0x80 || kind == 0x90)
                events.append({tick, 1, channel, first, 0});
            else if (kind == 0xB0)
                events.append({tick, 2, channel, first, second});
        }
        if (track.p < track.end && !ended) {
            *error = QStringLiteral("Track %1 has a broken event at byte %2.")
                             .arg(tracksRead)
                             .arg(qint64(track.p - data));
            return false;
        }
        if (progress && !progress(int(qint64(file_.p - data) * 100 / bytes.size()))) {
            *error = QStringLiteral("Cancelled.");
            return false;
        }
        // Notes still sounding at the track's end stop there.
        events.append({tick, 3, 0, 0, 0});
    }
    if (tracksRead < trackCount) {
        *error = QStringLiteral("The file holds %1 of its %2 tracks.")
                         .arg(tracksRead)
                         .arg(trackCount);
        return false;
    }
    tempo.seal();
    file->tempoChanges = tempo.changes();

    // Note-offs pair with the earliest sounding note of their key, per track.
    QMap<int, QVector<int>> sounding;
    for (const TickEvent &event : qAsConst(events)) {
        const qint64 ms = tempo.ms(event.tick);
        if (ms > maxLengthMs) {
            *error = QStringLiteral("The song is longer than %1 minutes.").arg(maxLengthMs / 60000);
            *file = MidiFile();
            return false;
        }
        // End-of-track events count too, so silence after the last note belongs to the length.
        file->lengthMs = std::max(file->lengthMs, ms);
        // Data bytes are below 128, so channel and number cannot overlap: channel 1, key 60 gives
        // 316.
        const int key = (event.channel << 8) | event.a;
        if (event.kind == 0) {
            sounding[key].append(file->notes.size());
            file->notes.append({event.channel, event.a, event.b, ms, ms});
        } else if (event.kind == 1) {
            // With note-ons at 0 and 100 ms and note-offs at 200 and 300 ms on one key, the notes
            // last 0 to 200 and 100 to 300. A note-off without a sounding note is ignored.
            auto open = sounding.find(key);
            if (open != sounding.end() && !open->isEmpty())
                file->notes[open->takeFirst()].endMs = ms;
        } else if (event.kind == 2) {
            file->controls.append({event.channel, event.a, event.b, ms});
        } else {
            for (const QVector<int> &list : qAsConst(sounding))
                for (int index : list)
                    file->notes[index].endMs = ms;
            // Otherwise the next track's note-offs could pair with this track's notes.
            sounding.clear();
        }
    }
    return true;
}

QByteArray MidiFile::write(const QVector<Track> &tracks)
{
    QByteArray out;
    QByteArray header;
    header.append(char(0)).append(char(1)); // format 1
    // The tempo track takes one of the maxTracks places, so given tracks beyond maxTracks - 1 are
    // left out.
    const int count = std::min(int(tracks.size()), maxTracks - 1) + 1;
    header.append(char(count >> 8)).append(char(count));
    header.append(char(writtenDivision >> 8)).append(char(writtenDivision & 0xFF));
    putChunk(&out, "MThd", header);

    QByteArray tempoTrack;
    putQuantity(&tempoTrack, 0);
    tempoTrack.append("\xFF\x51\x03", 3);
    // 500000 is 0x07A120, written as the bytes 07 A1 20.
    tempoTrack.append(char(defaultTempo >> 16))
            .append(char(defaultTempo >> 8))
            .append(char(defaultTempo));
    putQuantity(&tempoTrack, 0);
    tempoTrack.append("\xFF\x2F\x00", 3);
    putChunk(&out, "MTrk", tempoTrack);

    for (int t = 0; t + 1 < count; ++t) {
        const Track &track = tracks.at(t);
        struct Out
        {
            qint64 ms;
            int order; // offs before ons at the same time
            QByteArray bytes;
        };
        std::vector<Out> list;
        for (const Note &note : track.notes) {
            const char channel = char(note.channel & 0x0F);
            // Velocity is raised to at least 1, because 0 would be read back as a note-off.
            list.push_back({note.startMs,
                            1,
                            QByteArray{} + char(0x90 | channel) + char(note.key & 0x7F)
                                    + char(std::clamp(note.velocity, 1, 127))});
            list.push_back({note.endMs,
                            0,
                            QByteArray{} + char(0x80 | channel) + char(note.key & 0x7F) + char(0)});
        }
        for (const Control &control : track.controls)
            list.push_back({control.timeMs,
                            1,
                            QByteArray{} + char(0xB0 | (control.channel & 0x0F))
                                    + char(control.controller & 0x7F)
                                    + char(control.value & 0x7F)});
        // With the offs first, a key struck again at the moment its last note ends is not silenced
        // by that note's off. Stability keeps notes ahead of controllers at equal times.
        std::stable_sort(list.begin(), list.end(), [](const Out &a, const Out &b) {
            return a.ms != b.ms ? a.ms < b.ms : a.order < b.order;
        });
        QByteArray body;
        const QByteArray name = track.name.toUtf8().left(1000);
        putQuantity(&body, 0);
        body.append("\xFF\x03", 2);
        putQuantity(&body, quint32(name.size()));
        body.append(name);
        qint64 at = 0;
        for (const Out &event : list) {
            // Times of 10, 10 and 25 ms become deltas of 10, 0 and 15. A time before 0 is written
            // as delta 0.
            putQuantity(&body, quint32(std::max<qint64>(event.ms - at, 0)));
            at = std::max(at, event.ms);
            body.append(event.bytes);
        }
        putQuantity(&body, 0);
        body.append("\xFF\x2F\x00", 3);
        putChunk(&out, "MTrk", body);
    }
    return out;
}

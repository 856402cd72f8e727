/*
 * Paints the notes and controller changes of a read song onto timeline rows, and turns rows back
 * into tracks for MidiFile::write. An import filters the rules, grows the timeline if asked,
 * copies the rows concerned, lets the rules paint over the copies in list order and writes each
 * copy back once. Refusing comes before the first change, so a failed import leaves the timeline
 * as it was. Times become cells by dividing by the slice length, and cells become times by
 * multiplying.
 */
#include "midimapping.h"

#include "outputs/servooutput.h"
#include "project/projectfile.h"
#include "project/timeline.h"
#include "timelinecsv.h"
#include "undo/undoscope.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace {

constexpr int slice = SlicedOutput::sliceLength;

// Linear from 0..127 onto min..max, so 0 gives min and 127 gives max; on a servo of 0..180, 64
// gives 90.7, rounded to 91.
int angle(const SlicedOutput *output, int value127)
{
    const auto *servo = qobject_cast<const ServoOutput *>(output);
    if (!servo)
        return value127 > 0 ? 1 : 0;
    return servo->min()
           + int(std::lround(double(servo->max() - servo->min()) * std::clamp(value127, 0, 127)
                             / 127.0));
}

} // namespace

bool MidiMapping::apply(const MidiFile &song,
                        const QList<Rule> &rules,
                        Timeline *timeline,
                        bool grow,
                        QString *note,
                        QString *error)
{
    note->clear();
    QList<Rule> used;
    // A rule with no output, or with one from another timeline, is dropped; the import fails only
    // when no rule is left.
    for (const Rule &rule : rules) {
        if (rule.output && timeline->outputList().contains(rule.output))
            used.append(rule);
    }
    if (used.isEmpty()) {
        *error = QStringLiteral("No note was given an output of the timeline.");
        return false;
    }
    const qint64 maxRange = qint64(ProjectFile::limits().slicesPerRow) * slice;
    // Rounded up to whole slices so that the last event keeps its cell: were a slice 20 ms, 1010
    // ms would become 1020.
    const qint64 songRange = std::min((song.lengthMs + slice - 1) / slice * slice, maxRange);
    const UndoScope step(QStringLiteral("Import MIDI"));
    if (grow && songRange > timeline->rightRange())
        timeline->setRightRange(int(songRange));
    const int cells = std::max(timeline->rightRange(), 0) / slice;

    QHash<SlicedOutput *, QVector<int>> rows;
    int cut = 0;
    for (const Rule &rule : qAsConst(used)) {
        // Rules for the same output share one copy, so a later rule overwrites just the cells it
        // covers. Cells no rule reaches keep their old values.
        auto found = rows.find(rule.output);
        if (found == rows.end()) {
            QVector<int> values(rule.output->sliceCount());
            for (int i = 0; i < values.size(); ++i)
                values[i] = rule.output->row().value(i);
            found = rows.insert(rule.output, values);
        }
        QVector<int> &values = *found;
        const int length = std::min(cells, int(values.size()));
        const bool servo = qobject_cast<ServoOutput *>(rule.output) != nullptr;
        if (servo && rule.controller >= 0) {
            QVector<MidiFile::Control> changes;
            for (const MidiFile::Control &control : song.controls) {
                if (control.channel == rule.channel && control.controller == rule.controller)
                    changes.append(control);
            }
            for (int c = 0; c < changes.size(); ++c) {
                // A change holds up to the cell of the next one, the last to the end of the row,
                // which relies on song.controls being in time order. Two changes in one cell give
                // from == to: the earlier paints nothing and the later wins.
                const qint64 from = changes.at(c).timeMs / slice;
                const qint64 to = c + 1 < changes.size() ? changes.at(c + 1).timeMs / slice
                                                         : length;
                if (from >= length) {
                    ++cut;
                    continue;
                }
                for (qint64 i = from; i < std::min<qint64>(to, length); ++i)
                    values[int(i)] = angle(rule.output, changes.at(c).value);
            }
            continue;
        }
        for (const MidiFile::Note &midi : song.notes) {
            if (midi.channel != rule.channel || midi.key != rule.key)
                continue;
            const qint64 from = midi.startMs / slice;
            // Rounded up, and at least one cell so that a very short note still shows. With slices
            // of 20 ms, a note from 30 to 50 ms would cover cells 1 and 2.
            const qint64 to = std::max(from + 1, (midi.endMs + slice - 1) / slice);
            if (from >= length) {
                ++cut;
                continue;
            }
            const int value = servo ? angle(rule.output, midi.velocity) : 1;
            for (qint64 i = from; i < std::min<qint64>(to, length); ++i)
                values[int(i)] = value;
        }
    }
    for (auto it = rows.cbegin(); it != rows.cend(); ++it)
        it.key()->writeValues(0, it.value());
    if (cut > 0)
        *note = QStringLiteral("%1 notes or changes after the timeline's end (%2 s) were left out.")
                        .arg(cut)
                        .arg(double(timeline->rightRange()) / 1000.0, 0, 'f', 2);
    return true;
}

QVector<MidiFile::Track> MidiMapping::tracks(const Timeline &timeline)
{
    QVector<MidiFile::Track> list;
    int servos = 0;
    const QList<Output *> &outputs = timeline.outputList();
    for (int i = 0; i < outputs.size(); ++i) {
        const auto *output = qobject_cast<const SlicedOutput *>(outputs.at(i));
        if (!output)
            continue;
        MidiFile::Track track;
        track.name = TimelineCsv::header(*output);
        const SliceRow &row = output->row();
        if (const auto *servo = qobject_cast<const ServoOutput *>(output)) {
            // Numbered by servo, not by output, and held at 119 because MIDI keeps 120 to 127 for
            // channel mode messages.
            const int controller = std::min(firstController + servos++, 119);
            const int span = std::max(servo->max() - servo->min(), 1);
            // No clamped value equals -1, so cell 0 is written in any case and gives the starting
            // angle; later cells are written only when the value differs.
            int last = -1;
            for (int s = 0; s < row.size(); ++s) {
                const int value = std::clamp(int(std::lround((row.value(s) - servo->min()) * 127.0
                                                             / span)),
                                             0,
                                             127);
                if (value == last)
                    continue;
                last = value;
                track.controls.append({0, controller, last, qint64(s) * slice});
            }
        } else {
            // i also counts the outputs skipped above, so the key follows the position in the
            // timeline; 127, the highest MIDI key, is reached at i = 91.
            const int key = std::min(firstKey + i, 127);
            for (int s = 0; s < row.size(); ++s) {
                // Only the first cell of a run starts a note. Cells 0 1 1 0 give one note from
                // cell 1 to cell 3, e being the first cell that is off again.
                if (row.value(s) == 0 || (s > 0 && row.value(s - 1) != 0))
                    continue;
                int e = s;
                while (e < row.size() && row.value(e) != 0)
                    ++e;
                track.notes.append({0, key, 100, qint64(s) * slice, qint64(e) * slice});
            }
        }
        list.append(track);
    }
    return list;
}

/*
 * Keeps a row of slice values with a selection, and edits, saves, plays and exports it. An editing
 * call opens an UndoScope, records the row before the first store, stores slice by slice through
 * storeValue(), and announces the result once at the end. Selection changes go through
 * storeSelected() instead and make neither an undo step nor an edited project, though they emit
 * valuesChanged() as well. Views in m_views hold no data; they are told of each stored change and
 * must leave the hash before their slices do.
 */
#include "slicedoutput.h"

#include "audiooutput.h"
#include "project/project.h"
#include "project/projectfile.h"
#include "project/timeline.h"
#include "slicedavgaudiothread.h"
#include "undo/undorecorder.h"
#include "undo/undoscope.h"

#include <vxoutputplugininterface/digitaloutput.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>

SlicedOutput::SlicedOutput(const QString &name,
                           OutputType type,
                           int index,
                           Pinout *pinout,
                           bool isNew,
                           QObject *parent)
    : Output(name, type, index, pinout, isNew, parent)
{
    // Whatever emits valuesChanged() thereby reports outputChanged() too, selection changes
    // included.
    connect(this, &SlicedOutput::valuesChanged, this, &Output::outputChanged);
    connect(this, &Output::rangeChanged, this, &SlicedOutput::onRangeChanged);
}

SlicedOutput::~SlicedOutput()
{
    // The views are children and go after this; they must not reach back into the row.
    for (SlicedValue *view : qAsConst(m_views))
        view->m_owner = nullptr;
    m_views.clear();
}

void SlicedOutput::appendSlice(int value, bool selected)
{
    m_row.append(value, selected);
}

SlicedValue *SlicedOutput::slice(int index)
{
    if (!inRange(index))
        return nullptr;
    // The reference is to the hash entry itself, which operator[] creates as null and the next
    // lines fill. No null entry may stay behind: the destructor and dropViewsFrom() dereference
    // each one unchecked.
    SlicedValue *&view = m_views[index];
    if (!view)
        view = new SlicedValue(this, index);
    return view;
}

// Compares with the value as the row would hold it, so a number that fits to what is already
// stored counts as no change. The view's signal carries the stored value, not the requested one.
bool SlicedOutput::storeValue(int index, qint64 value)
{
    // A receiver of an earlier slice's signal may have shortened the row.
    if (!inRange(index) || m_row.value(index) == SliceRow::fit(value))
        return false;
    m_row.setValue(index, value);
    if (!m_views.isEmpty()) {
        // value() rather than operator[], which would insert a null view for each slice written.
        if (SlicedValue *view = m_views.value(index))
            emit view->valueChanged(m_row.value(index));
    }
    return true;
}

bool SlicedOutput::storeSelected(int index, bool selected)
{
    if (!inRange(index) || !m_row.setSelected(index, selected))
        return false;
    if (!m_views.isEmpty()) {
        if (SlicedValue *view = m_views.value(index))
            emit view->selectedChanged(selected);
    }
    return true;
}

void SlicedOutput::recordRow(const UndoScope &step)
{
    step.recorder()->rowAboutToChange(this);
}

// Opens no undo step, since the history itself calls it. Values outside the row are skipped: size
// 5, first 3 and four values write slices 3 and 4 only, and with first -2 slice 0 takes values[2].
void SlicedOutput::restoreRow(int size, int first, const QVector<qint16> &values)
{
    size = std::max(size, 0);
    bool changed = size != m_row.size();
    // Views of the cut slices must go while their indices still exist in the row.
    if (size < m_row.size())
        dropViewsFrom(size);
    m_row.resize(size);
    const int end = int(std::min<qint64>(qint64(first) + values.size(), size));
    for (int i = std::max(first, 0); i < end; ++i) {
        if (!m_row.setValue(i, values.at(i - first)))
            continue;
        changed = true;
        if (!m_views.isEmpty()) {
            if (SlicedValue *view = m_views.value(i))
                emit view->valueChanged(m_row.value(i));
        }
    }
    if (changed)
        valuesWritten();
}

void SlicedOutput::valuesWritten()
{
    Project::instance()->markEdited();
    emit valuesChanged();
}

// Does nothing for a plain row; a subclass overrides it to react to an edit. Callers invoke it
// after valuesWritten(), so the row is complete and already announced by then.
void SlicedOutput::handEdited(int, int) {}

bool SlicedOutput::writeValues(int first, const QVector<int> &values)
{
    const UndoScope step(tr("Set Slices"));
    recordRow(step);
    bool changed = false;
    const qint64 end = std::min<qint64>(qint64(first) + values.size(), m_row.size());
    for (qint64 i = std::max(first, 0); i < end; ++i)
        changed = storeValue(int(i), values.at(int(i - first))) || changed;
    if (changed)
        valuesWritten();
    return changed;
}

bool SlicedOutput::writeValues(const QList<QPair<int, int>> &indexed)
{
    const UndoScope step(tr("Set Slices"));
    recordRow(step);
    bool changed = false;
    // An empty span that the first change replaces. In a row of 20, changed pairs at 7, 2 and 40
    // give 2 to 7: 40 is outside and skipped, and unchanged slices don't widen the span.
    int first = m_row.size();
    int last = -1;
    for (const auto &[index, value] : indexed) {
        if (inRange(index) && storeValue(index, value)) {
            changed = true;
            first = std::min(first, index);
            last = std::max(last, index);
        }
    }
    if (changed) {
        valuesWritten();
        handEdited(first, last);
    }
    return changed;
}

void SlicedOutput::dropViewsFrom(int count)
{
    if (m_views.isEmpty())
        return;
    QList<SlicedValue *> dropped;
    for (auto it = m_views.begin(); it != m_views.end();) {
        if (it.key() >= count) {
            // Without an owner the view's destructor won't call forgetView(), as its entry is
            // erased here. Deletion waits until the loop is over, so nothing that reacts to it
            // meets a half-cleaned hash.
            it.value()->m_owner = nullptr;
            dropped.append(it.value());
            it = m_views.erase(it);
        } else {
            ++it;
        }
    }
    qDeleteAll(dropped);
}

// Index 18 with 5 slices in a row of 20 ends at 19. The sum is taken in 64 bits, so a huge
// numSlices can't overflow. Callers check index and numSlices >= 1 first; otherwise the end could
// lie before the start.
int SlicedOutput::runEnd(int index, int numSlices) const
{
    return int(std::min<qint64>(qint64(index) + numSlices, m_row.size())) - 1;
}

// Parses into a separate row first, so a bad entry returns false with the old row untouched and no
// undo step made. "1,,true,250,-5" becomes 1, 0, 1, 100, 0, with the non-zero slices selected. The
// new row is as long as the text has entries.
bool SlicedOutput::importFromClipboard()
{
    const QString text = QGuiApplication::clipboard()->text(QClipboard::Clipboard);
    const QStringList parts = text.split(QLatin1Char(','), Qt::KeepEmptyParts);
    SliceRow imported;
    imported.reserve(parts.size());
    for (const QString &part : parts) {
        int value = 0;
        bool isNumber = false;
        // A number too large for int fails here and refuses the whole paste; it is not clamped to
        // 100.
        const int number = part.toInt(&isNumber, 10);
        if (part.isEmpty())
            value = 0;
        else if (isNumber)
            value = number;
        else if (part.startsWith(QLatin1Char('t'), Qt::CaseInsensitive))
            value = 1;
        else if (part.startsWith(QLatin1Char('f'), Qt::CaseInsensitive))
            value = 0;
        else
            return false;
        value = std::clamp(value, 0, 100);
        imported.append(value, value != 0);
    }

    const UndoScope step(tr("Paste Slices"));
    recordRow(step);
    // The whole row is new: views of the old slices go with them.
    dropViewsFrom(0);
    m_row = imported;
    emit valuesChanged();
    emit outputChanged();
    return true;
}

bool SlicedOutput::deselectAll()
{
    bool changed = false;
    for (int i = 0; i < m_row.size(); ++i)
        changed = storeSelected(i, false) || changed;
    if (changed)
        emit valuesChanged();
    return true;
}

bool SlicedOutput::selectAll()
{
    bool changed = false;
    for (int i = 0; i < m_row.size(); ++i)
        changed = storeSelected(i, true) || changed;
    if (changed)
        emit valuesChanged();
    return true;
}

QList<int> SlicedOutput::getSelectedIndices() const
{
    QList<int> indices;
    for (int i = m_row.nextSelected(0); i >= 0; i = m_row.nextSelected(i + 1))
        indices.append(i);
    return indices;
}

// The result tells whether index was in the row, not whether anything changed. After a change,
// handEdited() gets the whole run, including slices that already had the value.
bool SlicedOutput::setValue(int index, int value, int numSlices)
{
    if (!inRange(index))
        return false;
    if (numSlices < 1)
        return true;
    const UndoScope step(tr("Set Slices"));
    recordRow(step);
    bool changed = false;
    const int last = runEnd(index, numSlices);
    for (int i = index; i <= last; ++i)
        changed = storeValue(i, value) || changed;
    if (changed) {
        valuesWritten();
        handEdited(index, last);
    }
    return true;
}

int SlicedOutput::getValue(int index) const
{
    return inRange(index) ? m_row.value(index) : 0;
}

// A mixed run is switched on first: 1, 1, 0 becomes 1, 1, 1, and only the next call clears it. Any
// non-zero value counts as on. Returns the value written, or 0 when there was no run to write.
int SlicedOutput::toggleValue(int index, int numSlices)
{
    if (!inRange(index) || numSlices < 1)
        return 0;
    const int last = runEnd(index, numSlices);
    bool allOn = true;
    for (int i = index; i <= last && allOn; ++i)
        allOn = m_row.value(i) != 0;
    const int written = allOn ? 0 : 1;
    const UndoScope step(tr("Toggle Slices"));
    recordRow(step);
    bool changed = false;
    for (int i = index; i <= last; ++i)
        changed = storeValue(i, written) || changed;
    if (changed)
        valuesWritten();
    return written;
}

bool SlicedOutput::setSelected(int index, bool selected, int numSlices)
{
    if (!inRange(index))
        return false;
    if (numSlices < 1)
        return true;
    bool changed = false;
    for (int i = index, last = runEnd(index, numSlices); i <= last; ++i)
        changed = storeSelected(i, selected) || changed;
    if (changed)
        emit valuesChanged();
    return true;
}

bool SlicedOutput::getSelected(int index) const
{
    return inRange(index) && m_row.selected(index);
}

int SlicedOutput::getFirstSelectedIndex() const
{
    return m_row.nextSelected(0);
}

// Follows the rule of toggleValue(): a partly selected run becomes fully selected. Returns the new
// state, and false also for an invalid run.
bool SlicedOutput::toggleSelected(int index, int numSlices)
{
    if (!inRange(index) || numSlices < 1)
        return false;
    const int last = runEnd(index, numSlices);
    bool allSelected = true;
    for (int i = index; i <= last && allSelected; ++i)
        allSelected = m_row.selected(i);
    bool changed = false;
    for (int i = index; i <= last; ++i)
        changed = storeSelected(i, !allSelected) || changed;
    if (changed)
        emit valuesChanged();
    return !allSelected;
}

// The worker gets the path of the audio file, not the audio output, and the call returns while it
// still runs; the slices change later through writeValues().
void SlicedOutput::syncToAudio(int threshold)
{
    // Without an audio sibling there is nothing to listen to.
    const auto *audio = qobject_cast<const AudioOutput *>(audioSibling());
    if (!audio)
        return;
    (new AvgAudioThread(this, audio->file(), threshold))->start();
}

bool SlicedOutput::hasAudioSibling() const
{
    return audioSibling() != nullptr;
}

Output *SlicedOutput::audioSibling() const
{
    const auto *timeline = qobject_cast<const Timeline *>(parent());
    if (!timeline)
        return nullptr;
    const QList<Output *> &outputs = timeline->outputList();
    const auto it = std::find_if(outputs.cbegin(), outputs.cend(), [](const Output *output) {
        return output->type() == AUDIO;
    });
    return it == outputs.cend() ? nullptr : *it;
}

void SlicedOutput::onRangeChanged(int range)
{
    // Only whole slices count: a range of 1020 ms gives 20 slices of 50 ms, and the last 20 ms get
    // none.
    const int target = std::max(range, 0) / sliceLength;
    if (target < m_row.size())
        dropViewsFrom(target);
    m_row.resize(target);
    emit valuesChanged();
}

void SlicedOutput::writeXml(QXmlStreamWriter &writer, bool closeElement)
{
    Output::writeXml(writer, closeElement);
    writer.writeTextElement(QStringLiteral("Slices"), ProjectFile::integerList(m_row.values()));
    if (closeElement)
        writer.writeEndElement();
}

// With toOutputEnd the loop consumes everything up to the end of the Output element; without it,
// reading stops after the first Slices element and leaves the rest to the caller. An empty Slices
// element adds nothing.
void SlicedOutput::readXml(QXmlStreamReader &reader, bool toOutputEnd)
{
    const int maxSlices = ProjectFile::limits().slicesPerRow;
    // Slices past the timeline's length would be cut right after reading: they are not made.
    int rowLimit = maxSlices;
    if (const auto *timeline = qobject_cast<const Timeline *>(parent()))
        rowLimit = std::min(rowLimit, std::max(timeline->rightRange(), 0) / sliceLength);
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isEndElement() && reader.name() == QLatin1String("Output"))
            break;
        if (!reader.isStartElement() || reader.name() != QLatin1String("Slices"))
            continue;
        if (reader.readNext() == QXmlStreamReader::Characters) {
            bool cut = false;
            ProjectFile::appendSlices(reader.text(),
                                      std::max(rowLimit - m_row.size(), 0),
                                      &m_row,
                                      &cut);
            // Slices dropped because the timeline is shorter go silently; only reaching the file
            // limit itself is reported.
            if (cut && rowLimit == maxSlices)
                ProjectFile::reportCut(QStringLiteral("output \"%1\" with more than %2 slices")
                                               .arg(name())
                                               .arg(maxSlices));
        }
        if (!toOutputEnd)
            break;
    }
    emit valuesChanged();
}

void SlicedOutput::playAt(int timeMs)
{
    // Division rounds toward zero, so -20 / 50 would give slice 0; negative times need their own
    // case. 120 ms falls in slice 2.
    const int index = timeMs >= 0 ? timeMs / sliceLength : -1;
    setActive(inRange(index) && m_row.value(index) > 0);
}

void SlicedOutput::stop()
{
    setActive(false);
}

// With 20 timeline slices, a row of 10 gives 11 entries and a row of 25 gives 20. Without a
// timeline the row's own length is used.
int SlicedOutput::rowLength() const
{
    const auto *timeline = qobject_cast<const Timeline *>(parent());
    const int held = m_row.size();
    const int length = timeline ? std::max(timeline->rightRange(), 0) / sliceLength : held;
    // A row shorter than its timeline ends in an explicit 0. Counts are 16 bits wide.
    return std::min(held < length ? held + 1 : length, 0xFFFF);
}

VxOutputPluginInterface::Output *SlicedOutput::toPluginOutput() const
{
    auto *record = new VxOutputPluginInterface::DigitalOutput(VxOutputPluginInterface::OutputType(
                                                                      type()),
                                                              uint8_t(index()));
    record->count = uint16_t(rowLength());
    record->values = new uint8_t[record->count];
    // The bounds check supplies the closing 0 when count is one more than the row holds.
    for (int i = 0; i < record->count; ++i)
        record->values[i] = i < m_row.size() && m_row.value(i) != 0 ? 1 : 0;
    return record;
}

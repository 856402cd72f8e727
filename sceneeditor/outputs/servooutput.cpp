/*
 * Holds a servo track's band, motion limits and keys, and keeps its slices in step with them.
 * Undoable settings are recorded in an UndoScope and then set through applyProperty(), which also
 * emits the signals. Key changes pass through applyKeys(), which bakes the curve into the slices;
 * handEdited() goes the other way and turns edited slices into keys. Audio sync runs on an
 * AvgAudioThread that writes slices or fills a preview, matched by m_previewGeneration. Playback
 * and the plugin record read the slices, not the keys.
 */
#include "servooutput.h"

#include "audiooutput.h"
#include "controller/pinout.h"
#include "motionlimits.h"
#include "project/project.h"
#include "project/projectfile.h"
#include "servoavgaudiothread.h"
#include "undo/undorecorder.h"
#include "undo/undoscope.h"

#include <QVariant>

#include <vxoutputplugininterface/rcservooutput.h>

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>
#include <cmath>

ServoOutput::ServoOutput(
        const QString &name, int index, Pinout *pinout, bool isNew, QObject *parent)
    : SlicedOutput(name, RCSERVO, index, pinout, isNew, parent)
{
    connect(this, &SlicedOutput::valuesChanged, this, &ServoOutput::onValuesChanged);
}

// The old value is recorded before applyProperty() overwrites it. The clamp comes last because it
// tests the slices against the new limit, and it runs while this step's scope is still open.
void ServoOutput::setMin(int min)
{
    const UndoScope step(tr("Servo Settings"));
    step.recorder()->recordProperty(this, PropertyId::ServoMin, m_min, min);
    applyProperty(PropertyId::ServoMin, min);
    clampAll();
}

void ServoOutput::setMax(int max)
{
    const UndoScope step(tr("Servo Settings"));
    step.recorder()->recordProperty(this, PropertyId::ServoMax, m_max, max);
    applyProperty(PropertyId::ServoMax, max);
    clampAll();
}

void ServoOutput::setInverted(bool inverted)
{
    const UndoScope step(tr("Servo Settings"));
    step.recorder()->recordProperty(this, PropertyId::ServoInverted, m_inverted, inverted);
    applyProperty(PropertyId::ServoInverted, inverted);
}

void ServoOutput::setRange(int range)
{
    const UndoScope step(tr("Servo Settings"));
    step.recorder()->recordProperty(this, PropertyId::ServoRange, m_range, range);
    // The band is min and max: the clamp does not wait for the range.
    clampAll();
    applyProperty(PropertyId::ServoRange, range);
}

// Sets the member and emits, but records nothing and neither clamps nor bakes. A caller that needs
// the slices to follow has to write them itself, as the setters do.
void ServoOutput::applyProperty(PropertyId id, const QVariant &value)
{
    // The slices a narrower band clamps are changes of their own, recorded by the request.
    switch (id) {
    case PropertyId::ServoMin:
        m_min = value.toInt();
        emit minChanged(m_min);
        break;
    case PropertyId::ServoMax:
        m_max = value.toInt();
        emit maxChanged(m_max);
        break;
    case PropertyId::ServoInverted:
        m_inverted = value.toBool();
        emit invertedChanged(m_inverted);
        break;
    case PropertyId::ServoRange:
        m_range = value.toInt();
        emit outputChanged();
        emit servoRangeChanged(m_range);
        // outputChanged() has gone out already; leaving by break would emit it a second time.
        return;
    case PropertyId::ServoSpeedLimit:
        m_speedLimit = value.toInt();
        emit speedLimitChanged(m_speedLimit);
        break;
    case PropertyId::ServoAccelLimit:
        m_accelLimit = value.toInt();
        emit accelLimitChanged(m_accelLimit);
        break;
    case PropertyId::ServoKeys:
        // The keyed slices are rows of their own: the request that changed the keys wrote them.
        m_keys = ServoKeys::parse(value.toString());
        emit keysChanged();
        break;
    default:
        SlicedOutput::applyProperty(id, value);
        return;
    }
    emit outputChanged();
}

void ServoOutput::setSpeedLimit(int limit)
{
    const UndoScope step(tr("Servo Settings"));
    // Raised to 0 before recording, so the recorded and the applied value agree. writeXml() leaves
    // a limit of 0 out.
    limit = std::max(limit, 0);
    step.recorder()->recordProperty(this, PropertyId::ServoSpeedLimit, m_speedLimit, limit);
    applyProperty(PropertyId::ServoSpeedLimit, limit);
}

void ServoOutput::setAccelLimit(int limit)
{
    const UndoScope step(tr("Servo Settings"));
    limit = std::max(limit, 0);
    step.recorder()->recordProperty(this, PropertyId::ServoAccelLimit, m_accelLimit, limit);
    applyProperty(PropertyId::ServoAccelLimit, limit);
}

// Text without a single valid entry parses to no keys, and so removes those there are.
void ServoOutput::setKeysText(const QString &text)
{
    applyKeys(ServoKeys::parse(text), QStringLiteral("Edit Keys"));
}

// Every change of the keys comes here: recorded as one property, the keyed slices baked anew.
void ServoOutput::applyKeys(const QVector<ServoKeys::Key> &keys, const QString &text)
{
    const UndoScope step(text);
    const QString before = keysText();
    const QString after = ServoKeys::format(ServoKeys::normalized(keys));
    // Compared in text form after normalizing, so a request that changes nothing records no
    // property and bakes nothing.
    if (before == after)
        return;
    step.recorder()->recordProperty(this, PropertyId::ServoKeys, before, after);
    // bakeKeys() works from m_keys, which this call replaces, so the order of the two matters.
    applyProperty(PropertyId::ServoKeys, after);
    bakeKeys();
}

// While m_baking is set, handEdited() returns at once, so baked slices are not taken for hand
// edits and turned into keys. With no keys left nothing is written: removing the last key leaves
// the slices as they were.
void ServoOutput::bakeKeys()
{
    if (m_keys.isEmpty())
        return;
    m_baking = true;
    writeValues(ServoKeys::sliceOf(m_keys.first()), ServoKeys::bake(m_keys, m_min, m_max));
    m_baking = false;
}

// The easing goes out as the number that setKeyEasing() takes back.
QVariantList ServoOutput::keyList() const
{
    QVariantList list;
    for (const ServoKeys::Key &key : m_keys) {
        list.append(QVariantMap{{QStringLiteral("slice"), ServoKeys::sliceOf(key)},
                                {QStringLiteral("timeMs"), key.timeMs},
                                {QStringLiteral("angle"), key.angle},
                                {QStringLiteral("easing"), int(key.easing)}});
    }
    return list;
}

// The index holds only until the keys change, since applyKeys() sorts them and may drop some.
// addKey() and moveKey() therefore look their key up again before returning it.
int ServoOutput::keyAt(int slice) const
{
    for (int k = 0; k < m_keys.size(); ++k) {
        if (ServoKeys::sliceOf(m_keys.at(k)) == slice)
            return k;
    }
    return -1;
}

// Answers the index of the key at slice. A slice that has a key already keeps it unchanged, and a
// slice outside the row gives -1.
int ServoOutput::addKey(int slice)
{
    if (!row().contains(slice))
        return -1;
    if (keyAt(slice) >= 0)
        return keyAt(slice);
    QVector<ServoKeys::Key> keys = m_keys;
    // The new key goes on with the easing of the segment it splits.
    ServoKeys::Easing easing = ServoKeys::Linear;
    // The keys ascend, so the last one before slice decides. In front of the first key the easing
    // stays linear.
    for (const ServoKeys::Key &key : qAsConst(m_keys)) {
        if (ServoKeys::sliceOf(key) < slice)
            easing = key.easing;
    }
    // The key takes the slice's present value, so adding it does not move that slice unless the
    // value lies outside the band. std::clamp requires a low end no higher than the high end,
    // hence the std::min: with min 50 and max 20 both ends become 20.
    const int angle = std::clamp(getValue(slice), std::min(m_min, m_max), m_max);
    keys.append({slice * sliceLength, angle, easing});
    applyKeys(keys, QStringLiteral("Add Key"));
    return keyAt(slice);
}

int ServoOutput::moveKey(int key, int timeMs, int angle)
{
    if (key < 0 || key >= m_keys.size())
        return -1;
    // Snaps to the nearest slice, where parse() rounds down: with 50 ms slices, 1270 ms (25.4)
    // goes to slice 25 and 1280 ms (25.6) to slice 26. The result is kept inside the row; an empty
    // row gives slice 0.
    const int slice = std::clamp(int(std::lround(double(timeMs) / sliceLength)),
                                 0,
                                 std::max(row().size() - 1, 0));
    QVector<ServoKeys::Key> keys = m_keys;
    ServoKeys::Key moved = keys.takeAt(key);
    moved.timeMs = slice * sliceLength;
    moved.angle = std::clamp(angle, std::min(m_min, m_max), m_max);
    // Dropped on another key, it takes that key's place.
    const int other = keyAt(slice);
    // other counts places in m_keys, but keys has already lost the moved key, so places behind it
    // are one lower: moving key 1 onto key 3 removes place 2. A key that stays in its own slice
    // finds itself and removes nothing.
    if (other >= 0 && other != key)
        keys.removeAt(other > key ? other - 1 : other);
    keys.append(moved);
    applyKeys(keys, QStringLiteral("Move Key"));
    return keyAt(slice);
}

// The survivors are copied to a new list, so every index keeps its meaning during the loop.
// Unknown or repeated indices do no harm, and false means that none matched.
bool ServoOutput::removeKeys(const QList<int> &indices)
{
    QVector<ServoKeys::Key> keys;
    for (int k = 0; k < m_keys.size(); ++k) {
        if (!indices.contains(k))
            keys.append(m_keys.at(k));
    }
    if (keys.size() == m_keys.size())
        return false;
    applyKeys(keys, QStringLiteral("Delete Keys"));
    return true;
}

bool ServoOutput::setKeyEasing(int key, int easing)
{
    // The easing is checked before the cast because easingName() uses it as an index into its
    // table.
    if (key < 0 || key >= m_keys.size() || easing < ServoKeys::Linear || easing > ServoKeys::Hold)
        return false;
    QVector<ServoKeys::Key> keys = m_keys;
    keys[key].easing = ServoKeys::Easing(easing);
    applyKeys(keys, QStringLiteral("Key Easing"));
    return true;
}

void ServoOutput::handEdited(int first, int last)
{
    // Only requests call this: a step applied or a file read writes its slices as they are.
    if (m_baking || m_keys.isEmpty())
        return;
    const int keyFirst = ServoKeys::sliceOf(m_keys.first());
    const int keyLast = ServoKeys::sliceOf(m_keys.last());
    // Slices are compared with the curve of the present keys, so writing a slice with the value it
    // was baked to adds no key.
    const QVector<int> curve = ServoKeys::bake(m_keys, m_min, m_max);
    QVector<ServoKeys::Key> keys = m_keys;
    bool edited = false;
    // Slices before the first key and after the last one are free of the curve and stay plain
    // values.
    for (int i = std::max(first, keyFirst); i <= std::min(last, keyLast); ++i) {
        const int value = getValue(i);
        if (value == curve.at(i - keyFirst))
            continue;
        // A hand edit inside the keyed part is a key: the curve would overwrite it otherwise.
        edited = true;
        // The place found in m_keys also holds in keys, because new keys are only appended behind
        // the copied ones.
        const int at = keyAt(i);
        if (at >= 0) {
            keys[at].angle = value;
            continue;
        }
        ServoKeys::Easing easing = ServoKeys::Linear;
        for (const ServoKeys::Key &key : qAsConst(m_keys)) {
            if (ServoKeys::sliceOf(key) < i)
                easing = key.easing;
        }
        keys.append({i * sliceLength, value, easing});
    }
    // The bake now runs through the new keys, so slices between them can move too. With linear
    // keys of 0 at slice 0 and 40 at slice 4, setting slice 2 to 40 takes slice 1 from 10 to 20
    // and slice 3 from 30 to 40.
    if (edited)
        applyKeys(keys, QStringLiteral("Set Slices"));
}

QList<int> ServoOutput::limitBreaks() const
{
    const MotionLimits limits(m_speedLimit, m_accelLimit);
    if (!limits.isSet())
        return {};
    const QVector<qint16> &stored = row().values();
    return limits.breaks(QVector<int>(stored.cbegin(), stored.cend()));
}

bool ServoOutput::limitSpeed()
{
    const MotionLimits limits(m_speedLimit, m_accelLimit);
    QList<int> cells = getSelectedIndices();
    // With nothing selected, the whole keyed part is taken, both end keys included.
    if (cells.isEmpty() && !m_keys.isEmpty()) {
        for (int i = ServoKeys::sliceOf(m_keys.first()); i <= ServoKeys::sliceOf(m_keys.last());
             ++i)
            cells.append(i);
    }
    if (!limits.isSet() || cells.isEmpty())
        return false;
    const QVector<qint16> &stored = row().values();
    QVector<int> values(stored.cbegin(), stored.cend());
    // Each run of cells is limited from the motion the run before it left.
    const UndoScope step(tr("Limit Speed"));
    int start = 0;
    while (start < cells.size()) {
        int end = start;
        // Extends the run while the slice numbers are consecutive: 3, 4, 5, 9 gives the runs 3 to
        // 5 and 9 to 9.
        while (end + 1 < cells.size() && cells.at(end + 1) == cells.at(end) + 1)
            ++end;
        // The result replaces values, which is how the next run sees this one. The end is cut to
        // the last stored slice, since parse() does not bound a key's time by the row.
        values = limits.limited(values,
                                cells.at(start),
                                std::min(cells.at(end), int(values.size()) - 1));
        start = end + 1;
    }
    // All runs go out in one write of the whole row, and its answer is the answer here.
    return writeValues(0, values);
}

void ServoOutput::setNeutral(int neutral)
{
    // Not edited by the user: it does not make the project unsaved.
    m_neutral = neutral;
    emit neutralChanged(neutral);
}

void ServoOutput::writeXml(QXmlStreamWriter &writer, bool)
{
    // The sliced part has to come first, because readXml() picks up the settings below only after
    // it. The end element at the bottom closes what that call leaves open.
    SlicedOutput::writeXml(writer, false);
    writer.writeTextElement(QStringLiteral("Min"), QString::number(m_min));
    writer.writeTextElement(QStringLiteral("Max"), QString::number(m_max));
    writer.writeTextElement(QStringLiteral("Inverted"),
                            m_inverted ? QStringLiteral("True") : QStringLiteral("False"));
    writer.writeTextElement(QStringLiteral("Range"), QString::number(m_range));
    writer.writeTextElement(QStringLiteral("Neutral"), QString::number(m_neutral));
    // Written only when set: a project without them is the file it always was.
    if (m_speedLimit > 0)
        writer.writeTextElement(QStringLiteral("SpeedLimit"), QString::number(m_speedLimit));
    if (m_accelLimit > 0)
        writer.writeTextElement(QStringLiteral("AccelLimit"), QString::number(m_accelLimit));
    if (!m_keys.isEmpty())
        writer.writeTextElement(QStringLiteral("Keys"), keysText());
    writer.writeEndElement();
}

void ServoOutput::readXml(QXmlStreamReader &reader, bool)
{
    // Settings before Slices are not read: the sliced part reads up to Slices first.
    SlicedOutput::readXml(reader, false);
    const auto atOutputEnd = [&] {
        return reader.isEndElement() && reader.name() == QLatin1String("Output");
    };
    // Without Slices the sliced part has met the end already; reading on would take the
    // next output's elements for this one's.
    if (atOutputEnd())
        return;
    while (!reader.atEnd()) {
        reader.readNext();
        if (atOutputEnd())
            break;
        if (!reader.isStartElement())
            continue;
        // Copied to a QString, as the reader's own name does not survive the readNext() below.
        const QString name = reader.name().toString();
        if (name != QLatin1String("Min") && name != QLatin1String("Max")
            && name != QLatin1String("Inverted") && name != QLatin1String("Range")
            && name != QLatin1String("Neutral") && name != QLatin1String("SpeedLimit")
            && name != QLatin1String("AccelLimit") && name != QLatin1String("Keys"))
            continue;
        // An empty element brings no characters, so its member keeps the value it had. Values that
        // are read go straight into the members, with no signal and no undo step.
        if (reader.readNext() != QXmlStreamReader::Characters)
            continue;
        const QStringRef text = reader.text();
        if (name == QLatin1String("Min"))
            m_min = ProjectFile::number(text);
        else if (name == QLatin1String("Max"))
            m_max = ProjectFile::number(text);
        else if (name == QLatin1String("Inverted"))
            m_inverted = text == QLatin1String("True");
        else if (name == QLatin1String("Range"))
            m_range = ProjectFile::number(text);
        else if (name == QLatin1String("Neutral"))
            m_neutral = ProjectFile::number(text);
        else if (name == QLatin1String("SpeedLimit"))
            m_speedLimit = std::max(ProjectFile::number(text), 0);
        else if (name == QLatin1String("AccelLimit"))
            m_accelLimit = std::max(ProjectFile::number(text), 0);
        else if (name == QLatin1String("Keys"))
            // The slices read before stay as they are: they are what the controller plays.
            m_keys = ServoKeys::parse(text.toString());
    }
}

// The preview number is left at its default of -1, which makes the thread write the slices when it
// is done. Without a selection or an audio output beside this one, nothing starts.
void ServoOutput::syncToAudio(bool leftChannel,
                              int sampleType,
                              double ampLevel,
                              double ampGain,
                              double ampAtt,
                              int attackMs,
                              int releaseMs)
{
    const QList<int> selected = getSelectedIndices();
    const auto *audio = qobject_cast<const AudioOutput *>(audioSibling());
    if (selected.isEmpty() || !audio)
        return;
    (new AvgAudioThread(this,
                        audio->file(),
                        selected,
                        leftChannel,
                        sampleType,
                        ampLevel,
                        ampGain,
                        ampAtt,
                        attackMs,
                        releaseMs))
            ->start();
}

void ServoOutput::previewSyncToAudio(bool leftChannel,
                                     int sampleType,
                                     double ampLevel,
                                     double ampGain,
                                     double ampAtt,
                                     int attackMs,
                                     int releaseMs)
{
    const QList<int> selected = getSelectedIndices();
    const auto *audio = qobject_cast<const AudioOutput *>(audioSibling());
    // Raised even when no thread starts, so a thread still running for an earlier request comes
    // back with an outdated number. If two requests get 7 and 8, the result carrying 7 is dropped.
    ++m_previewGeneration;
    m_syncPreview.clear();
    m_previewPending = !selected.isEmpty() && audio;
    // Sent once the old preview is gone and the pending flag is set, so a listener sees both
    // changes together. When nothing can be measured, it reports an empty preview that is not
    // pending.
    emit syncPreviewChanged();
    if (!m_previewPending)
        return;
    (new AvgAudioThread(this,
                        audio->file(),
                        selected,
                        leftChannel,
                        sampleType,
                        ampLevel,
                        ampGain,
                        ampAtt,
                        attackMs,
                        releaseMs,
                        m_previewGeneration))
            ->start();
}

void ServoOutput::takeSyncPreview(int generation, const QList<QPair<int, int>> &positions)
{
    // An outdated result also leaves the pending flag alone, since a newer request may still be at
    // work.
    if (generation != m_previewGeneration)
        return;
    m_syncPreview = positions;
    m_previewPending = false;
    emit syncPreviewChanged();
}

QVariantList ServoOutput::syncPreview() const
{
    QVariantList list;
    for (const auto &[slice, value] : m_syncPreview)
        list.append(
                QVariantMap{{QStringLiteral("slice"), slice}, {QStringLiteral("value"), value}});
    return list;
}

bool ServoOutput::applySyncPreview()
{
    if (m_syncPreview.isEmpty())
        return false;
    const UndoScope step(tr("Sync To Audio"));
    // The preview must be written before it is cleared. The result of the write is not asked for:
    // a preview equal to the slices still counts as applied.
    writeValues(m_syncPreview);
    clearSyncPreview();
    return true;
}

void ServoOutput::clearSyncPreview()
{
    // Also calls off a preview still being measured, as its number no longer matches when it
    // arrives.
    ++m_previewGeneration;
    m_syncPreview.clear();
    m_previewPending = false;
    emit syncPreviewChanged();
}

void ServoOutput::setSelectedValue(int value)
{
    const UndoScope step(tr("Move Servo"));
    // Recorded ahead of the loop, while the row still holds the old values.
    recordRow(step);
    const SliceRow &slices = row();
    int first = -1;
    int last = -1;
    for (int i = slices.nextSelected(0); i >= 0; i = slices.nextSelected(i + 1)) {
        if (writeSlice(i, value)) {
            first = first < 0 ? i : first;
            last = i;
        }
    }
    // first and last enclose the slices that changed, perhaps with unselected ones between them.
    // That is no trouble for handEdited(), which compares each slice with the curve. When no slice
    // changed, neither call is made.
    if (first >= 0) {
        valuesWritten();
        handEdited(first, last);
    }
}

void ServoOutput::addSelectedOffset(int offset)
{
    const UndoScope step(tr("Move Servo"));
    recordRow(step);
    const SliceRow &slices = row();
    int first = -1;
    int last = -1;
    for (int i = slices.nextSelected(0); i >= 0; i = slices.nextSelected(i + 1)) {
        // Wide arithmetic: an offset may be any int the slider hands over.
        qint64 value = qint64(slices.value(i)) + offset;
        // Each slice is bounded on its own, so pushing a group against a limit evens out its
        // differences: with max 90, adding 20 to slices of 80 and 60 gives 90 and 80.
        value = std::min<qint64>(value, m_max);
        value = std::max<qint64>(value, m_min);
        if (writeSlice(i, value)) {
            first = first < 0 ? i : first;
            last = i;
        }
    }
    if (first >= 0) {
        valuesWritten();
        handEdited(first, last);
    }
}

void ServoOutput::onValuesChanged() {}

// Brings slices outside the band to its nearer end. handEdited() is not called, so clamped slices
// do not become keys; bake() clamps the curve to the same band.
void ServoOutput::clampAll()
{
    const UndoScope step(tr("Servo Settings"));
    recordRow(step);
    const SliceRow &slices = row();
    bool changed = false;
    for (int i = 0; i < slices.size(); ++i) {
        // writeSlice() stands on the left of the || so that it still runs once changed is true.
        // The other way round, only the first slice would be written.
        if (slices.value(i) > m_max)
            changed = writeSlice(i, m_max) || changed;
        if (i < slices.size() && slices.value(i) < m_min)
            changed = writeSlice(i, m_min) || changed;
    }
    if (changed)
        valuesWritten();
}

void ServoOutput::playAt(int timeMs)
{
    SlicedOutput::playAt(timeMs);
    Pinout *pinout = pinoutObject();
    if (!pinout)
        return;
    // The sign is tested before dividing because integer division rounds toward zero: -20 / 50
    // would give slice 0 instead of none.
    const int index = timeMs >= 0 ? timeMs / sliceLength : -1;
    if (row().contains(index))
        pinout->setValue(row().value(index));
    else
        pinout->clearValue();
}

void ServoOutput::stop()
{
    SlicedOutput::stop();
    if (Pinout *pinout = pinoutObject())
        pinout->clearValue();
}

ServoOutput::Travel ServoOutput::travel() const
{
    // The choices of the servo dialog, in its order.
    switch (m_range) {
    case 0:
        return {-90, 90};
    case 1:
        return {0, 90};
    // Any number but 0 and 1 ends here, so an unexpected range read from a project still gives a
    // travel.
    default:
        return {-180, 180};
    }
}

VxOutputPluginInterface::Output *ServoOutput::toPluginOutput() const
{
    const Travel band = travel();
    // The point inverted positions are mirrored about. A travel of 0 to 90 has its middle at 45,
    // so a stored 30 goes out as 2 * 45 - 30 = 60; a travel of -90 to 90 has it at 0, and
    // mirroring only changes the sign.
    const int middle = band.min + (band.max - band.min) / 2;
    auto *record = new VxOutputPluginInterface::RCServoOutput(uint8_t(index()));
    // The array and the loop below use this narrowed count rather than rowLength(), so they agree
    // on the size.
    record->count = uint16_t(rowLength());
    record->values = new int16_t[record->count];
    const SliceRow &slices = row();
    for (int i = 0; i < record->count; ++i) {
        // Where the stored slices end before the row does, the rest is filled with 0, which is
        // mirrored like any other value.
        const int16_t value = int16_t(i < slices.size() ? slices.value(i) : 0);
        // Mirrored about the middle of the travel; saturated, as a position that wrapped
        // round would drive the servo to the opposite stop.
        record->values[i] = m_inverted ? SliceRow::fit(2 * middle - qint64(value)) : value;
    }
    record->inverted = m_inverted ? 1 : 0;
    // The record carries the limits of the travel, not m_min and m_max, which act on the slices
    // themselves.
    record->min = int16_t(band.min);
    record->max = int16_t(band.max);
    record->neutral = int16_t(m_neutral);
    return record;
}

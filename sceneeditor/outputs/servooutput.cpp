#include "servooutput.h"

#include "audiooutput.h"
#include "project/project.h"
#include "servoavgaudiothread.h"

#include <vxoutputplugininterface/rcservooutput.h>

#include <algorithm>

ServoOutput::ServoOutput(
        const QString &name, int index, Pinout *pinout, bool isNew, QObject *parent)
    : SlicedOutput(name, RCSERVO, index, pinout, isNew, parent)
{
    connect(this, &SlicedOutput::valuesChanged, this, &ServoOutput::onValuesChanged);
}

void ServoOutput::setMin(int min)
{
    if (Project::instance()->isDeploying())
        return;
    m_min = min;
    clampAll();
    emit minChanged(min);
    emit outputChanged();
}

void ServoOutput::setMax(int max)
{
    if (Project::instance()->isDeploying())
        return;
    m_max = max;
    clampAll();
    emit maxChanged(max);
    emit outputChanged();
}

void ServoOutput::setInverted(bool inverted)
{
    if (Project::instance()->isDeploying())
        return;
    m_inverted = inverted;
    emit invertedChanged(inverted);
    emit outputChanged();
}

void ServoOutput::setRange(int range)
{
    if (Project::instance()->isDeploying())
        return;
    m_range = range;
    clampAll();
    emit outputChanged();
    emit servoRangeChanged(range);
}

void ServoOutput::setNeutral(int neutral)
{
    if (Project::instance()->isDeploying())
        return;
    // Not edited by the user: it does not make the project unsaved.
    m_neutral = neutral;
    emit neutralChanged(neutral);
}

void ServoOutput::syncToAudio(
        bool leftChannel, int sampleType, double ampLevel, double ampGain, double ampAtt)
{
    const QList<int> selected = getSelectedIndices();
    const auto *audio = qobject_cast<const AudioOutput *>(audioSibling());
    if (selected.isEmpty() || !audio)
        return;
    (new AvgAudioThread(
             this, audio->file(), selected, leftChannel, sampleType, ampLevel, ampGain, ampAtt))
            ->start();
}

void ServoOutput::setSelectedValue(int value)
{
    for (SlicedValue *slice : slices()) {
        if (slice->selected())
            slice->setValue(value);
    }
}

void ServoOutput::addSelectedOffset(int offset)
{
    for (SlicedValue *slice : slices()) {
        if (!slice->selected())
            continue;
        // Wide arithmetic: an offset may be any int the slider hands over.
        qint64 value = qint64(slice->value()) + offset;
        value = std::min<qint64>(value, m_max);
        value = std::max<qint64>(value, m_min);
        slice->setValue(int(value));
    }
}

void ServoOutput::onValuesChanged() {}

void ServoOutput::clampAll()
{
    for (SlicedValue *slice : slices()) {
        if (slice->value() > m_max)
            slice->setValue(m_max);
        if (slice->value() < m_min)
            slice->setValue(m_min);
    }
}

ServoOutput::Travel ServoOutput::travel() const
{
    // The choices of the servo dialog, in its order.
    switch (m_range) {
    case 0:
        return {-90, 90};
    case 1:
        return {0, 90};
    default:
        return {-180, 180};
    }
}

VxOutputPluginInterface::Output *ServoOutput::toPluginOutput() const
{
    const Travel band = travel();
    const int middle = band.min + (band.max - band.min) / 2;
    auto *record = new VxOutputPluginInterface::RCServoOutput(uint8_t(index()));
    record->count = uint16_t(rowLength());
    record->values = new int16_t[record->count];
    const QList<SlicedValue *> &row = slices();
    for (int i = 0; i < record->count; ++i) {
        const int16_t value = int16_t(i < row.size() ? row.at(i)->value() : 0);
        // Mirrored about the middle of the travel.
        record->values[i] = m_inverted ? int16_t(2 * middle - value) : value;
    }
    record->inverted = m_inverted ? 1 : 0;
    record->min = int16_t(band.min);
    record->max = int16_t(band.max);
    record->neutral = int16_t(m_neutral);
    return record;
}

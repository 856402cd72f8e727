#include "servooutput.h"

#include "audiooutput.h"
#include "servoavgaudiothread.h"

#include <algorithm>

ServoOutput::ServoOutput(
        const QString &name, int index, Pinout *pinout, bool isNew, QObject *parent)
    : SlicedOutput(name, RCSERVO, index, pinout, isNew, parent)
{
    connect(this, &SlicedOutput::valuesChanged, this, &ServoOutput::onValuesChanged);
}

void ServoOutput::setMin(int min)
{
    m_min = min;
    clampAll();
    emit minChanged(min);
    emit outputChanged();
}

void ServoOutput::setMax(int max)
{
    m_max = max;
    clampAll();
    emit maxChanged(max);
    emit outputChanged();
}

void ServoOutput::setInverted(bool inverted)
{
    m_inverted = inverted;
    emit invertedChanged(inverted);
    emit outputChanged();
}

void ServoOutput::setRange(int range)
{
    m_range = range;
    clampAll();
    emit outputChanged();
    emit servoRangeChanged(range);
}

void ServoOutput::setNeutral(int neutral)
{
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

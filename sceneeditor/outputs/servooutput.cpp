#include "servooutput.h"

#include "audiooutput.h"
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

ServoOutput::ServoOutput(
        const QString &name, int index, Pinout *pinout, bool isNew, QObject *parent)
    : SlicedOutput(name, RCSERVO, index, pinout, isNew, parent)
{
    connect(this, &SlicedOutput::valuesChanged, this, &ServoOutput::onValuesChanged);
}

void ServoOutput::setMin(int min)
{
    const UndoScope step(QStringLiteral("Servo Settings"));
    step.recorder()->recordProperty(this, PropertyId::ServoMin, m_min, min);
    applyProperty(PropertyId::ServoMin, min);
    clampAll();
}

void ServoOutput::setMax(int max)
{
    const UndoScope step(QStringLiteral("Servo Settings"));
    step.recorder()->recordProperty(this, PropertyId::ServoMax, m_max, max);
    applyProperty(PropertyId::ServoMax, max);
    clampAll();
}

void ServoOutput::setInverted(bool inverted)
{
    const UndoScope step(QStringLiteral("Servo Settings"));
    step.recorder()->recordProperty(this, PropertyId::ServoInverted, m_inverted, inverted);
    applyProperty(PropertyId::ServoInverted, inverted);
}

void ServoOutput::setRange(int range)
{
    const UndoScope step(QStringLiteral("Servo Settings"));
    step.recorder()->recordProperty(this, PropertyId::ServoRange, m_range, range);
    // The band is min and max: the clamp does not wait for the range.
    clampAll();
    applyProperty(PropertyId::ServoRange, range);
}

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
        return;
    default:
        SlicedOutput::applyProperty(id, value);
        return;
    }
    emit outputChanged();
}

void ServoOutput::setNeutral(int neutral)
{
    // Not edited by the user: it does not make the project unsaved.
    m_neutral = neutral;
    emit neutralChanged(neutral);
}

void ServoOutput::writeXml(QXmlStreamWriter &writer, bool)
{
    SlicedOutput::writeXml(writer, false);
    writer.writeTextElement(QStringLiteral("Min"), QString::number(m_min));
    writer.writeTextElement(QStringLiteral("Max"), QString::number(m_max));
    writer.writeTextElement(QStringLiteral("Inverted"),
                            m_inverted ? QStringLiteral("True") : QStringLiteral("False"));
    writer.writeTextElement(QStringLiteral("Range"), QString::number(m_range));
    writer.writeTextElement(QStringLiteral("Neutral"), QString::number(m_neutral));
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
        const QString name = reader.name().toString();
        if (name != QLatin1String("Min") && name != QLatin1String("Max")
            && name != QLatin1String("Inverted") && name != QLatin1String("Range")
            && name != QLatin1String("Neutral"))
            continue;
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
    }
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
    const UndoScope step(QStringLiteral("Move Servo"));
    recordRow(step);
    const SliceRow &slices = row();
    bool changed = false;
    for (int i = slices.nextSelected(0); i >= 0; i = slices.nextSelected(i + 1))
        changed = writeSlice(i, value) || changed;
    if (changed)
        valuesWritten();
}

void ServoOutput::addSelectedOffset(int offset)
{
    const UndoScope step(QStringLiteral("Move Servo"));
    recordRow(step);
    const SliceRow &slices = row();
    bool changed = false;
    for (int i = slices.nextSelected(0); i >= 0; i = slices.nextSelected(i + 1)) {
        // Wide arithmetic: an offset may be any int the slider hands over.
        qint64 value = qint64(slices.value(i)) + offset;
        value = std::min<qint64>(value, m_max);
        value = std::max<qint64>(value, m_min);
        changed = writeSlice(i, value) || changed;
    }
    if (changed)
        valuesWritten();
}

void ServoOutput::onValuesChanged() {}

void ServoOutput::clampAll()
{
    const UndoScope step(QStringLiteral("Servo Settings"));
    recordRow(step);
    const SliceRow &slices = row();
    bool changed = false;
    for (int i = 0; i < slices.size(); ++i) {
        if (slices.value(i) > m_max)
            changed = writeSlice(i, m_max) || changed;
        if (i < slices.size() && slices.value(i) < m_min)
            changed = writeSlice(i, m_min) || changed;
    }
    if (changed)
        valuesWritten();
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
    const SliceRow &slices = row();
    for (int i = 0; i < record->count; ++i) {
        const int16_t value = int16_t(i < slices.size() ? slices.value(i) : 0);
        // Mirrored about the middle of the travel; saturated, as a position that wrapped
        // round would drive the servo to the opposite stop.
        record->values[i] = m_inverted ? SliceRow::fit(2 * middle - qint64(value)) : value;
    }
    record->inverted = m_inverted ? 1 : 0;
    record->min = int16_t(band.min);
    record->max = int16_t(band.max);
    record->neutral = int16_t(m_neutral);
    return record;
}

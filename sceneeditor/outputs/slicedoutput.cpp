#include "slicedoutput.h"

#include "audiooutput.h"
#include "project/projectfile.h"
#include "project/timeline.h"
#include "slicedavgaudiothread.h"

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
    connect(this, &SlicedOutput::valuesChanged, this, &Output::outputChanged);
    connect(this, &Output::rangeChanged, this, &SlicedOutput::onRangeChanged);
}

SlicedValue *SlicedOutput::appendSlice(int value, bool selected)
{
    auto *slice = new SlicedValue(value, selected, this);
    m_slices.append(slice);
    return slice;
}

int SlicedOutput::runEnd(int index, int numSlices) const
{
    return int(std::min<qint64>(qint64(index) + numSlices, m_slices.size())) - 1;
}

bool SlicedOutput::importFromClipboard()
{
    const QString text = QGuiApplication::clipboard()->text(QClipboard::Clipboard);
    const QStringList parts = text.split(QLatin1Char(','), Qt::KeepEmptyParts);
    QList<int> values;
    values.reserve(parts.size());
    for (const QString &part : parts) {
        int value = 0;
        bool isNumber = false;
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
        values.append(std::clamp(value, 0, 100));
    }

    const QList<SlicedValue *> old = m_slices;
    m_slices.clear();
    qDeleteAll(old);
    for (int value : qAsConst(values))
        appendSlice(value, value != 0);
    emit valuesChanged();
    emit outputChanged();
    return true;
}

bool SlicedOutput::deselectAll()
{
    for (SlicedValue *slice : qAsConst(m_slices))
        slice->setSelected(false);
    return true;
}

bool SlicedOutput::selectAll()
{
    for (SlicedValue *slice : qAsConst(m_slices))
        slice->setSelected(true);
    return true;
}

QList<int> SlicedOutput::getSelectedIndices() const
{
    QList<int> indices;
    for (int i = 0; i < m_slices.size(); ++i) {
        if (m_slices.at(i)->selected())
            indices.append(i);
    }
    return indices;
}

bool SlicedOutput::setValue(int index, int value, int numSlices)
{
    if (!inRange(index))
        return false;
    if (numSlices < 1)
        return true;
    for (int i = index, last = runEnd(index, numSlices); i <= last; ++i)
        m_slices.at(i)->setValue(value);
    return true;
}

int SlicedOutput::getValue(int index) const
{
    return inRange(index) ? m_slices.at(index)->value() : 0;
}

int SlicedOutput::toggleValue(int index, int numSlices)
{
    if (!inRange(index) || numSlices < 1)
        return 0;
    const int last = runEnd(index, numSlices);
    bool allOn = true;
    for (int i = index; i <= last && allOn; ++i)
        allOn = m_slices.at(i)->value() != 0;
    const int written = allOn ? 0 : 1;
    for (int i = index; i <= last; ++i)
        m_slices.at(i)->setValue(written);
    return written;
}

bool SlicedOutput::setSelected(int index, bool selected, int numSlices)
{
    if (!inRange(index))
        return false;
    if (numSlices < 1)
        return true;
    for (int i = index, last = runEnd(index, numSlices); i <= last; ++i)
        m_slices.at(i)->setSelected(selected);
    return true;
}

bool SlicedOutput::getSelected(int index) const
{
    return inRange(index) && m_slices.at(index)->selected();
}

int SlicedOutput::getFirstSelectedIndex() const
{
    for (int i = 0; i < m_slices.size(); ++i) {
        if (m_slices.at(i)->selected())
            return i;
    }
    return -1;
}

bool SlicedOutput::toggleSelected(int index, int numSlices)
{
    if (!inRange(index) || numSlices < 1)
        return false;
    const int last = runEnd(index, numSlices);
    bool allSelected = true;
    for (int i = index; i <= last && allSelected; ++i)
        allSelected = m_slices.at(i)->selected();
    for (int i = index; i <= last; ++i)
        m_slices.at(i)->setSelected(!allSelected);
    return !allSelected;
}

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
    const int target = std::max(range, 0) / sliceLength;
    if (m_slices.size() > target) {
        // A deleted child is looked for among its parent's children from the front: with the
        // kept slices moved aside, every look ends at once instead of walking the whole row.
        QObject aside;
        for (int i = 0; i < target; ++i)
            m_slices.at(i)->setParent(&aside);
        for (int i = target; i < m_slices.size(); ++i)
            delete m_slices.at(i);
        m_slices.erase(m_slices.begin() + target, m_slices.end());
        for (SlicedValue *slice : qAsConst(m_slices))
            slice->setParent(this);
    }
    m_slices.reserve(target);
    while (m_slices.size() < target)
        appendSlice(0, false);
    emit valuesChanged();
}

void SlicedOutput::writeXml(QXmlStreamWriter &writer, bool closeElement)
{
    Output::writeXml(writer, closeElement);
    QVector<int> values;
    values.reserve(m_slices.size());
    for (const SlicedValue *slice : qAsConst(m_slices))
        values.append(slice->value());
    writer.writeTextElement(QStringLiteral("Slices"), ProjectFile::integerList(values));
    if (closeElement)
        writer.writeEndElement();
}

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
            const QVector<int> values
                    = ProjectFile::numberList(reader.text(),
                                              std::max(rowLimit - int(m_slices.size()), 0),
                                              &cut);
            if (cut && rowLimit == maxSlices)
                ProjectFile::reportCut(QStringLiteral("output \"%1\" with more than %2 slices")
                                               .arg(name())
                                               .arg(maxSlices));
            m_slices.reserve(m_slices.size() + values.size());
            for (int value : values)
                appendSlice(value, value != 0);
        }
        if (!toOutputEnd)
            break;
    }
    emit valuesChanged();
}

void SlicedOutput::playAt(int timeMs)
{
    const int index = timeMs >= 0 ? timeMs / sliceLength : -1;
    setActive(inRange(index) && m_slices.at(index)->value() > 0);
}

void SlicedOutput::stop()
{
    setActive(false);
}

int SlicedOutput::rowLength() const
{
    const auto *timeline = qobject_cast<const Timeline *>(parent());
    const int held = m_slices.size();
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
    for (int i = 0; i < record->count; ++i)
        record->values[i] = i < m_slices.size() && m_slices.at(i)->value() != 0 ? 1 : 0;
    return record;
}

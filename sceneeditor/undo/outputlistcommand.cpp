/*
 * Undoes and redoes the adding or removing of one output by keeping it as compressed XML. The
 * constructor writes the output out while it is in its timeline's list; insert() builds a new
 * output from that text, and remove() erases whatever output is at the position then. Neither
 * keeps a pointer to the output, so both look it up through the timeline's path at each call.
 */
#include "outputlistcommand.h"

#include "outputs/output.h"
#include "project/projectfile.h"
#include "project/timeline.h"

#include <QDebug>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

OutputListCommand::OutputListCommand(const ObjectPath &timeline, bool added, int index)
    : ListCommand(added, index)
    , m_timeline(timeline)
{
    // Nothing is checked here: the path must resolve to a timeline and the output must be at index
    // already, so an adding is recorded after it and a removal before it.
    auto *holder = static_cast<Timeline *>(timeline.resolve());
    Output *output = holder->outputList().at(index);
    QByteArray element;
    QXmlStreamWriter writer(&element);
    output->writeXml(writer, true);
    // An output without a kind of its own writes only its start tag.
    if (output->metaObject() == &Output::staticMetaObject)
        writer.writeEndElement();
    m_element = qCompress(element);
    m_element.squeeze();
    m_rowLength = rowLengths({output});
    m_audio = output->type() == Output::AUDIO;
}

void OutputListCommand::insert() const
{
    auto *timeline = qobject_cast<Timeline *>(m_timeline.resolve());
    // An index equal to the list's size is valid and puts the output last.
    if (!timeline || index() > timeline->outputList().size()) {
        qDebug() << "Undo: no place for output" << index() + 1;
        return;
    }
    QXmlStreamReader reader(qUncompress(m_element));
    if (!reader.readNextStartElement())
        return;
    ProjectFile::beginLoad();
    Output *output = Output::fromXml(reader, timeline);
    ProjectFile::endLoad();
    // Tested only after endLoad(), so that a failed read closes its load too.
    if (!output)
        return;
    timeline->insertOutput(index(), output);
    restoreRowLengths({output}, m_rowLength);
}

void OutputListCommand::remove() const
{
    auto *timeline = qobject_cast<Timeline *>(m_timeline.resolve());
    Output *output = timeline ? timeline->outputList().value(index(), nullptr) : nullptr;
    if (!output) {
        qDebug() << "Undo: output" << index() + 1 << "is missing";
        return;
    }
    timeline->eraseOutput(output);
}

qint64 OutputListCommand::bytes() const
{
    return qint64(sizeof(*this)) + m_element.capacity();
}

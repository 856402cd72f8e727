/*
 * Undoes and redoes the adding or removing of a whole timeline, kept as compressed XML together
 * with the transition destinations of the other timelines. The constructor reads all of it from
 * the live project, so the timeline must be in the list at that moment. insert() builds a new
 * timeline, puts it in its place and then sets the others' destinations back; remove() erases by
 * position.
 */
#include "timelinelistcommand.h"

#include "outputs/output.h"
#include "project/project.h"
#include "project/projectfile.h"
#include "project/timeline.h"

#include <QDebug>
#include <QVariant>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>

TimelineListCommand::TimelineListCommand(bool added, int index)
    : ListCommand(added, index)
{
    const QList<Timeline *> &timelines = Project::instance()->timelineList();
    Timeline *timeline = timelines.at(index);
    QByteArray element;
    QXmlStreamWriter writer(&element);
    timeline->writeXml(writer);
    m_element = qCompress(element);
    m_element.squeeze();
    // The timeline itself is left out, so entries past it move up by one: with index 1 of three
    // timelines, entry 0 belongs to timeline 0 and entry 1 to timeline 2.
    for (Timeline *other : timelines) {
        if (other != timeline)
            m_destinations.append(other->transition()->destinationIndices());
    }
    const QList<Output *> &outputs = timeline->outputList();
    m_rowLengths = rowLengths(outputs);
    m_audio = std::any_of(outputs.cbegin(), outputs.cend(), [](const Output *output) {
        return output->type() == Output::AUDIO;
    });
}

void TimelineListCommand::insert() const
{
    Project *project = Project::instance();
    if (index() > project->timelineList().size()) {
        qDebug() << "Undo: no place for timeline" << index() + 1;
        return;
    }
    auto *timeline = new Timeline(project);
    QXmlStreamReader reader(qUncompress(m_element));
    if (reader.readNextStartElement()) {
        // Its own load: the reader's budget of slices is for this timeline alone.
        ProjectFile::beginLoad();
        timeline->readXml(reader);
        ProjectFile::endLoad();
    }
    restoreRowLengths(timeline->outputList(), m_rowLengths);
    // Has to come before the destinations are written: they are positions that count this timeline
    // as present.
    project->insertTimeline(index(), timeline);
    const QList<Timeline *> &timelines = project->timelineList();
    // t walks the timelines and other the stored entries; other stands still at the inserted one,
    // which keeps the pairs as the constructor made them.
    for (int t = 0, other = 0; t < timelines.size() && other < m_destinations.size(); ++t) {
        if (t == index())
            continue;
        Transition *transition = timelines.at(t)->transition();
        // Written through the raw path, and only where the value differs, so that unaffected
        // transitions are left alone.
        if (transition->destinationIndices() != m_destinations.at(other))
            transition->applyProperty(PropertyId::TransitionDestinations,
                                      QVariant::fromValue(m_destinations.at(other)));
        ++other;
    }
}

void TimelineListCommand::remove() const
{
    Project *project = Project::instance();
    if (index() >= project->timelineList().size()) {
        qDebug() << "Undo: timeline" << index() + 1 << "is missing";
        return;
    }
    project->eraseTimeline(index());
}

qint64 TimelineListCommand::bytes() const
{
    qint64 bytes = qint64(sizeof(*this)) + m_element.capacity()
                   + m_rowLengths.capacity() * qint64(sizeof(int));
    for (const QList<int> &destinations : m_destinations)
        bytes += 32 + destinations.size() * qint64(sizeof(void *));
    return bytes;
}

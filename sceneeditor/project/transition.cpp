/*
 * Keeps what happens after a timeline: the way it ends, the trigger with its delay, and the
 * destinations to go on to. Each setter opens an undo step, records the old and new value and
 * passes the new one to applyProperty, which stores it and emits the field's signal, then
 * transitionChanged, which marks the project as edited. Reading from a file uses applyProperty
 * without undo steps, except for the destinations, which are gathered without signals. When the
 * project loses a timeline, the destinations are renumbered to match.
 */
#include "transition.h"

#include "limitcheck.h"
#include "project.h"
#include "projectfile.h"
#include "undo/undorecorder.h"
#include "undo/undoscope.h"

#include <QVariant>

#include <QDebug>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>

Transition::Transition(QObject *parent)
    : QObject(parent)
{
    // Each transition listens to the project itself, so one removal renumbers the destinations in
    // all of them. The project instance is therefore needed as soon as a transition is made.
    connect(Project::instance(), &Project::timelineRemoved, this, &Transition::onTimelineRemoved);
    connect(this, &Transition::transitionChanged, this, &Transition::onTransitionChanged);
}

void Transition::setDestinationIndices(const QList<int> &indices)
{
    // Only the number of entries is passed to the check. The positions are stored as given,
    // repeated ones included, since repeating a destination gives it more weight.
    const QString refusal = LimitCheck::destinations(indices.size());
    if (!refusal.isEmpty()) {
        Project::instance()->refuseEdit(refusal);
        // Whoever showed the refused list shows the kept one again.
        emit destIndicesChanged(m_destinationIndices);
        return;
    }
    const UndoScope step(tr("Transition"));
    // The same variant is recorded and applied, so redoing the step sets exactly what the edit
    // set.
    const QVariant after = QVariant::fromValue(indices);
    step.recorder()->recordProperty(this,
                                    PropertyId::TransitionDestinations,
                                    QVariant::fromValue(m_destinationIndices),
                                    after);
    applyProperty(PropertyId::TransitionDestinations, after);
}

void Transition::setTriggerIndex(int index)
{
    const UndoScope step(tr("Transition"));
    step.recorder()->recordProperty(this,
                                    PropertyId::TransitionTriggerIndex,
                                    m_triggerIndex,
                                    index);
    applyProperty(PropertyId::TransitionTriggerIndex, index);
}

void Transition::setTriggerDelay(int delay)
{
    const UndoScope step(tr("Transition"));
    step.recorder()->recordProperty(this,
                                    PropertyId::TransitionTriggerDelay,
                                    m_triggerDelay,
                                    delay);
    applyProperty(PropertyId::TransitionTriggerDelay, delay);
}

void Transition::setType(TransitionType type)
{
    const UndoScope step(tr("Transition"));
    // As numbers: a variant of the enumeration would register it, and change how every
    // reader of the property sees it.
    step.recorder()->recordProperty(this, PropertyId::TransitionType, int(m_type), int(type));
    applyProperty(PropertyId::TransitionType, int(type));
}

// The field is stored before its signal goes out, and transitionChanged comes last, so listeners
// to either read the new value. An id that is not a transition's returns without any signal.
void Transition::applyProperty(PropertyId id, const QVariant &value)
{
    switch (id) {
    case PropertyId::TransitionDestinations:
        // A variant that cannot be converted to a list of int gives an empty list here, so callers
        // must wrap exactly that type.
        m_destinationIndices = value.value<QList<int>>();
        emit destIndicesChanged(m_destinationIndices);
        break;
    case PropertyId::TransitionTriggerIndex:
        m_triggerIndex = value.toInt();
        emit triggerIndexChanged(m_triggerIndex);
        break;
    case PropertyId::TransitionTriggerDelay:
        m_triggerDelay = value.toInt();
        emit triggerDelayChanged(m_triggerDelay);
        break;
    case PropertyId::TransitionType:
        // The number is cast without a check: 0 is RUNTOEND and 1 is ONTRIGGER.
        m_type = TransitionType(value.toInt());
        emit typeChanged(m_type);
        break;
    default:
        return;
    }
    emit transitionChanged();
}

void Transition::writeXml(QXmlStreamWriter &writer)
{
    writer.writeStartElement(QStringLiteral("Transition"));
    // readXml compares against these same two words, so they must change together.
    writer.writeAttribute(QStringLiteral("Type"),
                          m_type == RUNTOEND ? QStringLiteral("RunToEnd")
                                             : QStringLiteral("OnTrigger"));
    writer.writeTextElement(QStringLiteral("TriggerIndex"), QString::number(m_triggerIndex));
    writer.writeTextElement(QStringLiteral("TriggerDelay"), QString::number(m_triggerDelay));
    // Destinations 0, 2, 2 are written as "0,2,2,"; order and repeats are kept.
    writer.writeTextElement(QStringLiteral("DestIndices"),
                            ProjectFile::integerList(m_destinationIndices.toVector()));
    writer.writeEndElement();
}

void Transition::readXml(QXmlStreamReader &reader)
{
    // readDestinations adds to the list, so the old entries have to go first.
    m_destinationIndices.clear();
    const QString type = reader.attributes().value(QLatin1String("Type")).toString();
    // A missing or unknown Type matches neither word and leaves the type as it was.
    if (type == QLatin1String("RunToEnd"))
        applyProperty(PropertyId::TransitionType, int(RUNTOEND));
    else if (type == QLatin1String("OnTrigger"))
        applyProperty(PropertyId::TransitionType, int(ONTRIGGER));

    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isEndElement() && reader.name() == QLatin1String("Transition"))
            break;
        if (!reader.isStartElement())
            continue;
        // Copied, because readText moves the reader on and the name is compared again afterwards.
        const QString name = reader.name().toString();
        if (name != QLatin1String("TriggerIndex") && name != QLatin1String("TriggerDelay")
            && name != QLatin1String("DestIndices"))
            continue;
        QString text;
        // An element whose text cannot be read is reported and skipped; the field keeps its value
        // and reading goes on.
        if (!ProjectFile::readText(reader, &text)) {
            badToken(reader);
            continue;
        }
        if (name == QLatin1String("TriggerIndex"))
            applyProperty(PropertyId::TransitionTriggerIndex, ProjectFile::number(text));
        else if (name == QLatin1String("TriggerDelay"))
            applyProperty(PropertyId::TransitionTriggerDelay, ProjectFile::number(text));
        else
            readDestinations(text);
    }
}

void Transition::readDestinations(const QString &text)
{
    const int limit = ProjectFile::limits().destinationsPerTransition;
    bool cut = false;
    // Several DestIndices elements add up and share one limit: were it 16, with 10 entries already
    // read, the next element could bring 6 more. Once the list is full the room is 0, not
    // negative.
    m_destinationIndices
            += ProjectFile::numberList(QStringRef(&text),
                                       std::max(limit - int(m_destinationIndices.size()), 0),
                                       &cut)
                       .toList();
    if (cut)
        ProjectFile::reportCut(
                QStringLiteral("a transition with more than %1 destinations").arg(limit));
}

// A destination may name a timeline further down the file, so it is judged only when their number
// is known. With count 3, the list 0, 3, 1, -1 becomes 0, 1 and the result is 2.
int Transition::dropDestinationsFrom(int count)
{
    const int before = m_destinationIndices.size();
    m_destinationIndices.erase(std::remove_if(m_destinationIndices.begin(),
                                              m_destinationIndices.end(),
                                              [count](int d) { return d < 0 || d >= count; }),
                               m_destinationIndices.end());
    return before - m_destinationIndices.size();
}

void Transition::onTimelineRemoved(int index)
{
    // Every weight of it: one left behind would lead into whichever timeline takes its place.
    const int dropped = m_destinationIndices.removeAll(index);
    if (dropped > 0)
        qDebug("Transition: dropped %d destinations of the removed timeline %d",
               dropped,
               index + 1);
    // The removed index must be gone from the list before this. For index 1, the list 0, 1, 2, 1,
    // 3 first becomes 0, 2, 3 and then 0, 1, 2; lowering first would turn the 2 into a 1 and lose
    // it in the removal.
    for (int &destination : m_destinationIndices) {
        if (destination > index)
            --destination;
    }
    // The project marks itself changed through its own list signal.
    emit destIndicesChanged(m_destinationIndices);
}

void Transition::onTransitionChanged()
{
    Project::instance()->markEdited();
}

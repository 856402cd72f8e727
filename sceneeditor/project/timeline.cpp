/*
 * Holds one strip of the project's time and owns the outputs on it. Edits by the user open an undo
 * step, record the change and then go through applyProperty, appendOutput or eraseOutput, which do
 * no recording of their own. Outputs follow the length through rightRangeChanged, connected when
 * they are adopted, and timelineChanged marks the project as edited. Reading from a file takes the
 * same raw paths without undo steps, and cuts whatever goes beyond the project file's limits.
 */
#include "timeline.h"

#include "controller/controller.h"
#include "controller/pluginloader.h"
#include "limitcheck.h"
#include "outputs/output.h"
#include "outputs/servooutput.h"
#include "outputs/slicedoutput.h"
#include "project.h"
#include "projectfile.h"
#include "undo/undorecorder.h"
#include "undo/undoscope.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>

Timeline::Timeline(QObject *parent)
    : CommentHolder(parent)
{
    // Connected to the signal rather than called by each edit, so whatever emits timelineChanged
    // marks the project, including undo and file reading, which come through applyProperty.
    connect(this, &Timeline::timelineChanged, this, &Timeline::onTimelineChanged);
}

Timeline::~Timeline()
{
    // Outputs first, while the rest of the timeline they belong to is still whole.
    const QList<Output *> outputs = m_outputs;
    // Emptied before the deletes, so that anything a dying output sets off finds an empty list and
    // no dangling pointers.
    m_outputs.clear();
    qDeleteAll(outputs);
}

void Timeline::setName(const QString &name)
{
    const UndoScope step(tr("Rename Timeline"));
    // Has to come before applyProperty, while m_name still holds the old value.
    step.recorder()->recordProperty(this, PropertyId::TimelineName, m_name, name);
    applyProperty(PropertyId::TimelineName, name);
}

void Timeline::setRightRange(int rightRange)
{
    QString refusal;
    // A length that does not fit comes back reduced along with a reason. The edit still goes ahead
    // with the reduced length after the refusal is shown.
    rightRange = LimitCheck::fittingRange(*this, rightRange, &refusal);
    if (!refusal.isEmpty())
        Project::instance()->refuseEdit(refusal);
    applyRightRange(rightRange);
}

void Timeline::applyRightRange(int rightRange)
{
    // Leaves no empty undo step, for instance when a refused length was brought back to the
    // present one.
    if (rightRange == m_rightRange)
        return;
    const UndoScope step(tr("Timeline Length"));
    step.recorder()->recordProperty(this, PropertyId::TimelineLength, m_rightRange, rightRange);
    // The rows the outputs cut or pad when they follow the length are part of the step.
    for (Output *output : qAsConst(m_outputs)) {
        // Must happen before the length is applied: the signal sent there makes the outputs cut
        // their rows, and the slices lost could no longer be recorded.
        if (auto *sliced = qobject_cast<SlicedOutput *>(output))
            step.recorder()->rowAboutToChange(sliced);
    }
    applyProperty(PropertyId::TimelineLength, rightRange);
    // Keyed slices the longer row brings back follow the curve, in this step.
    for (Output *output : qAsConst(m_outputs)) {
        // Runs after applyProperty, when the rows already have their new length.
        if (auto *servo = qobject_cast<ServoOutput *>(output))
            servo->followKeys();
    }
}

// Does no limit check and no undo recording, and signals even when the value is the same. An id
// that is not a timeline's returns before timelineChanged, so it does not mark the project.
void Timeline::applyProperty(PropertyId id, const QVariant &value)
{
    switch (id) {
    case PropertyId::TimelineName:
        m_name = value.toString();
        emit nameChanged(m_name);
        break;
    case PropertyId::TimelineLength:
        m_rightRange = value.toInt();
        // The outputs take the new length from this signal.
        emit rightRangeChanged(m_rightRange);
        break;
    default:
        return;
    }
    emit timelineChanged();
}

QList<QObject *> Timeline::outputs() const
{
    QList<QObject *> list;
    list.reserve(m_outputs.size());
    for (Output *output : m_outputs)
        list.append(output);
    return list;
}

void Timeline::addOutput(int controllerOutputIndex)
{
    const Controller *controller = PluginLoader::instance()->selected();
    if (!controller)
        return;
    const QList<QObject *> connectors = controller->outputs();
    // The index can come from a script, so one outside the list is ignored.
    if (controllerOutputIndex < 0 || controllerOutputIndex >= connectors.size())
        return;
    // The list is typed as QObject, and this unchecked cast relies on each entry being an Output.
    auto *connector = static_cast<Output *>(connectors.at(controllerOutputIndex));
    // The cast gives null for a connector without slices, and LimitCheck is asked with that null.
    const QString refusal = LimitCheck::addingOutput(*this,
                                                     qobject_cast<SlicedOutput *>(connector));
    if (!refusal.isEmpty()) {
        Project::instance()->refuseEdit(refusal);
        return;
    }
    // The connector stays with the controller; the timeline gets a copy of its own.
    Output *output = Output::clone(*connector);
    if (!output)
        return;
    output->setIsNew(true);
    const UndoScope step(tr("Add Output"));
    appendOutput(output);
    // Recorded once the output is in the list, since the undo command describes the object at its
    // index. appendOutput emits no timeline signal, hence the two below.
    step.recorder()->recordOutputAdded(this, m_outputs.size() - 1);
    emit outputsChanged(outputs());
    emit timelineChanged();
}

void Timeline::removeOutput(Output *output)
{
    const int at = m_outputs.indexOf(output);
    if (at < 0)
        return;
    const UndoScope step(tr("Remove Output"));
    // Copied now because eraseOutput deletes the output, and the message below still needs its
    // name.
    const QString name = output->name();
    // Recorded while the output is still in its place, so that it can be rebuilt from there.
    step.recorder()->recordOutputRemoving(this, at);
    eraseOutput(output);
    emit Project::instance()->deletedByUser(tr("Track \"%1\"").arg(name));
}

// Frees the output, so callers must not use the pointer afterwards. One that is not in this list
// is neither deleted nor signalled.
void Timeline::eraseOutput(Output *output)
{
    const int at = m_outputs.indexOf(output);
    if (at < 0)
        return;
    delete output;
    m_outputs.removeAt(at);
    emit outputsChanged(outputs());
    emit timelineChanged();
}

void Timeline::appendOutput(Output *output)
{
    // Whoever adds outputs this way records what they add, if anything.
    adoptOutput(int(m_outputs.size()), output);
}

void Timeline::insertOutput(int index, Output *output)
{
    if (!adoptOutput(index, output))
        return;
    emit outputsChanged(outputs());
    emit timelineChanged();
}

bool Timeline::adoptOutput(int index, Output *output)
{
    if (!output || m_outputs.contains(output))
        return false;
    output->setParent(this);
    // An index outside the list is moved to its nearest end: with three outputs, 9 becomes 3,
    // which appends, and -1 becomes 0.
    m_outputs.insert(std::clamp(index, 0, int(m_outputs.size())), output);
    connect(this, &Timeline::rightRangeChanged, output, &Output::rangeChanged);
    // The connection carries only later changes, so the present length is sent once by hand. It
    // goes out as the new output's own signal and does not reach the other outputs.
    emit output->rangeChanged(m_rightRange);
    return true;
}

void Timeline::writeXml(QXmlStreamWriter &writer)
{
    writer.writeStartElement(QStringLiteral("Timeline"));
    writer.writeAttribute(QStringLiteral("Name"), ProjectFile::xmlSafe(m_name));
    // Written ahead of the outputs because readXml weighs each row against the length it knows by
    // then.
    writer.writeTextElement(QStringLiteral("RightRange"), QString::number(m_rightRange));
    m_transition.writeXml(writer);
    CommentHolder::writeXml(writer);
    writer.writeStartElement(QStringLiteral("Outputs"));
    for (Output *output : qAsConst(m_outputs)) {
        output->writeXml(writer, true);
        // An output without a kind of its own writes only its start tag.
        if (output->metaObject() == &Output::staticMetaObject)
            writer.writeEndElement();
    }
    // Closes Outputs, then Timeline.
    writer.writeEndElement();
    writer.writeEndElement();
}

void Timeline::readXml(QXmlStreamReader &reader)
{
    applyProperty(PropertyId::TimelineName,
                  ProjectFile::ownedText(reader.attributes().value(QLatin1String("Name"))));
    const QList<Output *> replaced = m_outputs;
    m_outputs.clear();
    for (Output *output : replaced) {
        // deleteLater keeps the replaced outputs alive until control returns to the event loop.
        // Without the disconnect, a length read below would still reach them.
        disconnect(this, nullptr, output, nullptr);
        output->deleteLater();
    }

    const ProjectFile::Limits &limits = ProjectFile::limits();
    // Counts only the accepted outputs that have a row of slices. It decides how long the timeline
    // may be and whether another row fits.
    int slicedOutputs = 0;
    // Shared by both limits below, so a timeline reports at most one cut however many outputs are
    // dropped.
    bool outputsCut = false;
    while (!reader.atEnd()) {
        reader.readNext();
        // The loop visits start tags at any depth. Outputs matches no branch, so it is simply
        // stepped into and its Output elements are met here.
        if (reader.isEndElement() && reader.name() == QLatin1String("Timeline"))
            break;
        if (!reader.isStartElement())
            continue;
        const QStringRef name = reader.name();
        if (name == QLatin1String("RightRange")) {
            QString text;
            if (!ProjectFile::readText(reader, &text)) {
                badToken(reader);
                continue;
            }
            // A length that comes after some outputs must fit the rows already taken, hence the
            // count.
            const int length = ProjectFile::fittingLength(ProjectFile::number(text),
                                                          slicedOutputs,
                                                          m_name);
            if (length != m_rightRange)
                applyProperty(PropertyId::TimelineLength, length);
        } else if (name == QLatin1String("Transition")) {
            m_transition.readXml(reader);
        } else if (name == QLatin1String("Comments")) {
            CommentHolder::readXml(reader);
        } else if (name == QLatin1String("Output")) {
            if (m_outputs.size() >= limits.outputsPerTimeline) {
                if (!outputsCut)
                    ProjectFile::reportCut(QStringLiteral("timeline \"%1\" with more than %2 "
                                                          "outputs")
                                                   .arg(m_name)
                                                   .arg(limits.outputsPerTimeline));
                outputsCut = true;
                // Passes over the whole element, so that nothing nested in it is taken for a part
                // of the timeline.
                reader.skipCurrentElement();
                continue;
            }
            Output *output = Output::fromXml(reader, this);
            if (!output)
                continue;
            const bool sliced = qobject_cast<SlicedOutput *>(output) != nullptr;
            // Whether an output has slices is known only once it has been read, so room is checked
            // afterwards. A rejected one is not in the list yet and is deleted directly.
            if (sliced && !ProjectFile::roomForRow(slicedOutputs, m_rightRange)) {
                if (!outputsCut)
                    ProjectFile::reportCut(QStringLiteral("timeline \"%1\" with more than %2 "
                                                          "slices")
                                                   .arg(m_name)
                                                   .arg(ProjectFile::sliceBudget()));
                outputsCut = true;
                delete output;
                continue;
            }
            slicedOutputs += sliced ? 1 : 0;
            appendOutput(output);
        }
    }
    // Charged once, with the final length: if a slice is 50 ms, three rows of 10000 ms use 3 * 200
    // = 600 slices. The count is widened first so that the product is computed in 64 bits.
    ProjectFile::useSlices(qint64(slicedOutputs) * (m_rightRange / SlicedOutput::sliceLength));
}

void Timeline::playAt(int timeMs)
{
    for (Output *output : qAsConst(m_outputs))
        output->playAt(timeMs);
}

void Timeline::pause()
{
    for (Output *output : qAsConst(m_outputs))
        output->pause();
}

void Timeline::stop()
{
    for (Output *output : qAsConst(m_outputs))
        output->stop();
}

void Timeline::onTimelineChanged()
{
    Project::instance()->markEdited();
}

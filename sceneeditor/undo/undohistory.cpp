#include "undohistory.h"

#include "commentlistcommand.h"
#include "objectpath.h"
#include "outputlistcommand.h"
#include "outputs/slicedoutput.h"
#include "project/commentholder.h"
#include "project/timeline.h"
#include "propertycommand.h"
#include "sliceruncommand.h"
#include "stepcommand.h"
#include "timelinelistcommand.h"
#include "undostep.h"

#include <QSignalBlocker>

#include <algorithm>

UndoHistory::UndoHistory(QObject *parent)
    : QObject(parent)
{
    connect(&m_stack, &QUndoStack::canUndoChanged, this, &UndoHistory::canUndoChanged);
    connect(&m_stack, &QUndoStack::canRedoChanged, this, &UndoHistory::canRedoChanged);
    connect(&m_stack, &QUndoStack::undoTextChanged, this, &UndoHistory::undoTextChanged);
    connect(&m_stack, &QUndoStack::redoTextChanged, this, &UndoHistory::redoTextChanged);
}

UndoHistory::~UndoHistory()
{
    // The wrappers count themselves off while this is still whole.
    m_stack.clear();
}

QString UndoHistory::undoText() const
{
    return m_stack.undoText();
}

QString UndoHistory::redoText() const
{
    return m_stack.redoText();
}

void UndoHistory::setCaps(qint64 memoryBytes, int count)
{
    m_memoryCap = std::max<qint64>(memoryBytes, 0);
    m_countCap = std::max(count, 1);
    trim();
}

bool UndoHistory::undo(bool *audio)
{
    return move(true, audio);
}

bool UndoHistory::redo(bool *audio)
{
    return move(false, audio);
}

bool UndoHistory::move(bool undo, bool *audio)
{
    *audio = false;
    // A gesture still open when undo is asked for ends here; its own close is then ignored.
    m_depth = 0;
    finish();
    if (undo ? !m_stack.canUndo() : !m_stack.canRedo())
        return false;
    const int at = undo ? m_stack.index() - 1 : m_stack.index();
    *audio = static_cast<const StepCommand *>(m_stack.command(at))->step()->touchesAudio();
    if (undo)
        m_stack.undo();
    else
        m_stack.redo();
    return true;
}

void UndoHistory::open(const QString &text)
{
    if (m_depth == 0) {
        m_text = text;
    } else if (m_text.isEmpty()) {
        m_text = text;
    }
    ++m_depth;
}

void UndoHistory::close()
{
    if (m_depth == 0)
        return;
    if (--m_depth == 0)
        finish();
}

bool UndoHistory::rollback()
{
    m_depth = 0;
    if (!m_open)
        return false;
    sealRuns();
    const std::shared_ptr<UndoStep> step = std::move(m_open);
    m_open.reset();
    applyStep(*step, true);
    return !step->isEmpty();
}

void UndoHistory::clear()
{
    m_open.reset();
    m_pendingRuns.clear();
    m_depth = 0;
    m_stack.clear();
}

void UndoHistory::setClean()
{
    m_stack.setClean();
}

void UndoHistory::forgetSavedStep()
{
    m_stack.resetClean();
}

UndoStep &UndoHistory::openStep()
{
    if (!m_open)
        m_open = std::make_shared<UndoStep>(m_text);
    return *m_open;
}

void UndoHistory::append(std::unique_ptr<ModelCommand> command)
{
    // A change reported with no step open is a step of its own, pushed at once.
    const bool own = m_depth == 0;
    if (own)
        open(QStringLiteral("Edit"));
    // The runs so far come before this change, and a change after it starts a run of its own.
    sealRuns();
    openStep().append(std::move(command));
    if (own)
        close();
}

void UndoHistory::sealRuns()
{
    if (m_pendingRuns.isEmpty())
        return;
    for (SliceRunCommand *run : qAsConst(m_pendingRuns)) {
        if (!run->seal())
            m_open->remove(run);
    }
    m_pendingRuns.clear();
}

void UndoHistory::finish()
{
    if (!m_open)
        return;
    sealRuns();
    std::shared_ptr<UndoStep> step = std::move(m_open);
    m_open.reset();
    // A gesture without a name takes the first name an operation inside it gave.
    if (step->text().isEmpty())
        step->setText(m_text);
    // A property set back to its value within the step changed nothing.
    QList<const ModelCommand *> unchanged;
    for (const auto &command : step->commands()) {
        const auto *property = dynamic_cast<const PropertyCommand *>(command.get());
        if (property && !property->changes())
            unchanged.append(property);
    }
    for (const ModelCommand *command : qAsConst(unchanged))
        step->remove(command);
    if (step->isEmpty())
        return;
    step->count();
    m_stack.push(new StepCommand(this, std::move(step)));
    trim();
}

void UndoHistory::trim()
{
    const int count = m_stack.count();
    if (count <= m_countCap && m_bytes <= m_memoryCap)
        return;
    QVector<std::shared_ptr<UndoStep>> steps;
    steps.reserve(count);
    for (int i = 0; i < count; ++i)
        steps.append(static_cast<const StepCommand *>(m_stack.command(i))->step());
    // Down to nine tenths of the caps, so that the stack is not built anew at every step.
    const qint64 byteGoal = m_memoryCap - m_memoryCap / 10;
    const int countGoal = std::max(m_countCap - m_countCap / 10, 1);
    qint64 bytes = m_bytes;
    int dropped = 0;
    while (dropped < count - 1 && (count - dropped > countGoal || bytes > byteGoal))
        bytes -= steps.at(dropped++)->bytes();
    const int index = m_stack.index();
    const int clean = m_stack.cleanIndex();
    {
        const QSignalBlocker blocker(&m_stack);
        m_rebuilding = true;
        m_stack.clear();
        for (int i = dropped; i < count; ++i)
            m_stack.push(new StepCommand(this, steps.at(i)));
        m_silent = true;
        m_stack.setIndex(std::max(index - dropped, 0));
        const int newClean = clean - dropped;
        if (clean < 0 || newClean < 0) {
            m_stack.resetClean();
        } else {
            m_stack.setIndex(newClean);
            m_stack.setClean();
            m_stack.setIndex(std::max(index - dropped, 0));
        }
        m_silent = false;
        m_rebuilding = false;
    }
    emitState();
}

void UndoHistory::emitState()
{
    emit canUndoChanged(canUndo());
    emit canRedoChanged(canRedo());
    emit undoTextChanged(undoText());
    emit redoTextChanged(redoText());
}

void UndoHistory::applyStep(UndoStep &step, bool undo)
{
    const auto &commands = step.commands();
    const int count = int(commands.size());
    for (int k = 0; k < count; ++k) {
        ModelCommand *command = commands.at(size_t(undo ? count - 1 - k : k)).get();
        if (undo)
            command->undo();
        else
            command->redo();
    }
}

void UndoHistory::rowAboutToChange(SlicedOutput *output)
{
    // Only a request announces a row change, with its step open: the change is still to come.
    if (m_depth == 0)
        return;
    if (SliceRunCommand *run = m_open ? m_pendingRuns.value(output) : nullptr) {
        if (run->output() == output)
            return;
        // Its output was deleted and this one took its address.
        if (!run->seal())
            m_open->remove(run);
        m_pendingRuns.remove(output);
    }
    const ObjectPath path = ObjectPath::of(output);
    if (!path.isValid())
        return;
    auto run = std::make_unique<SliceRunCommand>(path, output);
    SliceRunCommand *pending = run.get();
    openStep().append(std::move(run));
    m_pendingRuns.insert(output, pending);
}

void UndoHistory::recordProperty(QObject *target,
                                 PropertyId id,
                                 const QVariant &before,
                                 const QVariant &after)
{
    if (before == after)
        return;
    const ObjectPath path = ObjectPath::of(target);
    if (!path.isValid())
        return;
    sealRuns();
    if (m_open) {
        // A later value of a property changed earlier in the step, with only property changes
        // between: those are independent of it, so the earlier change takes the new value.
        const auto &commands = m_open->commands();
        for (auto it = commands.rbegin(); it != commands.rend(); ++it) {
            auto *earlier = dynamic_cast<PropertyCommand *>(it->get());
            if (!earlier)
                break;
            if (earlier->target() == path && earlier->property() == id) {
                earlier->setAfter(after);
                return;
            }
        }
    }
    append(std::make_unique<PropertyCommand>(path, id, before, after));
}

void UndoHistory::recordTimelineAdded(int index)
{
    append(std::make_unique<TimelineListCommand>(true, index));
}

void UndoHistory::recordTimelineRemoving(int index)
{
    append(std::make_unique<TimelineListCommand>(false, index));
}

template<class Command>
void UndoHistory::recordInList(QObject *holder, bool added, int index)
{
    const ObjectPath path = ObjectPath::of(holder);
    if (path.isValid())
        append(std::make_unique<Command>(path, added, index));
}

void UndoHistory::recordOutputAdded(Timeline *timeline, int index)
{
    recordInList<OutputListCommand>(timeline, true, index);
}

void UndoHistory::recordOutputRemoving(Timeline *timeline, int index)
{
    recordInList<OutputListCommand>(timeline, false, index);
}

void UndoHistory::recordCommentAdded(CommentHolder *holder, int index)
{
    recordInList<CommentListCommand>(holder, true, index);
}

void UndoHistory::recordCommentRemoving(CommentHolder *holder, int index)
{
    recordInList<CommentListCommand>(holder, false, index);
}

#include "stepcommand.h"

#include "propertycommand.h"
#include "undohistory.h"
#include "undostep.h"

namespace {

constexpr int mergeableId = 1;

// Typing into a comment writes every keystroke: consecutive text edits of one comment are one
// step. A step holds one command per property of an object, so such a step holds just one.
PropertyCommand *mergeableTarget(const UndoStep &step)
{
    if (step.commands().size() != 1)
        return nullptr;
    auto *property = dynamic_cast<PropertyCommand *>(step.commands().front().get());
    if (!property || property->property() != PropertyId::CommentText)
        return nullptr;
    return property;
}

} // namespace

StepCommand::StepCommand(UndoHistory *history, std::shared_ptr<UndoStep> step)
    : QUndoCommand(step->text())
    , m_history(history)
    , m_step(std::move(step))
{
    m_history->m_bytes += m_step->bytes();
}

StepCommand::~StepCommand()
{
    m_history->m_bytes -= m_step->bytes();
}

void StepCommand::undo()
{
    if (!m_history->m_silent)
        m_history->applyStep(*m_step, true);
}

void StepCommand::redo()
{
    if (m_pushing) {
        m_pushing = false;
        return;
    }
    if (!m_history->m_silent)
        m_history->applyStep(*m_step, false);
}

int StepCommand::id() const
{
    if (m_history->m_rebuilding)
        return -1;
    return mergeableTarget(*m_step) ? mergeableId : -1;
}

bool StepCommand::mergeWith(const QUndoCommand *other)
{
    const auto *next = static_cast<const StepCommand *>(other);
    PropertyCommand *mine = mergeableTarget(*m_step);
    const PropertyCommand *theirs = mergeableTarget(*next->m_step);
    if (!mine || !theirs || mine->target() != theirs->target()
        || m_step->text() != next->m_step->text())
        return false;
    const qint64 before = m_step->bytes();
    mine->setAfter(theirs->after());
    m_step->count();
    m_history->m_bytes += m_step->bytes() - before;
    return true;
}

#pragma once

#include <QUndoCommand>

#include <memory>

class UndoHistory;
class UndoStep;

// The stack's entry for one step: a thin wrapper, so that the oldest steps can be dropped by
// building the stack anew around the steps that stay, without running any of them.
class StepCommand : public QUndoCommand
{
public:
    StepCommand(UndoHistory *history, std::shared_ptr<UndoStep> step);
    ~StepCommand() override;

    const std::shared_ptr<UndoStep> &step() const { return m_step; }

    void undo() override;
    void redo() override;
    int id() const override;
    bool mergeWith(const QUndoCommand *other) override;

private:
    UndoHistory *m_history;
    std::shared_ptr<UndoStep> m_step;
    // The step's changes are made already when it is pushed.
    bool m_pushing = true;
};

#pragma once

#include <QString>

class UndoRecorder;

// One request of the model, for as long as it lives: every change it records is one undo step,
// or part of the step a gesture has open.
class UndoScope
{
public:
    explicit UndoScope(const QString &text);
    ~UndoScope();
    UndoScope(const UndoScope &) = delete;
    UndoScope &operator=(const UndoScope &) = delete;

    UndoRecorder *recorder() const { return m_recorder; }

private:
    UndoRecorder *m_recorder;
};

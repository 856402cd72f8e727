#pragma once

#include <QString>

// One user action of the model, for as long as it lives: every change it makes is one undo
// step, or part of the step a gesture has open.
class UndoScope
{
public:
    explicit UndoScope(const QString &text);
    ~UndoScope();
    UndoScope(const UndoScope &) = delete;
    UndoScope &operator=(const UndoScope &) = delete;
};

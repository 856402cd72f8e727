#pragma once

#include "modelcommand.h"

#include <QString>

#include <memory>
#include <vector>

// What one undo step holds: the changes of one user action or gesture, in the order they were
// made. Shared by the stack's wrapper commands, so that the stack can be rebuilt around it.
class UndoStep
{
public:
    explicit UndoStep(const QString &text);

    QString text() const { return m_text; }
    void setText(const QString &text) { m_text = text; }
    const std::vector<std::unique_ptr<ModelCommand>> &commands() const { return m_commands; }
    bool isEmpty() const { return m_commands.empty(); }

    void append(std::unique_ptr<ModelCommand> command);
    void remove(const ModelCommand *command);
    // The heap the step holds, counted again after its changes were sealed or merged.
    void count();
    qint64 bytes() const { return m_bytes; }
    bool touchesAudio() const;

private:
    QString m_text;
    std::vector<std::unique_ptr<ModelCommand>> m_commands;
    qint64 m_bytes = 0;
};

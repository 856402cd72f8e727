#include "undostep.h"

#include <algorithm>

namespace {

// The step, its wrapper on the stack and their bookkeeping; and per change its command's own
// private part and its place in the list.
constexpr qint64 stepOverhead = 256;
constexpr qint64 commandOverhead = 96;

} // namespace

UndoStep::UndoStep(const QString &text)
    : m_text(text)
{}

void UndoStep::append(std::unique_ptr<ModelCommand> command)
{
    m_commands.push_back(std::move(command));
}

void UndoStep::remove(const ModelCommand *command)
{
    m_commands.erase(std::remove_if(m_commands.begin(),
                                    m_commands.end(),
                                    [command](const std::unique_ptr<ModelCommand> &held) {
                                        return held.get() == command;
                                    }),
                     m_commands.end());
}

void UndoStep::count()
{
    m_bytes = stepOverhead + m_text.capacity() * qint64(sizeof(QChar));
    for (const std::unique_ptr<ModelCommand> &command : m_commands)
        m_bytes += commandOverhead + command->bytes();
}

bool UndoStep::touchesAudio() const
{
    return std::any_of(m_commands.cbegin(),
                       m_commands.cend(),
                       [](const std::unique_ptr<ModelCommand> &command) {
                           return command->touchesAudio();
                       });
}

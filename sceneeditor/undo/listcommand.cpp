#include "listcommand.h"

ListCommand::ListCommand(bool added, int index)
    : m_added(added)
    , m_index(index)
{}

void ListCommand::undo()
{
    if (m_added)
        remove();
    else
        insert();
}

void ListCommand::redo()
{
    if (m_added)
        insert();
    else
        remove();
}

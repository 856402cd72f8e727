#include "undoscope.h"

#include "project/project.h"
#include "undohistory.h"

UndoScope::UndoScope(const QString &text)
{
    Project::instance()->history()->open(text);
}

UndoScope::~UndoScope()
{
    Project::instance()->history()->close();
}

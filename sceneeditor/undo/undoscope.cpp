/*
 * Pairs open() with close() on the recorder installed at construction.
 */
#include "undoscope.h"

#include "undorecorder.h"

UndoScope::UndoScope(const QString &text)
    : m_recorder(UndoRecorder::document())
{
    m_recorder->open(text);
}

UndoScope::~UndoScope()
{
    m_recorder->close();
}

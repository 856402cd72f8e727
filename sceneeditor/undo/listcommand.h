#pragma once

#include "modelcommand.h"

#include <QList>
#include <QVector>

class Output;

// An object added to or removed from a list of the document at index: undoing an addition is
// a removal, and the other way round.
class ListCommand : public ModelCommand
{
public:
    // Made while the object is at index, just after it was added or just before it goes.
    ListCommand(bool added, int index);

    void undo() override;
    void redo() override;

protected:
    int index() const { return m_index; }
    // The rows' lengths of outputs, -1 for one without slices. A row may be shorter than its
    // timeline (a shorter row pasted); read back from the project file it would be padded.
    static QVector<int> rowLengths(const QList<Output *> &outputs);
    static void restoreRowLengths(const QList<Output *> &outputs, const QVector<int> &lengths);

private:
    virtual void insert() const = 0;
    virtual void remove() const = 0;

    bool m_added = true;
    int m_index = 0;
};

#pragma once

#include "modelcommand.h"
#include "objectpath.h"

#include <QPointer>
#include <QVector>

class SlicedOutput;

// A change of one output's slice values, and of its row's length: only the run from the first
// to the last changed slice is kept, before and after. While its step is open it holds the row
// as it was (shared with the row until the row is first written) and finds the run when sealed.
class SliceRunCommand : public ModelCommand
{
public:
    SliceRunCommand(const ObjectPath &target, SlicedOutput *output);

    // Compares the row as it was with the row now and keeps only the run that differs; false
    // when nothing changed.
    bool seal();
    // The output while the step is open; none once sealed.
    SlicedOutput *output() const { return m_output.data(); }

    void undo() override;
    void redo() override;
    qint64 bytes() const override;

private:
    ObjectPath m_target;
    QPointer<SlicedOutput> m_output;
    QVector<qint16> m_snapshot;
    int m_sizeBefore = 0;
    int m_sizeAfter = 0;
    int m_first = 0;
    QVector<qint16> m_before;
    QVector<qint16> m_after;
};

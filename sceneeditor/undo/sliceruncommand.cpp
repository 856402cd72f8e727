/*
 * Reduces a change of an output's row to the slices between the first and the last that differ.
 * The constructor takes the row as it was, seal() compares it with the row as it is and keeps the
 * two runs and both lengths, and undo() and redo() hand one run and its length to the output.
 * seal() has to come before either of them, as the runs are empty until then.
 */
#include "sliceruncommand.h"

#include "outputs/slicedoutput.h"

#include <QDebug>

#include <algorithm>

namespace {

// Past the end of a row its slices count as 0: a longer row is padded with them.
inline qint16 at(const QVector<qint16> &values, int index)
{
    return index < values.size() ? values.at(index) : qint16(0);
}

// Clipped to the row: of a row of 4 values, 3 to 7 gives one value and 5 to 7 none.
QVector<qint16> part(const QVector<qint16> &values, int first, int end)
{
    end = std::min(end, int(values.size()));
    return first < end ? values.mid(first, end - first) : QVector<qint16>();
}

} // namespace

SliceRunCommand::SliceRunCommand(const ObjectPath &target, SlicedOutput *output)
    : m_target(target)
    , m_output(output)
    , m_snapshot(output->row().values())
{}

bool SliceRunCommand::seal()
{
    // The output was deleted while the step was open, or the run is sealed already.
    if (!m_output)
        return false;
    const QVector<qint16> &now = m_output->row().values();
    m_sizeBefore = m_snapshot.size();
    m_sizeAfter = now.size();
    const int common = std::min(m_sizeBefore, m_sizeAfter);
    const int end = std::max(m_sizeBefore, m_sizeAfter);
    int first = int(
            std::mismatch(m_snapshot.cbegin(), m_snapshot.cbegin() + common, now.cbegin()).first
            - m_snapshot.cbegin());
    // Beyond the shorter row the longer one is compared with 0, so zeros added at the end do not
    // count as a difference.
    while (first < end && at(m_snapshot, first) == at(now, first))
        ++first;
    // No value differs, but the length may: {7, 8} grown to {7, 8, 0} is still a change, kept as
    // sizes 2 and 3 with empty runs.
    if (first == end) {
        m_first = end;
        m_snapshot = QVector<qint16>();
        m_output.clear();
        return m_sizeBefore != m_sizeAfter;
    }
    int last = end - 1;
    while (last > first && at(m_snapshot, last) == at(now, last))
        --last;
    // From {1, 2, 3} to {1, 5, 3, 0} first and last are both 1, so {2} and {5} are kept, with
    // sizes 3 and 4.
    m_first = first;
    m_before = part(m_snapshot, first, last + 1);
    m_after = part(now, first, last + 1);
    m_before.squeeze();
    m_after.squeeze();
    m_snapshot = QVector<qint16>();
    m_output.clear();
    return true;
}

void SliceRunCommand::undo()
{
    if (auto *output = qobject_cast<SlicedOutput *>(m_target.resolve()))
        output->restoreRow(m_sizeBefore, m_first, m_before);
    else
        qDebug() << "Undo: the output of a slice change is missing";
}

void SliceRunCommand::redo()
{
    if (auto *output = qobject_cast<SlicedOutput *>(m_target.resolve()))
        output->restoreRow(m_sizeAfter, m_first, m_after);
    else
        qDebug() << "Undo: the output of a slice change is missing";
}

qint64 SliceRunCommand::bytes() const
{
    return qint64(sizeof(*this))
           + (m_before.capacity() + m_after.capacity() + m_snapshot.capacity())
                     * qint64(sizeof(qint16));
}

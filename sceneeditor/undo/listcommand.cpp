/*
 * Turns undo and redo of a list change into the insert and remove of the derived command, and
 * keeps row lengths for commands that restore outputs.
 */
#include "listcommand.h"

#include "outputs/slicedoutput.h"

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

QVector<int> ListCommand::rowLengths(const QList<Output *> &outputs)
{
    QVector<int> lengths;
    lengths.reserve(outputs.size());
    for (const Output *output : outputs) {
        const auto *sliced = qobject_cast<const SlicedOutput *>(output);
        // The -1 keeps each length at its output's position.
        lengths.append(sliced ? sliced->sliceCount() : -1);
    }
    return lengths;
}

void ListCommand::restoreRowLengths(const QList<Output *> &outputs, const QVector<int> &lengths)
{
    for (int k = 0; k < outputs.size() && k < lengths.size(); ++k) {
        auto *sliced = qobject_cast<SlicedOutput *>(outputs.at(k));
        // Rows that already have their length, and entries of -1, are left alone.
        if (sliced && lengths.at(k) >= 0 && sliced->sliceCount() != lengths.at(k))
            sliced->restoreRow(lengths.at(k), 0, {});
    }
}

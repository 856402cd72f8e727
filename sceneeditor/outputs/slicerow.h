#pragma once

#include <QVector>
#include <QtGlobal>

#include <limits>

// The slices of one output, stored flat: a 16-bit value per slice and one selection bit, packed
// 64 to a word. A long show holds millions of slices; an object per slice cost some 150 bytes.
class SliceRow
{
public:
    static constexpr int lowest = std::numeric_limits<qint16>::min();
    static constexpr int highest = std::numeric_limits<qint16>::max();

    // A value as the row holds it: beyond 16 bits it saturates, so a slice that is on stays on
    // and a position keeps its side.
    static qint16 fit(qint64 value);

    int size() const { return m_values.size(); }
    bool isEmpty() const { return m_values.isEmpty(); }
    bool contains(int index) const { return index >= 0 && index < m_values.size(); }

    int value(int index) const { return m_values.at(index); }
    bool selected(int index) const
    {
        return (m_selection.at(index / wordBits) >> (index % wordBits)) & 1U;
    }
    // True when the stored value changed.
    bool setValue(int index, qint64 value);
    bool setSelected(int index, bool selected);

    void append(int value, bool selected);
    void reserve(int count);
    // Shorter: the slices past the new end go. Longer: slices of value 0, not selected.
    void resize(int count);
    void clear();

    // The values in slice order.
    const QVector<qint16> &values() const { return m_values; }
    // The lowest selected index at or after from; -1 when there is none.
    int nextSelected(int from) const;
    // Bytes on the heap for the row's storage.
    qint64 heapBytes() const;

private:
    static constexpr int wordBits = 64;

    QVector<qint16> m_values;
    // Bits past the last slice are always clear: a row that grows again starts unselected.
    QVector<quint64> m_selection;
};

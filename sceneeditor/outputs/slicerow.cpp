/*
 * Keeps two arrays in step: one 16-bit value per slice, and the selection bits packed into 64-bit
 * words. Only append, resize and clear change the length, and each adjusts both arrays. The
 * single-slice setters take an index that must already be in the row.
 */
#include "slicerow.h"

#include <algorithm>

qint16 SliceRow::fit(qint64 value)
{
    return qint16(std::clamp<qint64>(value, lowest, highest));
}

bool SliceRow::setValue(int index, qint64 value)
{
    const qint16 fitted = fit(value);
    qint16 &slot = m_values[index];
    if (slot == fitted)
        return false;
    slot = fitted;
    return true;
}

bool SliceRow::setSelected(int index, bool selected)
{
    quint64 &word = m_selection[index / wordBits];
    const quint64 bit = quint64(1) << (index % wordBits);
    if (((word & bit) != 0) == selected)
        return false;
    // The bit is known to differ from the wanted state here, so flipping it is enough.
    word ^= bit;
    return true;
}

void SliceRow::append(int value, bool selected)
{
    const int index = m_values.size();
    m_values.append(fit(value));
    // Slice 64 opens the second word; slice 65 then uses bit 1 of it.
    if (index % wordBits == 0)
        m_selection.append(0);
    if (selected)
        m_selection.last() |= quint64(1) << (index % wordBits);
}

void SliceRow::reserve(int count)
{
    m_values.reserve(count);
    // Rounds up to whole words: 65 slices need (65 + 63) / 64 = 2.
    m_selection.reserve((count + wordBits - 1) / wordBits);
}

void SliceRow::resize(int count)
{
    count = std::max(count, 0);
    // Exactly the room asked for: growing by doubling would hold up to twice the row.
    if (count > m_values.capacity() || count < m_values.capacity() / 2) {
        QVector<qint16> values;
        values.reserve(count);
        const int kept = std::min(count, m_values.size());
        values.resize(kept);
        std::copy(m_values.cbegin(), m_values.cbegin() + kept, values.begin());
        m_values.swap(values);
    }
    m_values.resize(count);
    m_selection.resize((count + wordBits - 1) / wordBits);
    // With 70 slices the last word keeps its low 6 bits; a stale bit above them would make
    // nextSelected return an index past the end.
    if (count % wordBits != 0)
        m_selection.last() &= (quint64(1) << (count % wordBits)) - 1;
}

void SliceRow::clear()
{
    m_values.clear();
    m_selection.clear();
}

int SliceRow::nextSelected(int from) const
{
    from = std::max(from, 0);
    if (from >= m_values.size())
        return -1;
    int word = from / wordBits;
    quint64 bits = m_selection.at(word) & (~quint64(0) << (from % wordBits));
    while (bits == 0) {
        if (++word >= m_selection.size())
            return -1;
        bits = m_selection.at(word);
    }
    // The loop leaves bits nonzero, which __builtin_ctzll requires.
    return word * wordBits + __builtin_ctzll(bits);
}

qint64 SliceRow::heapBytes() const
{
    return qint64(m_values.capacity()) * qint64(sizeof(qint16))
           + qint64(m_selection.capacity()) * qint64(sizeof(quint64));
}

#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

class Output;
class Timeline;

// A timeline as a table for spreadsheets and scripts: one row per slice, the time in ms first,
// then one column per sliced output headed "name (kind index)"; servo positions in degrees,
// on/off as 1/0. A file read back is outside input: bounded, and refused whole on any fault.
class TimelineCsv
{
public:
    static constexpr qint64 maxFileBytes = qint64(64) * 1024 * 1024;
    // The time column and one per output a timeline can hold.
    static constexpr int maxColumns = 1 + 256;
    static constexpr int maxFieldLength = 1024;

    struct Table
    {
        // Output columns only; the time column is checked and dropped.
        QStringList headers;
        // columns[c][row]
        QVector<QVector<int>> columns;
        int rows = 0;
    };

    // Called now and then with the share done, 0..100; false stops the reading.
    using Progress = std::function<bool(int percent)>;

    static QString header(const Output &output);
    static QByteArray write(const Timeline &timeline);
    // False, with a message naming the line, for anything but a complete well-formed table.
    static bool parse(const QByteArray &bytes,
                      Table *table,
                      QString *error,
                      const Progress &progress = Progress());
    // The table's columns into the matching outputs, as one undo step. note tells what was left
    // out (unknown columns, rows past the end, a short file); nothing changes when it fails.
    static bool apply(const Table &table, Timeline *timeline, QString *note, QString *error);
};

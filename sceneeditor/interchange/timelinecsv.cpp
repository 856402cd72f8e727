/*
 * Writes a timeline as CSV text and brings such text back in two stages. parse works on the bytes
 * alone and fills a Table without touching a timeline, which lets its caller run it on a worker
 * thread; apply then matches headers to outputs, checks the values it is about to write and only
 * then writes them. Both directions meet in header(): the text above a column is the key that
 * finds its output again. Rows carry no position of their own beyond their order, row n being
 * slice n.
 */
#include "timelinecsv.h"

#include "outputs/servooutput.h"
#include "outputs/slicedoutput.h"
#include "project/projectfile.h"
#include "project/timeline.h"
#include "undo/undoscope.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// These words are part of the column header, so changing one stops files exported earlier from
// matching. AUDIO, and a type not listed, gives an empty string.
QString kindName(Output::OutputType type)
{
    switch (type) {
    case Output::DIGITAL:
        return QStringLiteral("digital");
    case Output::RELAY:
        return QStringLiteral("relay");
    case Output::RCSERVO:
        return QStringLiteral("servo");
    case Output::WIRELESS:
        return QStringLiteral("wireless");
    case Output::AUDIO:
        break;
    }
    return QString();
}

// Keeps the timeline's order but skips outputs without slices, so a position in this list is not
// an index into outputList().
QList<SlicedOutput *> slicedOutputs(const Timeline &timeline)
{
    QList<SlicedOutput *> list;
    for (Output *output : timeline.outputList()) {
        if (auto *sliced = qobject_cast<SlicedOutput *>(output))
            list.append(sliced);
    }
    return list;
}

// Quotes only when a comma, quote or line break would otherwise be misread; inner quotes are
// doubled, so a"b becomes "a""b". splitRecord undoes the doubling.
QByteArray quoted(const QString &field)
{
    QByteArray bytes = field.toUtf8();
    if (!bytes.contains(',') && !bytes.contains('"') && !bytes.contains('\n')
        && !bytes.contains('\r'))
        return bytes;
    bytes.replace("\"", "\"\"");
    return '"' + bytes + '"';
}

// One record's fields; false for a quote left open or a field beyond the length cap.
bool splitRecord(const char *begin, const char *end, QVector<QByteArray> *fields)
{
    // Each turn of the loop takes one field and stops at a comma or the end. A comma at the very
    // end yields one more, empty field, so "1,,2," has four.
    fields->clear();
    const char *p = begin;
    while (true) {
        QByteArray field;
        // Blanks before an opening quote are the writer's layout, not part of the field.
        const char *first = p;
        while (first < end && (*first == ' ' || *first == '\t'))
            ++first;
        // p moves past the blanks only if a quote follows; in an unquoted field they stay and are
        // left to the callers' trimming.
        if (first < end && *first == '"')
            p = first;
        if (p < end && *p == '"') {
            ++p;
            while (true) {
                if (p >= end)
                    return false;
                if (*p == '"') {
                    // A doubled quote stands for one quote inside the field; a single one closes
                    // it.
                    if (p + 1 < end && p[1] == '"') {
                        field.append('"');
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                field.append(*p++);
                // Checked at each byte, so a quote that is never closed stops at the cap instead
                // of copying the rest of the line.
                if (field.size() > TimelineCsv::maxFieldLength)
                    return false;
            }
            // Anything between the closing quote and the comma is kept, as spreadsheets do.
            while (p < end && *p != ',')
                field.append(*p++);
        } else {
            const char *start = p;
            while (p < end && *p != ',')
                ++p;
            field = QByteArray(start, int(p - start));
        }
        if (field.size() > TimelineCsv::maxFieldLength)
            return false;
        fields->append(field);
        // Stops one field past the limit and still returns true: the caller sees a size above
        // maxColumns and words the message for the header or the row itself.
        if (fields->size() > TimelineCsv::maxColumns)
            return true;
        if (p >= end)
            return true;
        ++p; // the comma
    }
}

// Whole numbers take the first path; text such as "90.4" or "1e2" fails toInt and is read as a
// double, giving 90 and 100. An empty field fails both ways and is refused.
bool number(const QByteArray &field, int *value)
{
    const QByteArray text = field.trimmed();
    bool ok = false;
    *value = text.toInt(&ok);
    if (ok)
        return true;
    const double real = text.toDouble(&ok);
    // isfinite is needed besides the range check because a comparison with NaN is false and would
    // let it through to lround. The range keeps the rounded value within what a row holds.
    if (!ok || !std::isfinite(real) || std::fabs(real) > SliceRow::highest)
        return false;
    *value = int(std::lround(real));
    return true;
}

QString seconds(qint64 ms)
{
    return QStringLiteral("%1 s").arg(double(ms) / 1000.0, 0, 'f', 2);
}

} // namespace

// Name, kind and index together form the key that apply looks up, so renaming an output after an
// export makes its column unknown.
QString TimelineCsv::header(const Output &output)
{
    return QStringLiteral("%1 (%2 %3)")
            .arg(output.name(), kindName(output.type()))
            .arg(output.index());
}

QByteArray TimelineCsv::write(const Timeline &timeline)
{
    const QList<SlicedOutput *> outputs = slicedOutputs(timeline);
    // A slice the range covers only in part gets no row; a negative range gives a header alone.
    const int rows = std::max(timeline.rightRange(), 0) / SlicedOutput::sliceLength;
    QByteArray text = "time (ms)";
    for (const SlicedOutput *output : outputs)
        text += ',' + quoted(header(*output));
    text += '\n';
    // Only an estimate to avoid repeated reallocation, at about 8 bytes for the time and 5 for
    // each value; longer text still fits.
    text.reserve(text.size() + rows * (8 + 5 * outputs.size()));
    for (int row = 0; row < rows; ++row) {
        text += QByteArray::number(qint64(row) * SlicedOutput::sliceLength);
        for (const SlicedOutput *output : outputs) {
            text += ',';
            // An output with fewer slices than the timeline is filled up with 0, because parse
            // insists on the same number of fields in each row.
            text += QByteArray::number(row < output->sliceCount() ? output->row().value(row) : 0);
        }
        text += '\n';
    }
    return text;
}

// When this returns false the table may hold the columns read so far, so callers must go by the
// result and not by the contents.
bool TimelineCsv::parse(const QByteArray &bytes,
                        Table *table,
                        QString *error,
                        const Progress &progress)
{
    *table = Table();
    if (bytes.size() > maxFileBytes) {
        *error = QStringLiteral("The file is larger than %1 MB.").arg(maxFileBytes / 1024 / 1024);
        return false;
    }
    const int maxRows = ProjectFile::limits().slicesPerRow;
    const char *p = bytes.constData();
    const char *const end = p + bytes.size();
    // The UTF-8 byte order mark that some spreadsheets put first is not part of the time header.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        p += 3;
    int line = 0;
    int columns = 0;
    QVector<QByteArray> fields;
    while (p < end) {
        const char *lineEnd = static_cast<const char *>(std::memchr(p, '\n', size_t(end - p)));
        if (!lineEnd)
            lineEnd = end;
        const char *next = lineEnd < end ? lineEnd + 1 : end;
        // Takes off the CR of a CRLF ending, which would otherwise stick to the last field.
        if (lineEnd > p && lineEnd[-1] == '\r')
            --lineEnd;
        // Blank lines are counted here although they are skipped below, so the number in a message
        // is the one an editor shows.
        ++line;
        // Asked only every 4096 lines to keep the callback cheap. The product needs 64 bits: 64 MB
        // times 100 is beyond an int.
        if (progress && line % 4096 == 0
            && !progress(int(qint64(p - bytes.constData()) * 100 / std::max(bytes.size(), 1)))) {
            *error = QStringLiteral("Cancelled.");
            return false;
        }
        const char *lineStart = p;
        p = next;
        if (lineEnd == lineStart)
            continue;
        if (!splitRecord(lineStart, lineEnd, &fields)) {
            *error = QStringLiteral("Line %1: a quote is not closed or a field is longer than %2 "
                                    "characters.")
                             .arg(line)
                             .arg(maxFieldLength);
            return false;
        }
        // 0 means that no header was read yet; splitRecord returns at least one field, so columns
        // is 1 or more from then on.
        if (columns == 0) {
            if (fields.size() > maxColumns) {
                *error = QStringLiteral("The header has more than %1 columns.").arg(maxColumns);
                return false;
            }
            if (!QString::fromUtf8(fields.first())
                         .trimmed()
                         .startsWith(QLatin1String("time"), Qt::CaseInsensitive)) {
                *error = QStringLiteral("Line %1: the first column must be the time in ms, "
                                        "headed \"time (ms)\".")
                                 .arg(line);
                return false;
            }
            QSet<QString> seen;
            for (int c = 1; c < fields.size(); ++c) {
                const QString name = QString::fromUtf8(fields.at(c)).trimmed();
                // apply finds outputs by header, so a second column of the same name would be
                // written to the same output.
                if (name.isEmpty() || seen.contains(name)) {
                    *error = name.isEmpty()
                                     ? QStringLiteral("Line %1: column %2 has no header.")
                                               .arg(line)
                                               .arg(c + 1)
                                     : QStringLiteral("Line %1: the header \"%2\" appears twice.")
                                               .arg(line)
                                               .arg(name);
                    return false;
                }
                seen.insert(name);
                table->headers.append(name);
            }
            columns = int(fields.size());
            // One less than the fields, as the time has no column: field c of a line goes to
            // columns[c - 1].
            table->columns.resize(columns - 1);
            continue;
        }
        if (fields.size() != columns) {
            *error = QStringLiteral("Line %1 has %2 fields where the header has %3.")
                             .arg(line)
                             .arg(fields.size() > maxColumns ? QStringLiteral("too many")
                                                             : QString::number(fields.size()))
                             .arg(columns);
            return false;
        }
        if (table->rows >= maxRows) {
            *error = QStringLiteral("The file has more than %1 rows.").arg(maxRows);
            return false;
        }
        int time = 0;
        // Times must start at 0 and rise by one slice, so a gap, a repeated row or a changed order
        // is refused. That is why the row number alone can stand for the time afterwards.
        const qint64 expected = qint64(table->rows) * SlicedOutput::sliceLength;
        if (!number(fields.first(), &time) || time != expected) {
            *error = QStringLiteral("Line %1: the time \"%2\" should be %3 (one row every %4 ms).")
                             .arg(line)
                             .arg(QString::fromUtf8(fields.first().left(40)))
                             .arg(expected)
                             .arg(SlicedOutput::sliceLength);
            return false;
        }
        for (int c = 1; c < columns; ++c) {
            int value = 0;
            if (!number(fields.at(c), &value)) {
                *error = QStringLiteral("Line %1, column \"%2\": \"%3\" is not a number.")
                                 .arg(line)
                                 .arg(table->headers.at(c - 1))
                                 .arg(QString::fromUtf8(fields.at(c).left(40)));
                return false;
            }
            table->columns[c - 1].append(value);
        }
        ++table->rows;
    }
    // A table without rows is refused too, and emptied so that its headers do not linger.
    if (columns == 0 || table->rows == 0) {
        *error = columns == 0 ? QStringLiteral("The file is empty.")
                              : QStringLiteral("The file has a header but no rows.");
        *table = Table();
        return false;
    }
    return true;
}

bool TimelineCsv::apply(const Table &table, Timeline *timeline, QString *note, QString *error)
{
    note->clear();
    QHash<QString, SlicedOutput *> byHeader;
    QStringList known;
    for (SlicedOutput *output : slicedOutputs(*timeline)) {
        byHeader.insert(header(*output), output);
        known.append(header(*output));
    }
    QStringList unknown;
    QList<QPair<int, SlicedOutput *>> matched;
    // The column number is kept with the output because unknown columns leave gaps between the
    // matched ones.
    for (int c = 0; c < table.headers.size(); ++c) {
        SlicedOutput *output = byHeader.value(table.headers.at(c));
        if (output)
            matched.append({c, output});
        else
            unknown.append(table.headers.at(c));
    }
    if (matched.isEmpty()) {
        *error = QStringLiteral("No column matches an output of the timeline \"%1\". Its columns "
                                "would be: %2.")
                         .arg(timeline->name(),
                              known.isEmpty() ? QStringLiteral("none (it has no sliced output)")
                                              : known.join(QStringLiteral(", ")));
        return false;
    }
    const int length = std::max(timeline->rightRange(), 0) / SlicedOutput::sliceLength;
    // Only rows that fit the timeline are checked and written; a bad value past the end does not
    // stop the import.
    const int rows = std::min(table.rows, length);
    // All matched columns are checked before the first is written, so a fault in the last one
    // cannot leave the others half imported. On/off outputs take 0 and 1, servos min to max.
    for (const auto &[column, output] : qAsConst(matched)) {
        const auto *servo = qobject_cast<const ServoOutput *>(output);
        const int low = servo ? servo->min() : 0;
        const int high = servo ? servo->max() : 1;
        const QVector<int> &values = table.columns.at(column);
        for (int row = 0; row < rows; ++row) {
            const int value = values.at(row);
            if (value < low || value > high) {
                *error = QStringLiteral("Line %1, column \"%2\": %3 is outside %4..%5.")
                                 .arg(row + 2)
                                 .arg(table.headers.at(column))
                                 .arg(value)
                                 .arg(low)
                                 .arg(high);
                return false;
            }
        }
    }
    {
        const UndoScope step(QStringLiteral("Import CSV"));
        // Writing starts at slice 0 and covers rows values, so with a short file the slices after
        // them stay as they were.
        for (const auto &[column, output] : qAsConst(matched))
            output->writeValues(0, table.columns.at(column).mid(0, rows));
    }
    QStringList notes;
    if (!unknown.isEmpty())
        notes.append(QStringLiteral("Columns without a matching output were left out: %1.")
                             .arg(unknown.join(QStringLiteral(", "))));
    if (table.rows > length)
        notes.append(QStringLiteral("The timeline ends at %1: the last %2 rows of the file were "
                                    "left out.")
                             .arg(seconds(qint64(length) * SlicedOutput::sliceLength))
                             .arg(table.rows - length));
    else if (table.rows < length)
        notes.append(QStringLiteral("The file covers %1 of the timeline's %2; the rest is "
                                    "unchanged.")
                             .arg(seconds(qint64(table.rows) * SlicedOutput::sliceLength),
                                  seconds(qint64(length) * SlicedOutput::sliceLength)));
    *note = notes.join(QLatin1Char(' '));
    return true;
}

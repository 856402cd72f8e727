#pragma once

#include "projectlimits.h"

#include <QString>
#include <QStringList>
#include <QStringRef>
#include <QVector>

class SliceRow;
class QIODevice;
class QXmlStreamReader;
class QXmlStreamWriter;

// Helpers shared by the writers and readers of the project file. Writing helpers live in
// save.cpp, reading helpers in load.cpp, so that their log lines name those sources.
namespace ProjectFile {

using Limits = ProjectLimits;
inline Limits &limits()
{
    return ProjectLimits::current();
}

// Text as the reader will give it back: unpaired surrogates (which would garble the whole
// document) become U+FFFD. Characters XML cannot hold at all are dropped by the writer.
QString xmlSafe(const QString &text);
// Whether the reader would get through the document without an error.
bool wellFormed(const QByteArray &document);
// A text element whose content survives reading unchanged, carriage returns included.
void writeTextElement(QXmlStreamWriter &writer, const QString &name, const QString &text);
// Each value in decimal followed by a comma: "0,2,5,".
QString integerList(const QVector<int> &values);
QString integerList(const QVector<qint16> &values);

// What makes a reader complain, repeatedly in a hostile file.
enum class Complaint { BadToken, UnknownElement, Cut, Destination };

// One load at a time: the slices it has built so far and the complaints it has logged.
void beginLoad();
// Logs "... and N more" for each kind that said more than it could.
void endLoad();
// True when a complaint of that kind may still be logged; counts it either way.
bool mayComplain(Complaint kind);
// Slices the timeline being read may build: its own cap, and what the project has left.
qint64 sliceBudget();
void useSlices(qint64 slices);

// Why a document is refused before it is read, or empty. The reader is given the bytes, or the
// text when the document is not in UTF-8 (decoded says which).
QString shapeProblem(const QByteArray &document, QString *decoded, bool *useDecoded);

// Reads the next token; true and its text when it is text.
bool readText(QXmlStreamReader &reader, QString *text);
// Decimal; 0 when it does not parse.
int number(const QStringRef &text);
inline int number(const QString &text)
{
    return number(QStringRef(&text));
}
// The decimals of a comma separated list, empty parts dropped, at most limit of them; cut
// says whether parts were left over.
QVector<int> numberList(const QStringRef &text, int limit, bool *cut = nullptr);
// The same list as slices at the end of row, each selected when its value is not 0.
void appendSlices(const QStringRef &text, int limit, SliceRow *row, bool *cut);
// Logs that the file held more than the program keeps: one line per cut.
void reportCut(const QString &what);
// What the load in progress has cut so far, for the user.
QStringList cuts();
// The length a timeline of the file gets: not negative, and short enough for its rows.
int fittingLength(int requested, int slicedOutputs, const QString &timeline);
// Whether a timeline of that length has room for one more sliced output.
bool roomForRow(int slicedOutputs, int rightRange);
// Text cut to at most limit characters, never inside a surrogate pair; cut says whether it was.
QString cutText(const QStringRef &text, int limit, bool *cut);
// A copy of just these characters: the reader's text of a token may be its whole buffer, whose
// room is that of the longest token read so far.
QString ownedText(const QStringRef &text);
// What is left of device, up to limit + 1 bytes (one more tells a larger file); it costs what it
// reads, not the limit.
QByteArray readAtMost(QIODevice &device, qint64 limit);

} // namespace ProjectFile

// Logs an element that should hold text and does not, or a document whose root is not a
// project, with the reader's current token and line.
void badToken(QXmlStreamReader &reader);

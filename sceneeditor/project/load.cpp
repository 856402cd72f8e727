/*
 * Opens a project file in two passes. A scan of the bare markup first refuses a document that is
 * too big, too deep or too crowded, then Project::load walks the XML and leaves out what goes
 * beyond the limits. The entry points check for a running deployment; loadUnder swaps the file
 * name around the load and puts it back on failure. Between beginLoad and endLoad one shared state
 * counts slices, complaints and cuts. Refusals come before the old timelines are touched; after
 * that the project is replaced, even when the reader later meets an error.
 */
#include "project.h"
#include "projectfile.h"

#include "controller/pluginloader.h"
#include "outputs/slicedoutput.h"

#include <QBuffer>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextCodec>
#include <QUrl>
#include <QXmlStreamReader>

#include <algorithm>
#include <cstring>
#include <limits>
#include <map>

namespace {

// The tally of one load, shared by the ProjectFile helpers. complaints counts every complaint of a
// kind, also those not printed, so that endLoad can say how many were held back.
struct LoadState
{
    bool active = false;
    qint64 slicesUsed = 0;
    std::map<ProjectFile::Complaint, int> complaints;
    // What the file held beyond the limits, as the user is told.
    QStringList cuts;
    int cutsLeftOut = 0;
    // Kinds in the order they first overflowed, for the closing lines.
    QList<ProjectFile::Complaint> overflowed;
};

// There is a single state for the whole program, so only one load can be under way at a time.
LoadState &loadState()
{
    static LoadState state;
    return state;
}

inline ushort unit(char c)
{
    // A plain char may be signed: without the step through uchar, byte 0xC3 would become 65475
    // instead of 195.
    return uchar(c);
}

inline ushort unit(QChar c)
{
    return c.unicode();
}

template<typename Char>
int find(const Char *data, int size, int from, char wanted)
{
    if constexpr (std::is_same_v<Char, char>) {
        // Callers pass positions at or past the end, and size - from would then turn negative and
        // become a huge count for memchr.
        if (from >= size)
            return -1;
        const void *at = std::memchr(data + from, wanted, size_t(size - from));
        return at ? int(static_cast<const char *>(at) - data) : -1;
    } else {
        for (int i = from; i < size; ++i) {
            if (unit(data[i]) == ushort(wanted))
                return i;
        }
        return -1;
    }
}

template<typename Char>
bool startsWith(const Char *data, int size, int at, const char *text)
{
    const int length = int(std::strlen(text));
    // Near the end of the data the text cannot fit, so nothing past size is read.
    if (at + length > size)
        return false;
    for (int i = 0; i < length; ++i) {
        if (unit(data[at + i]) != ushort(text[i]))
            return false;
    }
    return true;
}

// Past the end of the first `end` at or after from; size when there is none.
template<typename Char>
int skipPast(const Char *data, int size, int from, const char *end)
{
    // Goes on one character after a failed match, not past it, so an overlapping end is still
    // found: in "--->" the match for "-->" starts at index 1 and the result is 4.
    for (int i = find(data, size, from, end[0]); i >= 0; i = find(data, size, i + 1, end[0])) {
        if (startsWith(data, size, i, end))
            return i + int(std::strlen(end));
    }
    return size;
}

// A scan of the markup alone, linear in the document: depth, elements, attributes per element.
template<typename Char>
QString scanShape(const Char *data, int size)
{
    const ProjectFile::Limits &limits = ProjectFile::limits();
    int depth = 0;
    qint64 elements = 0;
    int at = 0;
    // Each turn begins at a '<' and leaves at behind the whole construct, so markup inside
    // comments, CDATA and processing instructions is not counted.
    while ((at = find(data, size, at, '<')) >= 0) {
        if (startsWith(data, size, at, "<!--")) {
            at = skipPast(data, size, at + 4, "-->");
        } else if (startsWith(data, size, at, "<![CDATA[")) {
            at = skipPast(data, size, at + 9, "]]>");
        } else if (startsWith(data, size, at, "<?")) {
            at = skipPast(data, size, at + 2, "?>");
        } else if (startsWith(data, size, at, "<!")) {
            at = skipPast(data, size, at + 2, ">");
        } else if (startsWith(data, size, at, "</")) {
            // Held at 0, so that stray end tags cannot build up a negative depth that would let
            // later elements nest deeper than the limit.
            depth = std::max(depth - 1, 0);
            at = skipPast(data, size, at + 2, ">");
        } else {
            // Counted where the tag opens, so self-closing elements count too.
            if (++elements > limits.elements)
                return QStringLiteral("it has more than %1 elements").arg(limits.elements);
            int attributes = 0;
            ushort quote = 0;
            ushort last = 0;
            int i = at + 1;
            for (; i < size; ++i) {
                const ushort c = unit(data[i]);
                // Inside quotes '>' and '=' belong to the value, and only the same kind of quote
                // ends it. The tag <a b="x>y=1" c='2'/> therefore counts 2 attributes and ends at
                // its last character.
                if (quote) {
                    if (c == quote)
                        quote = 0;
                    continue;
                }
                if (c == '>')
                    break;
                if (c == '"' || c == '\'')
                    quote = c;
                else if (c == '=')
                    ++attributes;
                // Remembers the last visible character outside a value, which shows whether the
                // tag closes itself. A value ending in a slash does not count, as quoted
                // characters never get here.
                if (c > ' ')
                    last = c;
            }
            if (attributes > limits.attributesPerElement)
                return QStringLiteral("an element has more than %1 attributes")
                        .arg(limits.attributesPerElement);
            // A self-closing element has no end tag to lower the depth again, so it must not raise
            // it. With a limit of 3, the fourth element open at once is refused.
            if (last != '/' && ++depth > limits.depth)
                return QStringLiteral("its elements are nested more than %1 deep")
                        .arg(limits.depth);
            // When the tag never ends, i equals size and the next find gets a position past the
            // end, which it answers with -1.
            at = i + 1;
        }
    }
    return QString();
}

// The codec a document that is not in UTF-8 needs, as Qt's reader would choose it; null for
// UTF-8 and for encodings the reader cannot read anyway.
QTextCodec *foreignCodec(const QByteArray &document)
{
    // Three signs are tried in order: a byte order mark, the place of zero bytes, and the encoding
    // named in the XML declaration. The number 106 is the registered one for UTF-8, for which the
    // answer is null, so such documents are scanned as bytes with no decoded copy.
    const QByteArray head = document.left(4);
    if (QTextCodec *byMark = QTextCodec::codecForUtfText(head, nullptr))
        return byMark->mibEnum() == 106 ? nullptr : byMark;
    if (head.size() == 4 && head.contains('\0')) {
        // Without a mark, by where the zero bytes of '<' fall.
        static const struct
        {
            const char bytes[5];
            const char *codec;
        } patterns[] = {{"<\0\0\0", "UTF-32LE"},
                        {"\0\0\0<", "UTF-32BE"},
                        {"<\0?\0", "UTF-16LE"},
                        {"\0<\0?", "UTF-16BE"}};
        for (const auto &pattern : patterns) {
            // The length is given because the patterns contain zero bytes, which would otherwise
            // end the string early.
            if (head == QByteArray(pattern.bytes, 4))
                return QTextCodec::codecForName(pattern.codec);
        }
        return nullptr;
    }
    static const QRegularExpression declaration(
            QStringLiteral("^\\s*<\\?xml[^>]*?encoding\\s*=\\s*[\"']([A-Za-z0-9._:-]+)[\"']"));
    // Latin-1 turns each byte into one character and cannot fail, which is enough for a
    // declaration written in ASCII. Only the first 512 bytes are searched, whatever the size of
    // the document.
    const QRegularExpressionMatch match = declaration.match(
            QString::fromLatin1(document.left(512)));
    if (!match.hasMatch())
        return nullptr;
    QTextCodec *declared = QTextCodec::codecForName(match.captured(1).toLatin1());
    return declared && declared->mibEnum() != 106 ? declared : nullptr;
}

} // namespace

void ProjectFile::beginLoad()
{
    // Starts from a fresh state, so counts never carry over from one load to the next.
    loadState() = LoadState();
    loadState().active = true;
}

void ProjectFile::endLoad()
{
    LoadState &state = loadState();
    // The remainder is printed before the state is wiped: with 10 complaints allowed and 14
    // raised, the line says 4 more.
    for (Complaint kind : qAsConst(state.overflowed)) {
        qDebug().noquote() << QStringLiteral("... and %1 more")
                                      .arg(state.complaints[kind] - limits().complaintsPerKind);
    }
    state = LoadState();
}

bool ProjectFile::mayComplain(Complaint kind)
{
    LoadState &state = loadState();
    // Outside a load nothing is counted and every complaint may be printed.
    if (!state.active)
        return true;
    const int count = ++state.complaints[kind];
    // Equality is met just once per kind, on the first complaint too many, so each kind is listed
    // once.
    if (count == limits().complaintsPerKind + 1)
        state.overflowed.append(kind);
    return count <= limits().complaintsPerKind;
}

qint64 ProjectFile::sliceBudget()
{
    const Limits &cuts = limits();
    // The smaller of a timeline's limit and what is left of the project's: with 1000 per timeline,
    // 5000 per project and 4400 used, 600 remain. Once the project is full the answer is 0, not a
    // negative number.
    return std::max<qint64>(std::min(cuts.slicesPerTimeline,
                                     cuts.slicesPerProject - loadState().slicesUsed),
                            0);
}

void ProjectFile::useSlices(qint64 slices)
{
    // sliceBudget shrinks only by what is passed here, so slices that go unreported would be
    // handed out again.
    loadState().slicesUsed += slices;
}

QString ProjectFile::shapeProblem(const QByteArray &document, QString *decoded, bool *useDecoded)
{
    *useDecoded = false;
    // Text in another encoding is decoded before the scan, which looks for plain markup
    // characters. The decoded text goes back to the caller, who can then feed it to the reader
    // without converting it a second time.
    if (QTextCodec *codec = foreignCodec(document)) {
        *decoded = codec->toUnicode(document);
        *useDecoded = true;
        return scanShape(decoded->constData(), decoded->size());
    }
    return scanShape(document.constData(), document.size());
}

QString ProjectFile::cutText(const QStringRef &text, int limit, bool *cut)
{
    *cut = text.size() > limit;
    if (!*cut)
        return ownedText(text);
    int length = std::max(limit, 0);
    // A cut between the two halves of a surrogate pair would leave half a character, so the first
    // half goes as well: with a limit of 5 and such a half at index 4, 4 units remain.
    if (length > 0 && text.at(length - 1).isHighSurrogate())
        --length;
    return ownedText(text.left(length));
}

QString ProjectFile::ownedText(const QStringRef &text)
{
    // Copies the characters, because the reference points into a buffer the XML reader reuses as
    // it moves on. Empty text becomes a null string.
    return text.isEmpty() ? QString() : QString(text.unicode(), text.size());
}

QByteArray ProjectFile::readAtMost(QIODevice &device, qint64 limit)
{
    constexpr qint64 chunk = 1 << 20;
    // One byte more than allowed, so the caller can tell a file of exactly the limit from one that
    // exceeds it.
    const qint64 wanted = limit + 1;
    QByteArray bytes;
    // The reported size only guides the reservation. Reading still goes on to the end of the data
    // or to wanted, whichever comes first, so a file that grows meanwhile stays bounded.
    if (!device.isSequential())
        bytes.reserve(int(std::min(std::max<qint64>(device.size() - device.pos(), 0) + 1, wanted)));
    while (bytes.size() < wanted) {
        const int at = bytes.size();
        const qint64 room = std::min(wanted - at, chunk);
        bytes.resize(at + int(room));
        const qint64 got = device.read(bytes.data() + at, room);
        // Trims the buffer to the bytes that arrived; a failed read returns -1 and adds none.
        bytes.resize(at + int(std::max<qint64>(got, 0)));
        if (got <= 0)
            break;
    }
    return bytes;
}

bool ProjectFile::readText(QXmlStreamReader &reader, QString *text)
{
    // Looks at one token only. An empty element gives its end tag here, so the result is false and
    // text keeps its old value.
    if (reader.readNext() != QXmlStreamReader::Characters)
        return false;
    *text = ownedText(reader.text());
    return true;
}

int ProjectFile::number(const QStringRef &text)
{
    // Base 10 is fixed, so "0x10" is not read as hexadecimal. Text that is no number, or one too
    // large for an int, gives 0.
    return text.toInt(nullptr, 10);
}

namespace {

// The value of one part of a list. Plain decimals, nearly every part of a file, are read here:
// the reader's text conversion costs more than the rest of a load.
int listNumber(const QChar *part, int length)
{
    // A lone "-" is not taken as a sign; it fails the digit test below and goes to number, which
    // gives 0.
    const bool negative = length > 1 && part[0] == QLatin1Char('-');
    const int digits = length - (negative ? 1 : 0);
    // Nine digits reach at most 999999999, which fits an int, so the loop cannot overflow. Longer
    // parts go to number.
    if (digits > 0 && digits <= 9) {
        int value = 0;
        const QChar *digit = part + (negative ? 1 : 0);
        for (int i = 0; i < digits; ++i) {
            const ushort c = digit[i].unicode();
            // One odd character hands the whole part over, sign included, and the value built so
            // far is dropped. fromRawData does not copy, which is fine as the text outlives the
            // call.
            if (c < '0' || c > '9')
                return ProjectFile::number(QString::fromRawData(part, length));
            value = value * 10 + (c - '0');
        }
        return negative ? -value : value;
    }
    return ProjectFile::number(QString::fromRawData(part, length));
}

// Calls take(value) for each non-empty part, at most limit times.
template<typename Take>
void readList(const QStringRef &text, int limit, bool *cut, Take &&take)
{
    if (cut)
        *cut = false;
    const QChar *data = text.constData();
    const int size = text.size();
    int taken = 0;
    int start = 0;
    while (start <= size) {
        int end = start;
        while (end < size && data[end] != QLatin1Char(','))
            ++end;
        if (end > start) {
            // Checked only when a further non-empty part turns up, so trailing commas do not count
            // as a cut. With a limit of 1, "3,,5" takes 3, skips the gap and reports a cut at 5,
            // while "3,," reports none.
            if (taken >= limit) {
                if (cut)
                    *cut = true;
                break;
            }
            take(listNumber(data + start, end - start));
            ++taken;
        }
        start = end + 1;
    }
}

} // namespace

QVector<int> ProjectFile::numberList(const QStringRef &text, int limit, bool *cut)
{
    QVector<int> values;
    readList(text, limit, cut, [&values](int value) { values.append(value); });
    return values;
}

void ProjectFile::appendSlices(const QStringRef &text, int limit, SliceRow *row, bool *cut)
{
    // Sized once: a row grown by doubling would hold up to twice what it needs.
    const qint64 parts = qint64(text.count(QLatin1Char(','))) + 1;
    // Commas plus one is an upper bound, as empty parts add nothing. The sum is made in 64 bits
    // and capped before it becomes an int.
    row->reserve(int(std::min<qint64>(qint64(row->size()) + std::min<qint64>(parts, limit),
                                      std::numeric_limits<int>::max())));
    readList(text, limit, cut, [row](int value) { row->append(value, value != 0); });
}

QStringList ProjectFile::cuts()
{
    QStringList cuts = loadState().cuts;
    if (loadState().cutsLeftOut > 0)
        cuts << QStringLiteral("%1 more parts").arg(loadState().cutsLeftOut);
    return cuts;
}

void ProjectFile::reportCut(const QString &what)
{
    LoadState &state = loadState();
    // The list for the user and the log are limited separately. Past the cap a cut is only counted
    // here, and cuts adds one closing line with that number.
    if (state.cuts.size() < limits().complaintsPerKind)
        state.cuts << what;
    else
        ++state.cutsLeftOut;
    if (!mayComplain(Complaint::Cut))
        return;
    qDebug().noquote() << QStringLiteral("Project file cut to what the program can hold: ") + what;
}

int ProjectFile::fittingLength(int requested, int slicedOutputs, const QString &timeline)
{
    const Limits &cuts = limits();
    constexpr int sliceLength = SlicedOutput::sliceLength;
    qint64 length = std::max(requested, 0);
    // Multiplied in 64 bits, as the slice limit times the slice length might not fit an int.
    const qint64 longest = qint64(cuts.slicesPerRow) * sliceLength;
    if (length > longest) {
        reportCut(QStringLiteral("timeline \"%1\" of %2 ms cut to %3 ms")
                          .arg(timeline)
                          .arg(length)
                          .arg(longest));
        length = longest;
    }
    // Every sliced output of the timeline takes the new length at once.
    const qint64 budget = sliceBudget();
    // Applied to the length already capped above. With a budget of 1000 slices, 3 outputs and
    // 20000 ms at 50 ms a slice, 1200 slices are needed, so the length becomes 333 slices, or
    // 16650 ms.
    if (slicedOutputs > 0 && length / sliceLength * slicedOutputs > budget) {
        const qint64 fitting = budget / slicedOutputs * sliceLength;
        reportCut(QStringLiteral("timeline \"%1\" of %2 ms cut to %3 ms for its outputs")
                          .arg(timeline)
                          .arg(length)
                          .arg(fitting));
        length = fitting;
    }
    return int(length);
}

bool ProjectFile::roomForRow(int slicedOutputs, int rightRange)
{
    const qint64 rowSlices = rightRange / SlicedOutput::sliceLength;
    // Counts the timeline's existing rows along with the new one, so it is right only while those
    // rows have not yet been passed to useSlices; otherwise they would count twice.
    return (slicedOutputs + 1) * rowSlices <= sliceBudget();
}

void badToken(QXmlStreamReader &reader)
{
    // The check of the root element in Project::load gets here before beginLoad, when mayComplain
    // lets everything through.
    if (!ProjectFile::mayComplain(ProjectFile::Complaint::BadToken))
        return;
    qDebug().noquote() << QStringLiteral("Badly formed project file!\nIncorrect token: ")
                                  + reader.tokenString() + QStringLiteral(" on line: ")
                                  + QString::number(reader.lineNumber());
}

bool Project::loadRefusedWhileDeploying()
{
    // Opening selects the file's controller, and the running deployment is writing to the
    // selected one.
    if (m_state != DEPLOYING)
        return false;
    qDebug("Project::load refused while deploying");
    emit loadFailed(tr("A project cannot be opened while a deployment is running."));
    return true;
}

void Project::loadProject()
{
    if (!loadRefusedWhileDeploying())
        load();
}

void Project::openFile(const QString &url)
{
    // Expects a file URL: toLocalFile gives an empty path for any other kind.
    if (!loadRefusedWhileDeploying())
        loadUnder(QUrl(url, QUrl::TolerantMode).toLocalFile());
}

bool Project::loadUnder(const QString &path, QIODevice *device)
{
    // The new name must be in place before loading, because load opens m_filename and the messages
    // quote it. The old one is kept so that a refusal can restore it.
    const QString previous = m_filename;
    setLocalFilename(path);
    // A refused file leaves the project as it was; a damaged one replaces it.
    const bool loaded = device ? load(*device) : load();
    if (!loaded)
        setLocalFilename(previous);
    return loaded;
}

bool Project::load()
{
    // Opening a FIFO would wait for a writer for ever; a device never ends.
    const QFileInfo info(m_filename);
    // A missing file passes this test on purpose of the next step: open then fails and its error
    // text tells the user why.
    if (info.exists() && !info.isFile()) {
        qDebug("Open file error");
        emit loadFailed(tr("%1 is not a file.").arg(m_filename));
        return false;
    }
    QFile file(m_filename);
    if (!file.open(QIODevice::ReadOnly)) {
        qDebug("Open file error");
        emit loadFailed(tr("Could not open %1: %2").arg(m_filename, file.errorString()));
        return false;
    }
    if (!load(file))
        return false;
    // Reached only when the named file itself was loaded; a device handed to loadUnder goes
    // straight to the other load and leaves m_recovery alone.
    m_recovery->forget();
    return true;
}

bool Project::load(QIODevice &device)
{
    const ProjectFile::Limits &limits = ProjectFile::limits();
    const auto refuse = [&](const QString &why) {
        qDebug().noquote() << QStringLiteral("Project file refused: ") + why;
        emit loadFailed(tr("%1 was not opened: %2.").arg(m_filename, why));
        return false;
    };
    // A known size refuses the file without reading it. The test after readAtMost covers
    // sequential devices and files that grew in the meantime.
    if (!device.isSequential() && device.size() > limits.fileBytes)
        return refuse(tr("it is larger than %1 MB").arg(limits.fileBytes / (1024 * 1024)));
    QByteArray bytes = ProjectFile::readAtMost(device, limits.fileBytes);
    if (bytes.size() > limits.fileBytes)
        return refuse(tr("it is larger than %1 MB").arg(limits.fileBytes / (1024 * 1024)));
    QString decoded;
    bool useDecoded = false;
    const QString problem = ProjectFile::shapeProblem(bytes, &decoded, &useDecoded);
    if (!problem.isEmpty())
        return refuse(problem);

    // Text already decoded keeps the reader from decoding it again by the declaration. Bytes
    // are read through a buffer, which the reader decodes a block at a time rather than whole.
    QXmlStreamReader reader;
    QBuffer buffer(&bytes);
    if (useDecoded) {
        // The raw bytes are dropped before the reader takes its text, and the decoded string right
        // after, so a large document is not kept in several forms at once.
        bytes.clear();
        reader.addData(decoded);
        decoded.clear();
    } else {
        buffer.open(QIODevice::ReadOnly);
        reader.setDevice(&buffer);
    }
    // The first token is the start of the document and the second has to be the root, so a comment
    // or DTD ahead of Project is refused as well.
    reader.readNext();
    if (reader.readNext() != QXmlStreamReader::StartElement
        || reader.name() != QLatin1String("Project")) {
        badToken(reader);
        emit loadFailed(tr("%1 is not a project file.").arg(m_filename));
        return false;
    }
    // From here on there is no early return, so endLoad is sure to follow.
    ProjectFile::beginLoad();
    // What the file holds is read through the raw paths, no edit; the history of the project
    // it replaces goes at the end.

    // Whoever shows or plays the old timelines learns of the new list first; they are deleted
    // from the event loop after that.
    const QList<Timeline *> replaced = m_timelines;
    m_timelines.clear();

    bool timelinesCut = false;
    QString pluginName;
    QString controllerName;
    // The loop also ends when the reader meets an error; what was read up to then is kept, and
    // hasError is examined below.
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QStringRef name = reader.name();
        if (name == QLatin1String("Plugin") || name == QLatin1String("Controller")) {
            // Settled before readText moves the reader on, because name refers to the reader's own
            // data and would no longer hold this element's name.
            const bool isPlugin = name == QLatin1String("Plugin");
            QString text;
            if (!ProjectFile::readText(reader, &text)) {
                badToken(reader);
                continue;
            }
            (isPlugin ? pluginName : controllerName) = text;
            // The two elements may come in either order, and the controller is selected once both
            // names are known.
            if (!(isPlugin ? controllerName : pluginName).isEmpty())
                PluginLoader::instance()->selectController(pluginName, controllerName);
        } else if (name == QLatin1String("Timelines")) {
            // Only a wrapper: going on without skipping it brings its Timeline children to this
            // same loop.
            continue;
        } else if (name == QLatin1String("Timeline")) {
            if (m_timelines.size() >= limits.timelines) {
                if (!timelinesCut)
                    ProjectFile::reportCut(
                            QStringLiteral("more than %1 timelines").arg(limits.timelines));
                timelinesCut = true;
                // Its children must not be taken for the project's own.
                reader.skipCurrentElement();
                continue;
            }
            auto *timeline = new Timeline(this);
            timeline->readXml(reader);
            m_timelines.append(timeline);
        } else if (name == QLatin1String("Comments")) {
            CommentHolder::readXml(reader);
        } else if (ProjectFile::mayComplain(ProjectFile::Complaint::UnknownElement)) {
            // The element is not skipped, so the loop goes on into its children and still handles
            // those whose names it knows.
            qDebug().noquote() << QStringLiteral("Project::load unknown token: ") + name;
        }
    }

    // Only now is it known which timelines there are; the controller must never be sent a
    // destination that names none.
    for (Timeline *timeline : qAsConst(m_timelines)) {
        const int dropped = timeline->transition()->dropDestinationsFrom(m_timelines.size());
        if (dropped > 0 && ProjectFile::mayComplain(ProjectFile::Complaint::Destination))
            qDebug().noquote() << QStringLiteral("Project file: %1 destinations of timeline \"%2\" "
                                                 "name no timeline and were dropped")
                                          .arg(dropped)
                                          .arg(timeline->name());
    }
    // Taken before endLoad, which wipes the list.
    const QStringList cuts = ProjectFile::cuts();
    ProjectFile::endLoad();

    // Before the views of the old timelines go: a gesture they give up ends with the history.
    m_history.clear();
    emit timelinesChanged(timelines());
    for (Timeline *timeline : replaced)
        timeline->deleteLater();
    // The project is the file: nothing to save yet, unless part of the file could not be read.
    if (!reader.hasError())
        setSaveDirty(false);
    // Set on every completed load, so an uncut file also clears the path left by an earlier one.
    setCutPath(cuts.isEmpty() ? QString() : m_filename);
    if (!cuts.isEmpty()) {
        emit loadCut(tr("%1 holds more than a project can. It was opened without:\n- %2\n\n"
                        "Saving over the file loses these parts for good; Save As keeps it as "
                        "it is.")
                             .arg(m_filename, cuts.join(QStringLiteral("\n- "))),
                     cuts);
    }
    // A damaged file still counts as loaded: the user is told, but the result is true, so
    // loadUnder keeps the new file name.
    if (reader.hasError()) {
        emit loadFailed(tr("%1 is damaged (line %2: %3). The project holds what could be read "
                           "before that.")
                                .arg(m_filename)
                                .arg(reader.lineNumber())
                                .arg(reader.errorString()));
    }
    return true;
}

/*
 * Turns the project into an XML document in memory and puts it on disk. Project::save builds the
 * bytes with toXml, parses them again with wellFormed, checks their size and the file name, and
 * only then hands them to AtomicFile, so a refusal at any of these checks leaves the existing file
 * untouched. The ProjectFile helpers prepare text and number lists so that they fit into XML.
 */
#include "atomicfile.h"
#include "project.h"
#include "projectfile.h"

#include "controller/controller.h"
#include "controller/pluginloader.h"

#include <QBuffer>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <cerrno>
#include <charconv>

bool ProjectFile::wellFormed(const QByteArray &document)
{
    // Through a buffer: handed over whole, the reader would decode the document at once.
    QBuffer buffer;
    buffer.setData(document);
    buffer.open(QIODevice::ReadOnly);
    QXmlStreamReader reader(&buffer);
    // atEnd() also turns true at the first error, so a broken document ends the loop too, and
    // hasError() tells the two endings apart.
    while (!reader.atEnd())
        reader.readNext();
    return !reader.hasError();
}

QString ProjectFile::xmlSafe(const QString &text)
{
    // Positions count UTF-16 units: a character beyond 16 bits takes a high surrogate followed
    // directly by a low one. In D83D DE00 both halves pass; a D83D at the end of the text, or a
    // DE00 at its start, is unpaired.
    const auto unpaired = [&](int i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate())
            return i + 1 >= text.size() || !text.at(i + 1).isLowSurrogate();
        if (c.isLowSurrogate())
            return i == 0 || !text.at(i - 1).isHighSurrogate();
        return false;
    };
    // Looks for the first bad unit before copying, so text without one is returned as it is,
    // sharing its data.
    int i = 0;
    while (i < text.size() && !unpaired(i))
        ++i;
    if (i == text.size())
        return text;
    QString safe = text;
    // Judges text, not safe, so a replacement already made cannot change the verdict on its
    // neighbour. One unit replaces one unit, which keeps the positions equal in both.
    for (; i < text.size(); ++i) {
        if (unpaired(i))
            safe[i] = QChar::ReplacementCharacter;
    }
    return safe;
}

void ProjectFile::writeTextElement(QXmlStreamWriter &writer,
                                   const QString &name,
                                   const QString &text)
{
    const QString safe = xmlSafe(text);
    if (!safe.contains(QLatin1Char('\r'))) {
        writer.writeTextElement(name, safe);
        return;
    }
    // A raw carriage return would come back as a line feed.
    writer.writeStartElement(name);
    // One reference goes between each two pieces: "a\rb" becomes a&#13;b, and "a\r" splits into
    // "a" and an empty piece, which gives a&#13;.
    const QStringList lines = safe.split(QLatin1Char('\r'));
    for (int i = 0; i < lines.size(); ++i) {
        if (i > 0)
            writer.writeEntityReference(QStringLiteral("#13"));
        if (!lines.at(i).isEmpty())
            writer.writeCharacters(lines.at(i));
    }
    writer.writeEndElement();
}

namespace {

template<typename Value>
QString decimalList(const QVector<Value> &values)
{
    QString text;
    text.reserve(values.size() * 3);
    // The longest int, -2147483648, takes 11 characters. The conversion may use 15, and the last
    // place is kept for the comma, so it cannot run out of room.
    char digits[16];
    for (Value value : values) {
        char *end = std::to_chars(digits, digits + sizeof(digits) - 1, int(value)).ptr;
        *end++ = ',';
        text += QLatin1String(digits, int(end - digits));
    }
    // The last number has its comma too: 1 and 2 give "1,2,", and an empty list gives an empty
    // text.
    return text;
}

} // namespace

QString ProjectFile::integerList(const QVector<int> &values)
{
    return decimalList(values);
}

QString ProjectFile::integerList(const QVector<qint16> &values)
{
    return decimalList(values);
}

QByteArray Project::toXml()
{
    QByteArray document;
    QXmlStreamWriter writer(&document);
    writer.setAutoFormatting(true);
    writer.setAutoFormattingIndent(4);
    writer.writeStartDocument();
    writer.writeStartElement(QStringLiteral("Project"));
    // Without a selected controller both elements are still written, with empty text.
    const Controller *controller = PluginLoader::instance()->selected();
    ProjectFile::writeTextElement(writer,
                                  QStringLiteral("Plugin"),
                                  controller ? controller->pluginName() : QString());
    ProjectFile::writeTextElement(writer,
                                  QStringLiteral("Controller"),
                                  controller ? controller->name() : QString());
    CommentHolder::writeXml(writer);
    writer.writeStartElement(QStringLiteral("Timelines"));
    for (Timeline *timeline : qAsConst(m_timelines))
        timeline->writeXml(writer);
    // Also closes the Timelines and Project elements, which are still open here.
    writer.writeEndDocument();
    return document;
}

// On every false return error holds a message for the user, so it must not be null; on success it
// is left alone.
bool Project::save(QString *error)
{
    const QByteArray document = toXml();
    // Never replace a readable file with one that this program could not read back.
    if (!ProjectFile::wellFormed(document)) {
        qDebug("Failed to save file");
        *error = tr("The project could not be written as a valid project file.");
        return false;
    }
    // Measured on the encoded document, so it counts bytes and not characters.
    if (document.size() > ProjectFile::limits().fileBytes) {
        qDebug("Failed to save file");
        *error = tr("The project takes more than the %1 MB a project file may hold. Shorten "
                    "long names or comments, or remove outputs.")
                         .arg(ProjectFile::limits().fileBytes / (1024 * 1024));
        return false;
    }

    if (m_filename.isEmpty()) {
        qDebug("Failed to save file");
        *error = tr("The project has no file name.");
        return false;
    }
    // The old file is replaced only once the new one is completely on disk.
    int cause = 0;
    QString reason;
    if (!AtomicFile::write(m_filename, document, &cause, &reason)) {
        qDebug("Failed to save file");
        *error = tr("Could not write %1: %2").arg(m_filename, reason);
        return false;
    }
    return true;
}

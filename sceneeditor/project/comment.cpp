/*
 * Holds a comment's text and position and sends every change through applyProperty, the one place
 * that stores a value and signals it. The setters first record an undo step; readXml applies
 * values directly and records none here. Each applied value ends in commentChanged, which the
 * constructor ties to marking the project edited.
 */
#include "comment.h"

#include "limitcheck.h"
#include "project.h"
#include "projectfile.h"
#include "undo/undorecorder.h"
#include "undo/undoscope.h"

#include <QVariant>

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

Comment::Comment(QObject *parent)
    : QObject(parent)
{
    connect(this, &Comment::commentChanged, this, &Comment::onCommentChanged);
}

void Comment::setText(const QString &text)
{
    const QString refusal = LimitCheck::commentText(text.size());
    if (!refusal.isEmpty()) {
        // Text over the limit is reported and then applied in its cut form, not dropped. The cut
        // flag goes unread because the refusal has already told of it.
        Project::instance()->refuseEdit(refusal);
        bool cut = false;
        applyText(ProjectFile::cutText(QStringRef(&text),
                                       ProjectLimits::current().commentLength,
                                       &cut));
        return;
    }
    applyText(text);
}

void Comment::applyText(const QString &text)
{
    const UndoScope step(tr("Edit Comment"));
    // Recorded before the value is applied, while m_text still holds the old text that an undo
    // needs.
    step.recorder()->recordProperty(this, PropertyId::CommentText, m_text, text);
    applyProperty(PropertyId::CommentText, text);
}

void Comment::setX(int x)
{
    const UndoScope step(tr("Move Comment"));
    step.recorder()->recordProperty(this, PropertyId::CommentX, m_x, x);
    applyProperty(PropertyId::CommentX, x);
}

void Comment::setY(int y)
{
    const UndoScope step(tr("Move Comment"));
    step.recorder()->recordProperty(this, PropertyId::CommentY, m_y, y);
    applyProperty(PropertyId::CommentY, y);
}

// Stores and signals even when the value is the same. An id that is not a comment's returns early,
// without commentChanged.
void Comment::applyProperty(PropertyId id, const QVariant &value)
{
    switch (id) {
    case PropertyId::CommentText:
        m_text = value.toString();
        emit textChanged(m_text);
        break;
    case PropertyId::CommentX:
        m_x = value.toInt();
        emit xChanged(m_x);
        break;
    case PropertyId::CommentY:
        m_y = value.toInt();
        emit yChanged(m_y);
        break;
    default:
        return;
    }
    emit commentChanged();
}

// The order of the elements is free, since readXml tells them apart by name.
void Comment::writeXml(QXmlStreamWriter &writer)
{
    writer.writeStartElement(QStringLiteral("Comment"));
    ProjectFile::writeTextElement(writer, QStringLiteral("Text"), m_text);
    writer.writeTextElement(QStringLiteral("X"), QString::number(m_x));
    writer.writeTextElement(QStringLiteral("Y"), QString::number(m_y));
    writer.writeEndElement();
}

// Runs to the closing Comment element, or to the end or an error of the input, keeping what was
// read so far. Of an unknown element only the start is skipped, so an X nested in it would still
// be read.
void Comment::readXml(QXmlStreamReader &reader)
{
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isEndElement() && reader.name() == QLatin1String("Comment"))
            break;
        if (!reader.isStartElement())
            continue;
        const QString name = reader.name().toString();
        if (name != QLatin1String("Text") && name != QLatin1String("X")
            && name != QLatin1String("Y"))
            continue;
        // An empty element gives its end here instead of characters: it goes to badToken, and the
        // property keeps its value.
        if (reader.readNext() != QXmlStreamReader::Characters) {
            badToken(reader);
            continue;
        }
        if (name == QLatin1String("Text")) {
            const int limit = ProjectFile::limits().commentLength;
            bool cut = false;
            applyProperty(PropertyId::CommentText,
                          ProjectFile::cutText(reader.text(), limit, &cut));
            if (cut)
                ProjectFile::reportCut(
                        QStringLiteral("a comment of more than %1 characters").arg(limit));
            continue;
        }
        // Text has been dealt with above and other names were passed over, so what is not X is Y.
        applyProperty(name == QLatin1String("X") ? PropertyId::CommentX : PropertyId::CommentY,
                      ProjectFile::number(reader.text()));
    }
}

void Comment::onCommentChanged()
{
    // Comments are never deployed: only the saved file is out of date.
    Project::instance()->markEdited(false);
}

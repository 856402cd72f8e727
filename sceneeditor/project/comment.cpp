#include "comment.h"

#include "limitcheck.h"
#include "project.h"
#include "projectfile.h"
#include "undo/undohistory.h"
#include "undo/undoscope.h"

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
    const UndoScope step(QStringLiteral("Edit Comment"));
    const QString before = m_text;
    m_text = text;
    emit textChanged(text);
    emit commentChanged();
    Project::instance()->history()->recordProperty(this, "text", before, text);
}

void Comment::setX(int x)
{
    const UndoScope step(QStringLiteral("Move Comment"));
    const int before = m_x;
    m_x = x;
    emit xChanged(x);
    emit commentChanged();
    Project::instance()->history()->recordProperty(this, "x", before, x);
}

void Comment::setY(int y)
{
    const UndoScope step(QStringLiteral("Move Comment"));
    const int before = m_y;
    m_y = y;
    emit yChanged(y);
    emit commentChanged();
    Project::instance()->history()->recordProperty(this, "y", before, y);
}

void Comment::writeXml(QXmlStreamWriter &writer)
{
    writer.writeStartElement(QStringLiteral("Comment"));
    ProjectFile::writeTextElement(writer, QStringLiteral("Text"), m_text);
    writer.writeTextElement(QStringLiteral("X"), QString::number(m_x));
    writer.writeTextElement(QStringLiteral("Y"), QString::number(m_y));
    writer.writeEndElement();
}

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
        if (reader.readNext() != QXmlStreamReader::Characters) {
            badToken(reader);
            continue;
        }
        if (name == QLatin1String("Text")) {
            const int limit = ProjectFile::limits().commentLength;
            bool cut = false;
            applyText(ProjectFile::cutText(reader.text(), limit, &cut));
            if (cut)
                ProjectFile::reportCut(
                        QStringLiteral("a comment of more than %1 characters").arg(limit));
            continue;
        }
        if (name == QLatin1String("X"))
            setX(ProjectFile::number(reader.text()));
        else
            setY(ProjectFile::number(reader.text()));
    }
}

void Comment::onCommentChanged()
{
    // Comments are never deployed: only the saved file is out of date.
    Project::instance()->setSaveDirty(true);
}

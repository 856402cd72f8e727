#include "project.h"

#include <QSaveFile>
#include <QXmlStreamWriter>

bool Project::save(QString *error)
{
    QByteArray document;
    QXmlStreamWriter writer(&document);
    writer.setAutoFormatting(true);
    writer.setAutoFormattingIndent(4);
    writer.writeStartDocument();
    writer.writeStartElement(QStringLiteral("Project"));
    writer.writeTextElement(QStringLiteral("Plugin"), QString());
    writer.writeTextElement(QStringLiteral("Controller"), QString());
    writer.writeEmptyElement(QStringLiteral("Comments"));
    writer.writeEmptyElement(QStringLiteral("Timelines"));
    writer.writeEndDocument();

    // The old file is replaced only once the new one is completely on disk.
    QSaveFile file(m_filename);
    if (m_filename.isEmpty() || !file.open(QIODevice::WriteOnly)) {
        qWarning("Failed to save file");
        *error = m_filename.isEmpty()
                         ? tr("The project has no file name.")
                         : tr("Could not write %1: %2").arg(m_filename, file.errorString());
        return false;
    }
    if (file.write(document) != document.size() || !file.commit()) {
        qWarning("Failed to save file");
        *error = tr("Could not write %1: %2").arg(m_filename, file.errorString());
        return false;
    }
    return true;
}

#include "project.h"
#include "projectfile.h"

#include "controller/pluginloader.h"
#include "outputs/slicedoutput.h"

#include <QDebug>
#include <QFile>
#include <QXmlStreamReader>

#include <algorithm>

ProjectFile::Limits &ProjectFile::limits()
{
    static Limits limits;
    return limits;
}

bool ProjectFile::readText(QXmlStreamReader &reader, QString *text)
{
    if (reader.readNext() != QXmlStreamReader::Characters)
        return false;
    *text = reader.text().toString();
    return true;
}

int ProjectFile::number(const QStringRef &text)
{
    return text.toInt(nullptr, 10);
}

QVector<int> ProjectFile::numberList(const QStringRef &text, int limit, bool *cut)
{
    QVector<int> values;
    if (cut)
        *cut = false;
    int start = 0;
    while (start <= text.size()) {
        int end = text.indexOf(QLatin1Char(','), start);
        if (end < 0)
            end = text.size();
        if (end > start) {
            if (values.size() >= limit) {
                if (cut)
                    *cut = true;
                break;
            }
            values.append(number(text.mid(start, end - start)));
        }
        start = end + 1;
    }
    return values;
}

void ProjectFile::reportCut(const QString &what)
{
    qDebug().noquote() << QStringLiteral("Project file cut to what the program can hold: ") + what;
}

int ProjectFile::fittingLength(int requested, int slicedOutputs, const QString &timeline)
{
    const Limits &cuts = limits();
    constexpr int sliceLength = SlicedOutput::sliceLength;
    qint64 length = std::max(requested, 0);
    const qint64 longest = qint64(cuts.slicesPerRow) * sliceLength;
    if (length > longest) {
        reportCut(QStringLiteral("timeline \"%1\" of %2 ms cut to %3 ms")
                          .arg(timeline)
                          .arg(length)
                          .arg(longest));
        length = longest;
    }
    // Every sliced output of the timeline takes the new length at once.
    if (slicedOutputs > 0 && length / sliceLength * slicedOutputs > cuts.slicesPerTimeline) {
        const qint64 fitting = cuts.slicesPerTimeline / slicedOutputs * sliceLength;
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
    return (slicedOutputs + 1) * rowSlices <= limits().slicesPerTimeline;
}

void badToken(QXmlStreamReader &reader)
{
    qDebug().noquote() << QStringLiteral("Badly formed project file!\nIncorrect token: ")
                                  + reader.tokenString() + QStringLiteral(" on line: ")
                                  + QString::number(reader.lineNumber());
}

void Project::loadProject()
{
    // Opening selects the file's controller, and the running deployment is writing to the
    // selected one.
    if (m_state == DEPLOYING) {
        qDebug("Project::load refused while deploying");
        emit loadFailed(tr("A project cannot be opened while a deployment is running."));
        return;
    }
    load();
}

bool Project::load()
{
    QFile file(m_filename);
    if (!file.open(QIODevice::ReadOnly)) {
        qDebug("Open file error");
        emit loadFailed(tr("Could not open %1: %2").arg(m_filename, file.errorString()));
        return false;
    }
    return load(file);
}

bool Project::load(QIODevice &device)
{
    QXmlStreamReader reader(&device);
    reader.readNext();
    if (reader.readNext() != QXmlStreamReader::StartElement
        || reader.name() != QLatin1String("Project")) {
        badToken(reader);
        emit loadFailed(tr("%1 is not a project file.").arg(m_filename));
        return false;
    }

    // Whoever shows or plays the old timelines learns of the new list first; they are deleted
    // from the event loop after that.
    const QList<Timeline *> replaced = m_timelines;
    m_timelines.clear();

    const ProjectFile::Limits &limits = ProjectFile::limits();
    bool timelinesCut = false;
    QString pluginName;
    QString controllerName;
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QStringRef name = reader.name();
        if (name == QLatin1String("Plugin") || name == QLatin1String("Controller")) {
            const bool isPlugin = name == QLatin1String("Plugin");
            QString text;
            if (!ProjectFile::readText(reader, &text)) {
                badToken(reader);
                continue;
            }
            (isPlugin ? pluginName : controllerName) = text;
            if (!(isPlugin ? controllerName : pluginName).isEmpty())
                PluginLoader::instance()->selectController(pluginName, controllerName);
        } else if (name == QLatin1String("Timelines")) {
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
        } else {
            qDebug().noquote() << QStringLiteral("Project::load unknown token: ") + name;
        }
    }

    emit timelinesChanged(timelines());
    for (Timeline *timeline : replaced)
        timeline->deleteLater();
    if (reader.hasError()) {
        emit loadFailed(tr("%1 is damaged (line %2: %3). The project holds what could be read "
                           "before that.")
                                .arg(m_filename)
                                .arg(reader.lineNumber())
                                .arg(reader.errorString()));
    }
    return true;
}

/*
 * Loads a document into the shared Project, captures what gets logged meanwhile, and writes the
 * resulting state out as text that a test can compare. A test typically holds a log collector,
 * calls loadDocument, then checks both the collected lines and dumpProject. The dump reads the
 * same Project::instance() that the load filled, so it shows whatever that object holds at the
 * moment of the call. Rows follow the order of the project's own lists, so a change of order
 * changes the text as well.
 */
#pragma once

#include "outputs/audiooutput.h"
#include "outputs/servooutput.h"
#include "project/comment.h"
#include "project/project.h"
#include "project/timeline.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QEvent>
#include <QList>
#include <QString>
#include <QStringList>

// Collects the log lines raised while it exists, with the source file of each.
class ProjectFileLog
{
public:
    struct Line
    {
        QString text;
        QString file;
    };

    ProjectFileLog()
    {
        s_current = this;
        // Qt takes a plain function as handler, so the static pointer is what leads it to this
        // object; it is set first so that a message arriving right after installation has
        // somewhere to go.
        m_previous = qInstallMessageHandler(&ProjectFileLog::handle);
    }
    ~ProjectFileLog()
    {
        // The earlier handler returns before the pointer is cleared and the lines are destroyed.
        qInstallMessageHandler(m_previous);
        s_current = nullptr;
    }

    QStringList texts() const
    {
        QStringList texts;
        for (const Line &line : m_lines)
            texts << line.text;
        return texts;
    }
    // The lines raised in a source file whose path ends with source ("project/load.cpp").
    QStringList textsFrom(const QString &source) const
    {
        QStringList texts;
        for (const Line &line : m_lines) {
            // Matches on the tail because the compiler may record a longer path:
            // "../project/load.cpp" matches "project/load.cpp". The comparison is case-sensitive.
            if (line.file.endsWith(source))
                texts << line.text;
        }
        return texts;
    }
    void clear() { m_lines.clear(); }

private:
    static void handle(QtMsgType, const QMessageLogContext &context, const QString &text)
    {
        // Messages are stored and not passed on to the previous handler. The file is null when the
        // build records no log context (Qt's default in release builds unless QT_MESSAGELOGCONTEXT
        // is defined); the stored path is then empty and textsFrom finds nothing for a named
        // source.
        if (s_current)
            s_current->m_lines.append({text, QString::fromUtf8(context.file)});
    }

    inline static ProjectFileLog *s_current = nullptr;
    QtMessageHandler m_previous = nullptr;
    QList<Line> m_lines;
};

// The project as text, one line per timeline, comment and output, for comparing what a file
// gave with what was expected. Rows of more than 12 slices show their length and sum.
inline QString dumpComments(const CommentHolder &holder, const QString &indent)
{
    QString text;
    for (const Comment *comment : holder.commentList())
        text += QStringLiteral("%1comment \"%2\" %3 %4\n")
                        .arg(indent, comment->text())
                        .arg(comment->x())
                        .arg(comment->y());
    return text;
}

inline QString dumpOutput(const Output *output)
{
    // Indexed directly by type(), so the order must match the values of the output type, which
    // must lie between 0 and 4.
    static const char *const kinds[] = {"Audio", "Digital", "Relay", "Servo", "Wireless"};
    QString text = QStringLiteral("  %1 %2 \"%3\"")
                           .arg(QLatin1String(kinds[output->type()]))
                           .arg(output->index())
                           .arg(output->name());
    if (const auto *sliced = qobject_cast<const SlicedOutput *>(output)) {
        QStringList values;
        // Wider than the qint16 slices, so that a long row can't overflow the total.
        qint64 sum = 0;
        for (qint16 value : sliced->row().values()) {
            values << QString::number(value);
            sum += value;
        }
        // Three slices 0, 5, 5 give " [0,5,5]"; thirteen slices of 100 give " [13 slices, sum
        // 1300]".
        text += values.size() <= 12
                        ? QStringLiteral(" [%1]").arg(values.join(QLatin1Char(',')))
                        : QStringLiteral(" [%1 slices, sum %2]").arg(values.size()).arg(sum);
    }
    // The casts are separate tests, not alternatives, so an output that fits several gets each
    // part appended in turn.
    if (const auto *audio = qobject_cast<const AudioOutput *>(output))
        text += QStringLiteral(" \"%1\" %2 %3 %4")
                        .arg(audio->file())
                        .arg(audio->volume())
                        .arg(audio->startTime())
                        .arg(audio->endTime());
    if (const auto *servo = qobject_cast<const ServoOutput *>(output))
        text += QStringLiteral(" %1 %2 %3 %4 %5")
                        .arg(servo->min())
                        .arg(servo->max())
                        .arg(servo->inverted() ? "True" : "False")
                        .arg(servo->range())
                        .arg(servo->neutral());
    if (const auto *servo = qobject_cast<const ServoOutput *>(output)) {
        // Limits and keys appear only when set, so a servo without them keeps the short form. One
        // limit above zero prints both: speed 0 and acceleration 5 give " limits 0 5".
        if (servo->speedLimit() > 0 || servo->accelLimit() > 0)
            text += QStringLiteral(" limits %1 %2")
                            .arg(servo->speedLimit())
                            .arg(servo->accelLimit());
        if (!servo->keyFrames().isEmpty())
            text += QStringLiteral(" keys %1").arg(servo->keysText());
    }
    return text + QLatin1Char('\n');
}

inline QString dumpProject()
{
    Project *project = Project::instance();
    QString text = dumpComments(*project, QStringLiteral("scene "));
    for (const Timeline *timeline : project->timelineList()) {
        const Transition *transition = timeline->transition();
        QStringList destinations;
        for (int destination : transition->destinationIndices())
            destinations << QString::number(destination);
        // Any transition type other than RUNTOEND prints as OnTrigger, and a transition without
        // destinations ends in "[]".
        text += QStringLiteral("timeline \"%1\" %2 %3 %4 %5 [%6]\n")
                        .arg(timeline->name())
                        .arg(timeline->rightRange())
                        .arg(transition->type() == Transition::RUNTOEND ? "RunToEnd" : "OnTrigger")
                        .arg(transition->triggerIndex())
                        .arg(transition->triggerDelay())
                        .arg(destinations.join(QLatin1Char(',')));
        text += dumpComments(*timeline, QStringLiteral("  "));
        for (const Output *output : timeline->outputList())
            text += dumpOutput(output);
    }
    return text;
}

// Loads a document as if it were the project file.
inline bool loadDocument(const QByteArray &document)
{
    // QBuffer needs a modifiable array and keeps only a pointer to it, so this copy is declared
    // first and outlives the buffer.
    QByteArray bytes = document;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    const bool loaded = Project::instance()->load(buffer);
    // Objects queued with deleteLater are destroyed here, whether or not the load succeeded,
    // instead of lingering until an event loop runs. The result is held in a variable so that this
    // happens before returning.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return loaded;
}

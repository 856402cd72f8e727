#pragma once

#include <QString>
#include <QStringList>

// What the program was asked to do. A plain project path (or nothing) opens the editor as it
// always has; the options run a command without a window, for scripts.
class CommandLine
{
public:
    enum Action { OpenEditor, ShowHelp, ShowVersion, Deploy, ExportCsv, Invalid };

    // The exit statuses of the commands; scripts rely on the numbers, the help lists them.
    enum Status {
        Succeeded = 0,
        DeployFailed = 1,
        UsageError = 2,
        ProjectUnreadable = 3,
        NoController = 4,
        SeveralControllers = 5,
        ControllerNotFound = 6,
        ControllerOffline = 7,
        AudioTooLarge = 8,
        TimelineNotFound = 9,
        WriteFailed = 10,
        Interrupted = 130
    };

    // Decided on the raw arguments, before any application object exists: the editor's needs a
    // display, a command must not.
    static bool asksForCommand(int argc, const char *const *argv);
    // Runs the command the arguments name on a window-less application; the exit status.
    static int run(int argc, char **argv);

    // arguments start with the program, as QCoreApplication::arguments() has them.
    explicit CommandLine(const QStringList &arguments);

    Action action() const { return m_action; }
    QString projectFile() const { return m_projectFile; }
    QString controllerName() const { return m_controllerName; }
    // For --export-csv: the timeline's name and the table's path.
    QString timelineName() const { return m_timelineName; }
    QString outputFile() const { return m_outputFile; }
    // Why the arguments were refused, when the action is Invalid.
    QString error() const { return m_error; }

    static QString helpText(const QString &program);

private:
    void parse(const QStringList &arguments);
    void parseExportCsv(const QStringList &projects,
                        const QStringList &positional,
                        bool otherCommand);
    void refuse(const QString &error);
    static int exportCsv(const CommandLine &commandLine);

    Action m_action = OpenEditor;
    QString m_projectFile;
    QString m_controllerName;
    QString m_timelineName;
    QString m_outputFile;
    QString m_error;
};

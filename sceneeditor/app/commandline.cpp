/*
 * Decides what the program's arguments ask for and runs the commands that need no window.
 * asksForCommand takes a first look at the raw arguments, and run then creates a core application,
 * has the constructor parse them and acts on the resulting action. Parsing ends either in an
 * action with its values filled in or in Invalid with an error text, both read through the
 * accessors. Deploying is handed to CommandDeploy, the CSV export is done here, and run returns an
 * exit status for each.
 */
#include "commandline.h"

#include "commanddeploy.h"
#include "interchange/timelinecsv.h"
#include "interchange/timelineexchange.h"
#include "programversion.h"
#include "project/project.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>
#include <cstring>

namespace {

const QString DeployOption = QStringLiteral("deploy");
const QString ExportCsvOption = QStringLiteral("export-csv");
const QString ControllerOption = QStringLiteral("controller");
const QString HelpOption = QStringLiteral("help");
const QString VersionOption = QStringLiteral("version");

// The options QGuiApplication takes out of the arguments itself; any other argument starting with
// "-" is refused instead of being opened as a project.
const char *const QtOptionsWithValue[] = {"platform",
                                          "platformpluginpath",
                                          "platformtheme",
                                          "plugin",
                                          "qwindowgeometry",
                                          "qwindowicon",
                                          "qwindowtitle",
                                          "style",
                                          "stylesheet",
                                          "session",
                                          "display",
                                          "geometry",
                                          "title",
                                          "name",
                                          "qmljsdebugger"};
const char *const QtFlags[] = {"reverse", "widgetcount", "sync", "nograb", "dograb", "testability"};

// For an option of Qt's: how many of the following arguments it takes (its value, unless given
// with "="); -1 for any other argument.
int qtOptionValues(const char *argument)
{
    if (argument[0] != '-')
        return -1;
    // Qt takes its options with one dash or two, so both are stripped.
    const char *name = argument[1] == '-' ? argument + 2 : argument + 1;
    for (const char *option : QtOptionsWithValue) {
        // Comparing the beginning is not enough, as names share one: platformtheme also starts
        // with platform, but a t follows, so the loop goes on to its own entry. -platform gives 1,
        // -platform=offscreen gives 0.
        const size_t length = std::strlen(option);
        if (std::strncmp(name, option, length) == 0) {
            if (name[length] == '\0')
                return 1;
            if (name[length] == '=')
                return 0;
        }
    }
    for (const char *flag : QtFlags) {
        if (std::strcmp(name, flag) == 0)
            return 0;
    }
    return -1;
}

} // namespace

// Stops at the first argument that is neither a file name nor an option of Qt's. For -platform
// offscreen --deploy show.zpr it skips offscreen as a value and answers true at --deploy. A
// misspelt option answers true as well, so run refuses it with a usage error.
bool CommandLine::asksForCommand(int argc, const char *const *argv)
{
    for (int i = 1; i < argc; ++i) {
        // Whatever follows "--" is a file name, never an option.
        if (std::strcmp(argv[i], "--") == 0)
            return false;
        const int values = qtOptionValues(argv[i]);
        // A lone dash is not an option and counts as a file name; an empty argument does as well,
        // since its first character is not a dash.
        if (values < 0 && argv[i][0] == '-' && argv[i][1] != '\0')
            return true;
        // A Qt option's value is no option of ours.
        if (values > 0)
            i += values;
    }
    return false;
}

CommandLine::CommandLine(const QStringList &arguments)
{
    parse(arguments);
}

void CommandLine::refuse(const QString &error)
{
    m_action = Invalid;
    m_error = error;
}

// The order of the checks sets the priority: an unknown option is refused before anything else,
// then help wins over version and both over the rest, so --help with two --deploy options still
// shows the help.
void CommandLine::parse(const QStringList &arguments)
{
    QCommandLineParser parser;
    // The descriptions stay empty because helpText is written by hand; a new option has to be
    // added there too.
    parser.addOption(QCommandLineOption(DeployOption, QString(), QStringLiteral("file")));
    parser.addOption(QCommandLineOption(ControllerOption, QString(), QStringLiteral("name")));
    parser.addOption(QCommandLineOption(ExportCsvOption, QString(), QStringLiteral("file")));
    parser.addOption(QCommandLineOption(QStringList{QStringLiteral("h"), HelpOption}));
    parser.addOption(QCommandLineOption(QStringList{QStringLiteral("v"), VersionOption}));
    // parse only reports an error, whereas QCommandLineParser::process would print it and end the
    // program itself.
    if (!parser.parse(arguments))
        return refuse(parser.errorText());
    if (parser.isSet(HelpOption)) {
        m_action = ShowHelp;
        return;
    }
    if (parser.isSet(VersionOption)) {
        m_action = ShowVersion;
        return;
    }
    // The option itself takes just the project: --export-csv show.zpr Intro out.csv yields the
    // value show.zpr and the positional arguments Intro and out.csv.
    if (parser.isSet(ExportCsvOption))
        return parseExportCsv(parser.values(ExportCsvOption),
                              parser.positionalArguments(),
                              parser.isSet(DeployOption) || parser.isSet(ControllerOption));
    // values returns each occurrence, so a repeated option can be refused; value would quietly
    // return the last.
    const QStringList projects = parser.values(DeployOption);
    const QStringList controllers = parser.values(ControllerOption);
    if (projects.isEmpty()) {
        if (!controllers.isEmpty())
            return refuse(QStringLiteral("--controller is used together with --deploy."));
        m_action = OpenEditor;
        return;
    }
    if (projects.size() > 1)
        return refuse(QStringLiteral("--deploy takes one project file."));
    if (controllers.size() > 1)
        return refuse(QStringLiteral("--controller takes one controller name."));
    if (!parser.positionalArguments().isEmpty())
        return refuse(QStringLiteral("Unexpected argument '%1'.")
                              .arg(parser.positionalArguments().first()));
    if (projects.first().isEmpty())
        return refuse(QStringLiteral("--deploy needs the path of a project file."));
    // An empty name must not get through: CommandDeploy takes it as no name given and would write
    // to whichever single controller is online.
    if (!controllers.isEmpty() && controllers.first().isEmpty())
        return refuse(QStringLiteral("--controller needs the name of a controller."));
    m_action = Deploy;
    m_projectFile = projects.first();
    // value(0) gives an empty string when no --controller was given, which stands for the only
    // online controller.
    m_controllerName = controllers.value(0);
}

void CommandLine::parseExportCsv(const QStringList &projects,
                                 const QStringList &positional,
                                 bool otherCommand)
{
    if (otherCommand)
        return refuse(QStringLiteral("--export-csv cannot be combined with --deploy or "
                                     "--controller."));
    if (projects.size() > 1)
        return refuse(QStringLiteral("--export-csv takes one project file."));
    // Exactly two, the timeline and the CSV path; a timeline's name with spaces therefore has to
    // be quoted in the shell.
    if (positional.size() != 2)
        return refuse(QStringLiteral("--export-csv needs a project file, a timeline's name and "
                                     "the path of the CSV file."));
    if (projects.first().isEmpty() || positional.at(0).isEmpty() || positional.at(1).isEmpty())
        return refuse(QStringLiteral("--export-csv needs a project file, a timeline's name and "
                                     "the path of the CSV file."));
    // Set only once all checks have passed, so a refused export leaves the file and timeline names
    // empty.
    m_action = ExportCsv;
    m_projectFile = projects.first();
    m_timelineName = positional.at(0);
    m_outputFile = positional.at(1);
}

// arg replaces each %1 by the program's name. The status table has to follow the Status enum, and
// the options those added in parse.
QString CommandLine::helpText(const QString &program)
{
    return QStringLiteral(
                   "Usage: %1 [PROJECT.zpr]\n"
                   "       %1 --deploy PROJECT.zpr [--controller NAME]\n"
                   "       %1 --export-csv PROJECT.zpr TIMELINE OUT.csv\n"
                   "       %1 --help | --version\n"
                   "\n"
                   "Zantiro Scene Builder. Given a project file, or nothing, it opens the editor\n"
                   "with that project.\n"
                   "\n"
                   "Options:\n"
                   "  --deploy PROJECT.zpr  Write the project onto a controller without opening a\n"
                   "                        window: prints the progress, then exits.\n"
                   "  --controller NAME     The controller to write to, by the name that \"Select\n"
                   "                        Controller\" shows. Needed when several controllers\n"
                   "                        are online; otherwise the only online one is used.\n"
                   "  --export-csv PROJECT.zpr TIMELINE OUT.csv\n"
                   "                        Write the timeline called TIMELINE as a table: one\n"
                   "                        row per 50 ms, the time in ms, then one column per\n"
                   "                        output (servos in degrees, others 1 or 0).\n"
                   "  -h, --help            Show this help.\n"
                   "  -v, --version         Show the program's version.\n"
                   "\n"
                   "Exit status of --deploy and --export-csv:\n"
                   "  0    the project is on the controller\n"
                   "  1    the controller did not take the project (the message says why)\n"
                   "  2    the command line is wrong\n"
                   "  3    the project file could not be read\n"
                   "  4    no controller is online\n"
                   "  5    several controllers are online, or several online ones have NAME\n"
                   "  6    no controller is called NAME\n"
                   "  7    the controller called NAME is offline\n"
                   "  8    the project's audio is larger than the controller's audio memory;\n"
                   "       nothing was written\n"
                   "  9    the project has no timeline called TIMELINE\n"
                   "  10   OUT.csv could not be written\n"
                   "  130  interrupted (Ctrl+C, SIGTERM, SIGHUP): the deployment was cancelled\n"
                   "       and the controller may hold part of the project\n")
            .arg(program);
}

int CommandLine::exportCsv(const CommandLine &commandLine)
{
    Project *project = Project::instance();
    QString reason;
    QObject::connect(project, &Project::loadFailed, [&reason](const QString &why) {
        // The first reason is kept, so a later one cannot hide where the trouble began.
        if (reason.isEmpty())
            reason = why;
    });
    project->setLocalFilename(commandLine.projectFile());
    // load has to stand first, because it is during that call that reason is filled; a load that
    // returns true is still refused when a reason came in.
    if (!project->load() || !reason.isEmpty()) {
        std::fprintf(stderr,
                     "%s\n",
                     qPrintable(reason.isEmpty() ? QStringLiteral("Could not read %1.")
                                                           .arg(commandLine.projectFile())
                                                 : reason));
        return ProjectUnreadable;
    }
    // Collects the names that did not match, for the message at the end; a match returns from
    // inside the loop, so the list is complete when it gets there.
    QStringList names;
    for (const Timeline *timeline : project->timelineList()) {
        if (timeline->name() != commandLine.timelineName()) {
            names.append(timeline->name());
            continue;
        }
        QString error;
        if (!TimelineExchange::writeFile(commandLine.outputFile(),
                                         TimelineCsv::write(*timeline),
                                         &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return WriteFailed;
        }
        return Succeeded;
    }
    std::fprintf(stderr,
                 "%s has no timeline called \"%s\"; its timelines: %s\n",
                 qPrintable(commandLine.projectFile()),
                 qPrintable(commandLine.timelineName()),
                 qPrintable(names.join(QStringLiteral(", "))));
    return TimelineNotFound;
}

int CommandLine::run(int argc, char **argv)
{
    // No window and no display: the model and the plug-ins need only the core application.
    QCoreApplication app(argc, argv);
    // Needs app to exist already, as arguments() returns the list it was built from.
    const CommandLine commandLine(QCoreApplication::arguments());
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    switch (commandLine.action()) {
    case ShowHelp:
        std::fputs(qPrintable(helpText(program)), stdout);
        return Succeeded;
    case ShowVersion:
        std::printf("%s %s\n", qPrintable(program), ZANTIRO_VERSION);
        return Succeeded;
    // Local to this case, so its destructor restores the signal actions while app still exists.
    case Deploy: {
        CommandDeploy deploy(commandLine.projectFile(), commandLine.controllerName());
        return deploy.exec();
    }
    case ExportCsv:
        return exportCsv(commandLine);
    // A core application cannot show the editor, so this is answered like a refused command line.
    case OpenEditor:
    case Invalid:
        break;
    }
    std::fprintf(stderr,
                 "%s: %s\nTry '%s --help'.\n",
                 qPrintable(program),
                 qPrintable(commandLine.error()),
                 qPrintable(program));
    return UsageError;
}

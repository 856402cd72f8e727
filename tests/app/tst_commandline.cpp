// Which command line opens the editor and which runs a command, and what a command is given.
#include "app/commandline.h"

#include <QtTest>

#include <vector>

// Runs each data row through two steps: asksForCommand() on a raw argument array first, then, for
// rows that ask for a command, a CommandLine built from the same list and compared by action,
// project, controller and error. A second test checks the help text.
class TestCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void parsesArguments_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("command");
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("project");
        QTest::addColumn<QString>("controller");
        QTest::addColumn<QString>("error");

        // The action column is an int, and QFETCH needs exactly the type the column was added
        // with, so the enumerators are converted here.
        const int editor = CommandLine::OpenEditor;
        const int deploy = CommandLine::Deploy;
        const int invalid = CommandLine::Invalid;
        // Where the command column is false the test stops after asksForCommand(), so the action
        // and the empty strings behind it only fill the row; show.zpr in the next row is not
        // compared with the project column.
        QTest::newRow("nothing") << QStringList{} << false << editor << ""
                                 << ""
                                 << "";
        QTest::newRow("a project file") << QStringList{"show.zpr"} << false << editor << ""
                                        << ""
                                        << "";
        QTest::newRow("two files") << QStringList{"a.zpr", "b.zpr"} << false << editor << ""
                                   << ""
                                   << "";
        // Any other "-" argument is an option, refused when unknown, not a project to open.
        QTest::newRow("a file whose name starts like the option")
                << QStringList{"--deployment.zpr"} << true << invalid << ""
                << ""
                << "Unknown option 'deployment.zpr'.";
        QTest::newRow("an unknown option alone") << QStringList{"-x"} << true << invalid << ""
                                                 << ""
                                                 << "Unknown option 'x'.";
        // -xcb looks like an option but is the value of -platform and has to be skipped with it,
        // while -reverse takes no value. Counted wrongly, -xcb would be refused as unknown or
        // show.zpr swallowed.
        QTest::newRow("Qt's own options and their values")
                << QStringList{"-platform", "-xcb", "--style=Fusion", "-reverse", "show.zpr"}
                << false << editor << ""
                << ""
                << "";
        // The argument begins with a dot, so the dash after the slash does not make it an option.
        QTest::newRow("a file after a path") << QStringList{"./-x.zpr"} << false << editor << ""
                                             << ""
                                             << "";
        // Everything behind -- counts as a file name, so --deploy asks for nothing here.
        QTest::newRow("options after --")
                << QStringList{"--", "--deploy", "a.zpr"} << false << editor << ""
                << ""
                << "";
        QTest::newRow("help") << QStringList{"--help"} << true << int(CommandLine::ShowHelp) << ""
                              << ""
                              << "";
        QTest::newRow("short help") << QStringList{"-h"} << true << int(CommandLine::ShowHelp) << ""
                                    << ""
                                    << "";
        QTest::newRow("version") << QStringList{"--version"} << true
                                 << int(CommandLine::ShowVersion) << ""
                                 << ""
                                 << "";
        QTest::newRow("short version")
                << QStringList{"-v"} << true << int(CommandLine::ShowVersion) << ""
                << ""
                << "";
        // The deploy request is complete, yet --help decides the action and the project file stays
        // empty.
        QTest::newRow("help wins") << QStringList{"--deploy", "a.zpr", "--help"} << true
                                   << int(CommandLine::ShowHelp) << ""
                                   << ""
                                   << "";
        QTest::newRow("deploy") << QStringList{"--deploy", "a b.zpr"} << true << deploy << "a b.zpr"
                                << ""
                                << "";
        // Both spellings, --option=value here and --option value in the next row, must give the
        // same result, in either order.
        QTest::newRow("deploy to a controller, with =")
                << QStringList{"--deploy=a.zpr", "--controller=Halvorn"} << true << deploy
                << "a.zpr"
                << "Halvorn"
                << "";
        QTest::newRow("controller first")
                << QStringList{"--controller", "Halvorn", "--deploy", "a.zpr"} << true << deploy
                << "a.zpr"
                << "Halvorn"
                << "";
        // With nothing behind the option its value is missing; --deploy= in the next row has a
        // value, an empty one, and gets its own message.
        QTest::newRow("no file") << QStringList{"--deploy"} << true << invalid << ""
                                 << ""
                                 << "Missing value after '--deploy'.";
        QTest::newRow("empty file") << QStringList{"--deploy="} << true << invalid << ""
                                    << ""
                                    << "--deploy needs the path of a project file.";
        // A repeated --deploy is refused instead of letting one of the files win, and the project
        // column shows that neither is kept.
        QTest::newRow("two files to deploy")
                << QStringList{"--deploy", "a.zpr", "--deploy", "b.zpr"} << true << invalid << ""
                << ""
                << "--deploy takes one project file.";
        QTest::newRow("a file besides")
                << QStringList{"--deploy", "a.zpr", "b.zpr"} << true << invalid << ""
                << ""
                << "Unexpected argument 'b.zpr'.";
        QTest::newRow("controller alone")
                << QStringList{"--controller", "Halvorn"} << true << invalid << ""
                << ""
                << "--controller is used together with --deploy.";
        QTest::newRow("empty controller")
                << QStringList{"--deploy", "a.zpr", "--controller="} << true << invalid << ""
                << ""
                << "--controller needs the name of a controller.";
        const int exportCsv = CommandLine::ExportCsv;
        // Of the three values just a.zpr is compared; the table has no columns for the timeline
        // Intro and the path out.csv.
        QTest::newRow("export a timeline as CSV")
                << QStringList{"--export-csv", "a.zpr", "Intro", "out.csv"} << true << exportCsv
                << "a.zpr"
                << ""
                << "";
        // Two of the three values are there, so the request is refused as a whole and a.zpr is not
        // reported either.
        QTest::newRow("export without the table's path")
                << QStringList{"--export-csv", "a.zpr", "Intro"} << true << invalid << ""
                << ""
                << "--export-csv needs a project file, a timeline's name and the path of the CSV "
                   "file.";
        QTest::newRow("export and deploy at once")
                << QStringList{"--export-csv", "a.zpr", "Intro", "out.csv", "--deploy", "a.zpr"}
                << true << invalid << ""
                << ""
                << "--export-csv cannot be combined with --deploy or --controller.";
        QTest::newRow("unknown option")
                << QStringList{"--deploy", "a.zpr", "--force"} << true << invalid << ""
                << ""
                << "Unknown option 'force'.";
    }
    void parsesArguments()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, command);
        QFETCH(int, action);
        QFETCH(QString, project);
        QFETCH(QString, controller);
        QFETCH(QString, error);

        // The program name comes first, as in main(), so a row with no arguments still gives one
        // entry.
        const QStringList full = QStringList{QStringLiteral("sceneeditor")} + arguments;
        // bytes owns the text and argv points into it, so bytes has to live as long as argv is
        // used.
        std::vector<QByteArray> bytes;
        std::vector<const char *> argv;
        for (const QString &argument : full)
            bytes.push_back(argument.toLocal8Bit());
        // A second loop takes the pointers once bytes has its final size, since appending may move
        // its elements.
        for (const QByteArray &argument : bytes)
            argv.push_back(argument.constData());
        QCOMPARE(CommandLine::asksForCommand(int(argv.size()), argv.data()), command);
        if (!command)
            return;

        const CommandLine line(full);
        QCOMPARE(int(line.action()), action);
        QCOMPARE(line.projectFile(), project);
        QCOMPARE(line.controllerName(), controller);
        QCOMPARE(line.error(), error);
    }

    // The pattern for a status wants a new line, two spaces, the number, at least one space and
    // then a word character. So status 1 is not satisfied by the line for 10, where a 0 follows
    // the 1.
    void helpNamesBothForms()
    {
        const QString help = CommandLine::helpText(QStringLiteral("sceneeditor"));
        QVERIFY(help.startsWith(QStringLiteral("Usage: sceneeditor [PROJECT.zpr]\n")));
        QVERIFY(help.contains(
                QStringLiteral("sceneeditor --deploy PROJECT.zpr [--controller NAME]")));
        // Every status a script may see is explained.
        for (int status : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 130})
            QVERIFY2(help.contains(QRegularExpression(QStringLiteral("\n  %1 +\\w").arg(status))),
                     qPrintable(QString::number(status)));
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"

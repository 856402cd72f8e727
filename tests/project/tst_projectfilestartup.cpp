/*
 * Creates an Engine with an existing project file, with a missing one and with none, then checks
 * the timelines, the load log, the project's file name, the window title and that the window
 * shows. Project is one shared instance: writeProject() fills it, saves it and resets it, so what
 * startup() finds afterwards came from the Engine's constructor. No event loop runs in between, so
 * the opening must be finished when the constructor returns.
 */
#include "app/engine.h"
#include "app/qtquick2applicationviewer.h"
#include "controller/pluginloader.h"
#include "projectfiletest.h"
#include "projectfixture.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>

// A project file named on the command line opens once the main view is up.
class TestProjectFileStartup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The test deletes the view in each row; the application must outlive its last window for
        // the rows that follow.
        qApp->setQuitOnLastWindowClosed(false);
        // Nothing creates this folder inside the temporary directory, so no controller plugin is
        // found there.
        QVERIFY(PluginLoader::setPluginFolder(QDir(m_dir.path()).filePath("none")));
    }
    // The main view adds the first timeline itself.
    void init() { ProjectFixture::reset(); }
    void cleanup() { ProjectFixture::reset(); }

    void startup_data()
    {
        QTest::addColumn<bool>("given");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QStringList>("timelines");
        QTest::addColumn<QStringList>("log");
        // The window keeps the name only of a file it opened: Save must not write a missing path.
        QTest::addColumn<bool>("named");
        // Saved without a controller: the empty names are reported, and nothing is selected.
        const QString bad = QStringLiteral("Badly formed project file!\nIncorrect token: "
                                           "EndElement on line: %1");
        QTest::newRow("a project file")
                << true << "Gruft \u00fc.zpr" << QStringList{"Crypt", "Hall"}
                << QStringList{bad.arg(3), bad.arg(4)} << true;
        QTest::newRow("a file that is not there")
                << true << "missing.zpr" << QStringList{"Timeline 1"}
                << QStringList{"Open file error"} << false;
        QTest::newRow("no argument")
                << false << QString() << QStringList{"Timeline 1"} << QStringList() << false;
    }
    void startup()
    {
        QFETCH(bool, given);
        QFETCH(QString, fileName);
        QFETCH(QStringList, timelines);
        QFETCH(QStringList, log);
        QFETCH(bool, named);
        const QString path = m_dir.filePath(fileName);
        // Written for the other rows too, so they also show that a file nobody named stays
        // unopened.
        writeProject(m_dir.filePath(QStringLiteral("Gruft \u00fc.zpr")));
        Project *project = Project::instance();

        // Must exist before the Engine, as the load messages come during its construction.
        ProjectFileLog captured;
        Engine engine(nullptr, given ? std::optional<QString>(path) : std::nullopt);
        QCOMPARE(captured.textsFrom(QStringLiteral("project/load.cpp")), log);
        QStringList names;
        for (const Timeline *timeline : project->timelineList())
            names << timeline->name();
        QCOMPARE(names, timelines);
        QCOMPARE(project->filename(), named ? path : QString());
        QCOMPARE(engine.view()->title(), Engine::windowTitle(named ? path : QString()));
        QVERIFY(engine.view()->isVisible());
        delete engine.view();
    }

private:
    static void writeProject(const QString &path)
    {
        ProjectFixture::reset();
        Project *project = Project::instance();
        project->addTimeline();
        project->addTimeline();
        project->timelineList().at(0)->setName(QStringLiteral("Crypt"));
        project->timelineList().at(1)->setName(QStringLiteral("Hall"));
        project->setLocalFilename(path);
        project->saveProject();
        ProjectFixture::reset();
    }

    QTemporaryDir m_dir;
};

QTEST_MAIN(TestProjectFileStartup)
#include "tst_projectfilestartup.moc"

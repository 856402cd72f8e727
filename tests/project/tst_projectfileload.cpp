/*
 * Loads project files from a temporary folder into the one shared Project and checks what becomes
 * of its timelines, comments, dirty flags and signals. Bytes usually go through loadFile(), which
 * writes them, sets the path and calls load(); other tests use loadDocument() or loadProject().
 * The outcome is compared as the text from dumpProject(), and messages are caught by a
 * ProjectFileLog that has to exist before the load. Project and limits outlive a single test, so
 * init() and cleanup() reset them. No event loop runs between the steps, so a test that wants
 * replaced objects gone sends the DeferredDelete events itself.
 */
#include "controller/pluginloader.h"
#include "project/projectfile.h"
#include "projectfiletest.h"
#include "projectfixture.h"

#include <QDir>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QtTest>

#include <sys/stat.h>

// What loading does to the project around it: replacing, refusing, breaking off, limits.
// No controller is selected, so every output is made unbound.
class TestProjectFileLoad : public QObject
{
    Q_OBJECT

private slots:
    // The plugin folder is set to a name that no test here creates, inside the fresh temporary
    // folder, so plugins installed on the machine play no part. If a controller were selected all
    // the same, the second check fails and Qt Test runs none of the tests, whose expected dumps
    // hold for unbound outputs.
    void initTestCase()
    {
        QVERIFY(PluginLoader::setPluginFolder(QDir(m_dir.path()).filePath("none")));
        QCOMPARE(PluginLoader::instance()->selected(), nullptr);
        // QSignalSpy keeps signal arguments as QVariant, which needs the list type registered
        // before a spy on timelinesChanged can hand it back through value().
        qRegisterMetaType<QList<QObject *>>();
    }
    void init() { ProjectFixture::reset(); }
    void cleanup()
    {
        // limits() gives access to the shared values that the limits test overwrites. Qt Test
        // calls cleanup() after each data row, even a failed one, so a lowered limit can't leak
        // into the next load.
        ProjectFile::limits() = ProjectFile::Limits();
        ProjectFixture::reset();
    }

    // The view and the playback may hold the old timelines and comments: they are told of
    // the new lists before the old objects go, and the objects go from the event loop.
    void loadReplacesTimelinesAndCommentsOnceTheyAreNoLongerShown()
    {
        Project *project = Project::instance();
        project->addTimeline();
        project->addTimeline();
        project->addComment(5, 5);
        // A QPointer turns null when its object is destroyed, so these tell a replaced object that
        // still lives from one that is gone.
        const QList<QPointer<Timeline>> oldTimelines{project->timelineList().at(0),
                                                     project->timelineList().at(1)};
        const QPointer<Comment> oldComment = project->commentList().first();
        project->setSaveDirty(false);
        project->setDeployDirty(false);
        // Starts as false, so the check below also fails if the signal never comes.
        bool oldAliveAtSignal = false;
        QObject receiver;
        // The receiver lives in the same thread, so the lambda runs inside the emission and sees
        // the old objects as a view would at that moment. It captures locals by reference while
        // the project lives on; using the receiver as context ends the connection when this
        // function returns.
        connect(project, &Project::timelinesChanged, &receiver, [&] {
            oldAliveAtSignal = oldTimelines.at(0) && oldTimelines.at(1) && oldComment;
        });
        QSignalSpy timelines(project, &Project::timelinesChanged);
        QSignalSpy comments(project, &Project::commentsChanged);
        QSignalSpy failed(project, &Project::loadFailed);

        QVERIFY(loadFile(document("<Comments><Comment><Text>neu</Text></Comment></Comments>"
                                  "<Timelines><Timeline Name=\"Crypt\"/><Timeline Name=\"Hall\"/>"
                                  "<Timeline Name=\"Yard\"/></Timelines>")));

        QCOMPARE(timelines.count(), 1);
        // The signal carries the new list itself, so a listener needs no second look at the
        // project.
        QCOMPARE(timelines.at(0).at(0).value<QList<QObject *>>(), project->timelines());
        QCOMPARE(comments.count(), 1);
        QCOMPARE(failed.count(), 0);
        QVERIFY(oldAliveAtSignal);
        // Still alive after load() has returned: deletion is only scheduled, and nothing has
        // delivered it yet.
        QVERIFY(oldTimelines.at(0) && oldTimelines.at(1) && oldComment);
        // The file gives no positions, lengths or transitions, so the dump shows what a new object
        // starts with: the comment at 30 30, each timeline 10000 long with RunToEnd and no
        // destinations.
        QCOMPARE(dumpProject(),
                 QStringLiteral(
                         "scene comment \"neu\" 30 30\ntimeline \"Crypt\" 10000 RunToEnd 0 0 "
                         "[]\ntimeline \"Hall\" 10000 RunToEnd 0 0 []\ntimeline \"Yard\" 10000 "
                         "RunToEnd 0 0 []\n"));
        for (const Timeline *timeline : project->timelineList())
            QCOMPARE(timeline->parent(), project);
        // As it is in the file: nothing to save, but not yet on the controller.
        QVERIFY(!project->saveDirty());
        QVERIFY(project->deployDirty());

        // Deferred deletions wait for an event loop, which doesn't run here, so they are delivered
        // by hand. The old objects must go and the three new timelines must stay.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!oldTimelines.at(0) && !oldTimelines.at(1) && !oldComment);
        QCOMPARE(project->timelineList().size(), 3);
    }

    // A file without a scene comment list replaces the timelines but leaves the scene comments
    // alone. The list is compared by pointer, so an equal copy of the comment would not pass.
    void sceneCommentsStayWhenTheFileHasNone()
    {
        Project *project = Project::instance();
        project->addComment(7, 8);
        const Comment *kept = project->commentList().first();
        QVERIFY(loadFile(document("<Timelines><Timeline Name=\"A\"/></Timelines>")));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(project->commentList(), QList<Comment *>{const_cast<Comment *>(kept)});
        QCOMPARE(project->timelineList().size(), 1);
    }

    // Each row pairs a file that can't be loaded with the one message it must log. The first two
    // rows carry no content, because the test picks their path by the row's name. In the message,
    // the first arg() fills %1 with the token and the second fills %2 with the line.
    void failedLoadLeavesTheProjectAsItWas_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("log");
        const QString bad = QStringLiteral("Badly formed project file!\nIncorrect token: %1 on "
                                           "line: %2");
        QTest::newRow("missing file") << QByteArray() << "Open file error";
        QTest::newRow("a folder") << QByteArray() << "Open file error";
        QTest::newRow("empty file") << QByteArray("") << bad.arg("Invalid").arg(1);
        QTest::newRow("not XML") << QByteArray("Timeline 1, Timeline 2\n")
                                 << bad.arg("Invalid").arg(1);
        QTest::newRow("root is not Project")
                << QByteArray("<?xml version=\"1.0\"?>\n<Projekt><Timelines/></Projekt>")
                << bad.arg("StartElement").arg(2);
        QTest::newRow("comment before the root")
                << QByteArray("<?xml version=\"1.0\"?>\n<!-- show -->\n<Project/>")
                << bad.arg("Comment").arg(2);
        QTest::newRow("processing instruction before the root")
                << QByteArray("<?xml version=\"1.0\"?>\n<?style x?>\n<Project/>")
                << bad.arg("ProcessingInstruction").arg(2);
        QTest::newRow("document type before the root")
                << QByteArray("<?xml version=\"1.0\"?>\n<!DOCTYPE Project>\n<Project/>")
                << bad.arg("DTD").arg(2);
    }
    // A load that fails before or at the root must change nothing. The timeline list is compared
    // by pointer, to show that the objects are the same, and the dump shows that their content is
    // too.
    void failedLoadLeavesTheProjectAsItWas()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, log);
        Project *project = Project::instance();
        project->addTimeline();
        project->addComment(5, 5);
        const QList<Timeline *> timelines = project->timelineList();
        const QString before = dumpProject();
        project->setSaveDirty(false);
        project->setDeployDirty(false);
        const QString tag = QString::fromLatin1(QTest::currentDataTag());
        QString path = m_dir.filePath(QStringLiteral("failed.zpr"));
        // Only the other rows write a file. With empty content that still leaves an existing file
        // of zero bytes, which gives a different message from a missing one.
        if (tag == QLatin1String("missing file"))
            path = m_dir.filePath(QStringLiteral("missing.zpr"));
        else if (tag == QLatin1String("a folder"))
            path = m_dir.path();
        else
            QVERIFY(writeFile(path, content));
        project->setLocalFilename(path);
        // The spies are made after the flags and the filename are set, so the counts below cover
        // the load alone.
        QSignalSpy changed(project, &Project::timelinesChanged);
        QSignalSpy saveDirty(project, &Project::saveDirtyChanged);
        QSignalSpy comments(project, &Project::commentsChanged);
        QSignalSpy failed(project, &Project::loadFailed);

        ProjectFileLog captured;
        project->loadProject();
        // Had the failed load scheduled an old object for deletion, it would go here, before the
        // dump is taken.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        QCOMPARE(captured.textsFrom(QStringLiteral("project/load.cpp")), QStringList{log});
        QCOMPARE(project->timelineList(), timelines);
        QCOMPARE(dumpProject(), before);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(saveDirty.count(), 0);
        QCOMPARE(comments.count(), 0);
        QVERIFY(!project->saveDirty());
        QVERIFY(!project->deployDirty());
        QCOMPARE(failed.count(), 1);
        QVERIFY(!failed.at(0).at(0).toString().isEmpty());
        // The filename is not rolled back: it stays at the path that could not be loaded.
        QCOMPARE(project->filename(), path);
    }

    // The file is valid, so the DEPLOYING state is the only ground for refusing it. The old
    // timeline objects stay, no new list is announced, and the refusal is reported once through
    // loadFailed.
    void loadingIsRefusedWhileDeploying()
    {
        Project *project = Project::instance();
        project->addTimeline();
        const QList<Timeline *> timelines = project->timelineList();
        const QString path = m_dir.filePath(QStringLiteral("deploying.zpr"));
        QVERIFY(writeFile(path, document("<Timelines><Timeline Name=\"A\"/></Timelines>")));
        project->setLocalFilename(path);
        project->setState(Project::DEPLOYING);
        QSignalSpy changed(project, &Project::timelinesChanged);
        QSignalSpy failed(project, &Project::loadFailed);
        project->loadProject();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(project->timelineList(), timelines);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(failed.count(), 1);
    }

    // Past the root element a damaged file still ends in a project that works: announced,
    // owned, every row as long as its timeline, and saved as a valid file.
    void aDamagedFileLeavesAConsistentProject_data()
    {
        // The dump column holds what is kept of each file: all that was read before the error,
        // with gaps filled.
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("dump");
        // document() ends with the closing root tag, and chopped() takes just that off, so the
        // file stops inside the text of Min. The unfinished -9 is not taken and Min stays at -180.
        // At 100 ms a row has two slices, so the servo's single 4 is filled up to [4,0].
        QTest::newRow("breaks off inside an output")
                << document("<Timelines><Timeline Name=\"A\"><RightRange>100</RightRange>"
                            "<Outputs><Output Name=\"d\" Type=\"Digital\" Index=\"0\"><Slices>1,1,"
                            "</Slices></Output><Output Name=\"s\" Type=\"Servo\" Index=\"0\">"
                            "<Slices>4,</Slices><Min>-9")
                           .chopped(int(strlen("</Project>")))
                << "timeline \"A\" 100 RunToEnd 0 0 []\n  Digital 0 \"d\" [1,1]\n  Servo 0 \"s\" "
                   "[4,0] -180 180 False 0 0\n";
        // The end tag of the timeline comes while Transition is still open. The destination 0 was
        // read before that and stays; timeline B comes after the error and is not read.
        QTest::newRow("mismatched end tag")
                << document("<Timelines><Timeline Name=\"A\"><RightRange>100</RightRange>"
                            "<Transition><DestIndices>0,</DestIndices></Timeline>"
                            "<Timeline Name=\"B\"/></Timelines>")
                << "timeline \"A\" 100 RunToEnd 0 0 [0]\n";
        // The whole project is read before the second root turns up, so nothing is lost, but the
        // file still counts as damaged.
        QTest::newRow("garbage after the root")
                << document("<Timelines><Timeline Name=\"A\"/></Timelines>") + "<Project/>"
                << "timeline \"A\" 10000 RunToEnd 0 0 []\n";
    }
    // In contrast to a refused file, load() returns true here, the new list is announced and
    // loadFailed is sent as well, with a text that says damaged. The project is marked for saving
    // because it no longer matches the file.
    void aDamagedFileLeavesAConsistentProject()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, dump);
        Project *project = Project::instance();
        project->addTimeline();
        const QPointer<Timeline> old = project->timelineList().first();
        project->setSaveDirty(false);
        QSignalSpy changed(project, &Project::timelinesChanged);
        QSignalSpy failed(project, &Project::loadFailed);

        QVERIFY(loadFile(content));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        QVERIFY(!old);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(failed.count(), 1);
        QVERIFY(failed.at(0).at(0).toString().contains(QStringLiteral("damaged")));
        QVERIFY(project->saveDirty());
        QCOMPARE(dumpProject(), dump);
        for (const Timeline *timeline : project->timelineList()) {
            for (const Output *output : timeline->outputList()) {
                QCOMPARE(output->parent(), timeline);
                // Outputs that have no slices give null in the cast and are passed over. One slice
                // stands for 50 ms, so a timeline of 100 ms needs two.
                if (const auto *sliced = qobject_cast<const SlicedOutput *>(output))
                    QCOMPARE(sliced->sliceCount(), timeline->rightRange() / 50);
            }
        }
        // Saving the repaired project and loading it again must raise no second failure, so the
        // count stays at 1, and must give the same dump.
        QVERIFY(loadFile(project->toXml()));
        QCOMPARE(failed.count(), 1);
        QCOMPARE(dumpProject(), dump);
    }

    // The reader's text buffer grows to the longest slice list; what the project keeps is
    // copied out of it, so it holds its own few bytes once the reader is gone.
    void keptTextsOwnTheirCharacters_data()
    {
        QTest::addColumn<bool>("inTimeline");
        QTest::newRow("a timeline's comment") << true;
        QTest::newRow("a scene comment after the timelines") << false;
    }

    // The comment is read after a slice list of 40000 characters, that is 20000 slices for 1000000
    // ms at 50 ms each, when the buffer has already grown. It stands in exactly one of two places,
    // inside the timeline or after all of them.
    void keptTextsOwnTheirCharacters()
    {
        QFETCH(bool, inTimeline);
        const QByteArray comment = "<Comments><Comment><Text>Lights go down</Text></Comment>"
                                   "</Comments>";
        const QByteArray timeline = "<Timeline Name=\"Crypt\"><RightRange>1000000</RightRange>"
                                    "<Output Name=\"r\" Type=\"Relay\" Index=\"0\"><Slices>"
                                    + QByteArray("1,").repeated(20000) + "</Slices></Output>"
                                    + (inTimeline ? comment : QByteArray()) + "</Timeline>";
        QVERIFY(loadFile(document("<Timelines>" + timeline + "</Timelines>"
                                  + (inTimeline ? QByteArray() : comment))));
        Project *project = Project::instance();
        QCOMPARE(project->timelineList().size(), 1);
        const Timeline *loaded = project->timelineList().first();
        const QList<Comment *> comments = inTimeline ? loaded->commentList()
                                                     : project->commentList();
        QCOMPARE(comments.size(), 1);
        const QString text = comments.first()->text();
        QCOMPARE(text, QStringLiteral("Lights go down"));
        // QString copies share their data, so this is the capacity of the text the comment itself
        // holds. The text has 14 characters; one that still shared the reader's buffer would
        // report a capacity in the thousands.
        QVERIFY2(text.capacity() < 64, qPrintable(QString::number(text.capacity())));
        QCOMPARE(loaded->name(), QStringLiteral("Crypt"));
        QVERIFY2(loaded->name().capacity() < 64,
                 qPrintable(QString::number(loaded->name().capacity())));
    }

    void limits_data()
    {
        QTest::addColumn<int>("outputsPerTimeline");
        QTest::addColumn<qint64>("slicesPerTimeline");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("dump");
        QTest::addColumn<QString>("log");
        // Default values fill the limits that a row does not test, so only one limit can bite per
        // row.
        const ProjectFile::Limits shipped;

        QByteArray timelines;
        QString names;
        // Seventeen timelines are written but only sixteen expected. Each has its own numbered
        // comment, so c17 would show up in the dump if it landed in the scene or in another
        // timeline.
        for (int i = 1; i <= 17; ++i) {
            timelines += "<Timeline Name=\"T" + QByteArray::number(i)
                         + "\"><RightRange>0"
                           "</RightRange><Comments><Comment><Text>c"
                         + QByteArray::number(i) + "</Text></Comment></Comments></Timeline>";
            if (i <= 16)
                names += QStringLiteral("timeline \"T%1\" 0 RunToEnd 0 0 []\n  comment \"c%1\" 30 "
                                        "30\n")
                                 .arg(i);
        }
        QTest::newRow("at most 16 timelines; the others' comments stay theirs")
                << shipped.outputsPerTimeline << shipped.slicesPerTimeline
                << "<Timelines>" + timelines + "</Timelines>" << names
                << "Project file cut to what the program can hold: more than 16 timelines";

        // Used several times over in one timeline: outputs with the same name, type and index are
        // all kept, so only the limits decide how many remain.
        const QByteArray relay = "<Output Name=\"r\" Type=\"Relay\" Index=\"0\"><Slices>1,</Slices>"
                                 "</Output>";
        QTest::newRow("outputs of a timeline")
                << 2 << shipped.slicesPerTimeline
                << "<Timelines><Timeline Name=\"A\"><RightRange>50</RightRange>" + relay.repeated(3)
                           + "</Timeline></Timelines>"
                << "timeline \"A\" 50 RunToEnd 0 0 []\n  Relay 0 \"r\" [1]\n  Relay 0 \"r\" [1]\n"
                << "Project file cut to what the program can hold: timeline \"A\" with more than 2 "
                   "outputs";
        // At 150 ms a relay takes three slices. Three relays use 9 of the 10 allowed, the audio
        // output adds none and is kept, and the fourth relay would bring the sum to 12 and is
        // dropped.
        QTest::newRow("slices of a timeline; audio costs none")
                << shipped.outputsPerTimeline << qint64(10)
                << "<Timelines><Timeline Name=\"A\"><RightRange>150</RightRange>"
                           + relay.repeated(3) + "<Output Name=\"a\" Type=\"Audio\" Index=\"0\"/>"
                           + relay + "</Timeline></Timelines>"
                << "timeline \"A\" 150 RunToEnd 0 0 []\n  Relay 0 \"r\" [1,0,0]\n  Relay 0 \"r\" "
                   "[1,0,0]\n  Relay 0 \"r\" [1,0,0]\n  Audio 0 \"a\" \"\" 50 0 0\n"
                << "Project file cut to what the program can hold: timeline \"A\" with more than "
                   "10 "
                   "slices";
        // At length 0 the relays hold no slices, so their 1 is lost. The later 500 ms would need
        // ten slices for each of the three, 30 in all. With 10 allowed, each can have 10 / 3 = 3,
        // which makes 150 ms, filled with zeros.
        QTest::newRow("a later length is cut to what the outputs can hold")
                << shipped.outputsPerTimeline << qint64(10)
                << "<Timelines><Timeline Name=\"A\"><RightRange>0</RightRange>" + relay.repeated(3)
                           + "<RightRange>500</RightRange></Timeline></Timelines>"
                << "timeline \"A\" 150 RunToEnd 0 0 []\n  Relay 0 \"r\" [0,0,0]\n  Relay 0 \"r\" "
                   "[0,0,0]\n  Relay 0 \"r\" [0,0,0]\n"
                << "Project file cut to what the program can hold: timeline \"A\" of 500 ms cut to "
                   "150 ms for its outputs";
    }
    // The limits must be set before the load that is to obey them. Being cut is no failure, as the
    // load returns true, but it has to be logged with exactly one message.
    void limits()
    {
        QFETCH(int, outputsPerTimeline);
        QFETCH(qint64, slicesPerTimeline);
        QFETCH(QByteArray, body);
        QFETCH(QString, dump);
        QFETCH(QString, log);
        ProjectFile::limits().outputsPerTimeline = outputsPerTimeline;
        ProjectFile::limits().slicesPerTimeline = slicesPerTimeline;
        ProjectFileLog captured;
        QVERIFY(loadDocument(document(body)));
        QCOMPARE(captured.textsFrom(QStringLiteral("project/load.cpp")), QStringList{log});
        QCOMPARE(dumpProject(), dump);
    }

    // Opening a pipe that has no writer would block, and reading /dev/zero would never end, so a
    // loader that opened these paths would hang the test. The refusal has to come from the kind of
    // path alone, and the timeline stays.
    void whatIsNoFileIsRefusedWithoutOpeningIt()
    {
        Project *project = Project::instance();
        project->addTimeline();
        const QString fifo = m_dir.filePath(QStringLiteral("pipe.zpr"));
        QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        for (const QString &path : {fifo, m_dir.path(), QStringLiteral("/dev/zero")}) {
            // A new spy for each path, so the count is 1 every time.
            QSignalSpy failed(project, &Project::loadFailed);
            project->setLocalFilename(path);
            QVERIFY(!project->load());
            QCOMPARE(failed.count(), 1);
            QCOMPARE(failed.at(0).at(0).toString(), path + QStringLiteral(" is not a file."));
            QCOMPARE(project->timelineList().size(), 1);
        }
    }

    // The shape check reads the text as the reader will: whatever the encoding, the same file.
    void encodingsReadAsDeclared_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // The first name is a letter outside ASCII, two bytes in UTF-8 but one in ISO-8859-1, so
        // decoding with the wrong codec shows in the name.
        const QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"%1\"?>\n<Project>"
                                            "<Timelines><Timeline Name=\"\u00e4\"/><Timeline "
                                            "Name=\"B\"><Transition><DestIndices>0,1,</DestIndices>"
                                            "</Transition></Timeline></Timelines></Project>");
        QTest::newRow("UTF-8") << text.arg(QStringLiteral("UTF-8")).toUtf8();
        QTest::newRow("UTF-16 with a byte order mark")
                << QTextCodec::codecForName("UTF-16")->fromUnicode(text.arg("UTF-16"));
        QTest::newRow("UTF-16LE without a mark")
                << QTextCodec::codecForName("UTF-16LE")->fromUnicode(text.arg("UTF-16"));
        QTest::newRow("ISO-8859-1") << text.arg(QStringLiteral("ISO-8859-1")).toLatin1();
    }
    void encodingsReadAsDeclared()
    {
        QFETCH(QByteArray, bytes);
        QVERIFY(loadDocument(bytes));
        const QList<Timeline *> &timelines = Project::instance()->timelineList();
        QCOMPARE(timelines.size(), 2);
        QCOMPARE(timelines.first()->name(), QStringLiteral("\u00e4"));
        // A destination may name a timeline that comes later in the file.
        QCOMPARE(timelines.at(1)->transition()->destinationIndices(), (QList<int>{0, 1}));
    }

private:
    static QByteArray document(const QByteArray &body)
    {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project>" + body + "</Project>";
    }

    // True only if every byte was accepted. Opening for writing empties an existing file, and the
    // QFile closes on return, so the content is on disk before a load reads it.
    static bool writeFile(const QString &path, const QByteArray &content)
    {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
    }

    // Gives the result of load(), or false if the file could not be written. The file name is the
    // same each time, so a second call in one test overwrites the first file; the project then has
    // to come from memory, as toXml() does.
    bool loadFile(const QByteArray &content)
    {
        const QString path = m_dir.filePath(QStringLiteral("load.zpr"));
        if (!writeFile(path, content))
            return false;
        Project::instance()->setLocalFilename(path);
        return Project::instance()->load();
    }

    // Shared by all tests of the run and removed with its content when the test object is
    // destroyed.
    QTemporaryDir m_dir;
};

// Runs on a QCoreApplication, so no display is needed. The moc output is included below because a
// class with Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(TestProjectFileLoad)
#include "tst_projectfileload.moc"

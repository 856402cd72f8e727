/*
 * Builds XML project documents that are oversized, deeply nested or repetitive, loads each one
 * through loadDocument and checks what is left afterwards. A row's name selects the document in
 * hostile(), and its flag says whether the load must fail. Files that load are measured against
 * ProjectFile::limits(), while refused ones must leave the earlier timeline in place.
 * Project::instance() and the limits are shared by all tests, so cleanup() resets both between
 * rows.
 */
#include "controller/pluginloader.h"
#include "outputs/slicedoutput.h"
#include "processmemory.h"
#include "project/projectfile.h"
#include "projectfiletest.h"
#include "projectfixture.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QtTest>

#include <cstdio>

namespace {

// Bounds the growth in resident memory during a load, not the total size of the process.
constexpr qint64 modelBoundMiB = 512;

// The body goes in verbatim, without escaping, so callers must pass well-formed XML.
QByteArray document(const QByteArray &body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project>" + body + "</Project>";
}

// The range of 1000 keeps the timeline short, so long lists placed inside it far exceed what its
// length calls for.
QByteArray timelines(const QByteArray &inside)
{
    return "<Timelines><Timeline Name=\"T\"><RightRange>1000</RightRange>" + inside
           + "</Timeline></Timelines>";
}

// A Timeline start tag with 100 000 attributes, built without an allocation per attribute.
QByteArray manyAttributes()
{
    QByteArray element = "<Timeline";
    // The longest attribute, for 99999, takes 11 characters, and all of them together come to
    // 1,088,890, so the buffer never has to grow.
    element.reserve(1200000);
    char attribute[32];
    for (int i = 0; i < 100000; ++i)
        element.append(attribute, std::snprintf(attribute, sizeof attribute, " a%d=\"1\"", i));
    // The tag is left open; callers append "/>" to finish it.
    return element;
}

// The files a hostile user might hand over, each built by its name.
QByteArray hostile(const QString &kind)
{
    if (kind == QLatin1String("tiny file that expands")) {
        // 16 timelines of 17 rows at the longest length: 17.8 million slices asked for.
        const QByteArray output = "<Output Name=\"d\" Type=\"Digital\" Index=\"0\"/>";
        // Each row spans 65535 slices at this range, so 16 × 17 × 65535 = 17,825,520 slices come
        // from about 13 KB of text.
        const QByteArray timeline = "<Timeline Name=\"T\"><RightRange>3276750</RightRange><Outputs>"
                                    + output.repeated(17) + "</Outputs></Timeline>";
        return document("<Timelines>" + timeline.repeated(16) + "</Timelines>");
    }
    if (kind == QLatin1String("long comment"))
        return document("<Comments><Comment><Text>" + QByteArray(4 * 1024 * 1024, 'c')
                        + "</Text></Comment></Comments>");
    if (kind == QLatin1String("many comments"))
        return document(
                "<Comments>"
                + QByteArray("<Comment><Text>c</Text><X>1</X><Y>2</Y></Comment>").repeated(50000)
                + "</Comments>");
    // Two million entries in about 4 MB of text; the load must succeed with the list held to
    // destinationsPerTransition.
    if (kind == QLatin1String("long destination list"))
        return document(timelines("<Transition><DestIndices>" + QByteArray("0,").repeated(2000000)
                                  + "</DestIndices></Transition>"));
    if (kind == QLatin1String("long rows in a short timeline"))
        return document(
                timelines(QByteArray("<Output Name=\"d\" Type=\"Digital\" Index=\"0\"><Slices>"
                                     + QByteArray("1,").repeated(70000) + "</Slices></Output>")
                                  .repeated(40)));
    // Every level is closed again, so a refusal can't be put down to malformed XML.
    if (kind == QLatin1String("deep nesting"))
        return document(QByteArray("<a>").repeated(100000) + QByteArray("</a>").repeated(100000));
    if (kind == QLatin1String("many attributes"))
        return document("<Timelines>" + manyAttributes() + "/></Timelines>");
    if (kind == QLatin1String("many attributes, in UTF-16")) {
        const QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<Project><Timelines>"
                                + manyAttributes() + "/></Timelines></Project>";
        // The text is plain ASCII, so fromLatin1 loses nothing, and the encoded bytes match the
        // encoding named in the declaration.
        return QTextCodec::codecForName("UTF-16")->fromUnicode(QString::fromLatin1(text));
    }
    if (kind == QLatin1String("flood of unknown elements"))
        return document(QByteArray("<u/>").repeated(3000000));
    if (kind == QLatin1String("unknown elements below the cap"))
        return document(QByteArray("<u/>").repeated(100000));
    // The text alone is one byte over the default file limit, so the document is too large
    // whatever the surrounding tags add.
    if (kind == QLatin1String("too large"))
        return document("<Comments><Comment><Text>"
                        + QByteArray(int(ProjectFile::Limits().fileBytes) + 1, 't')
                        + "</Text></Comment></Comments>");
    // An unknown name gives an empty array, which staysWithinBounds() rejects before loading, so a
    // mistyped row can't pass unnoticed.
    return QByteArray();
}

// Counts sliced outputs only; the cast gives null for other kinds and they are skipped.
qint64 slicesHeld()
{
    qint64 slices = 0;
    for (const Timeline *timeline : Project::instance()->timelineList()) {
        for (const Output *output : timeline->outputList()) {
            if (const auto *sliced = qobject_cast<const SlicedOutput *>(output))
                slices += sliced->sliceCount();
        }
    }
    return slices;
}

} // namespace

// Files made to exhaust the reader: each is read within the bounds or refused with the open
// project kept, and the log stays a few lines long.
class TestProjectFileHostile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Nothing creates "none" inside the fresh temporary folder, so no plugin installed on the
        // machine can influence the results.
        QVERIFY(PluginLoader::setPluginFolder(QDir(m_dir.path()).filePath("none")));
        QCOMPARE(PluginLoader::instance()->selected(), nullptr);
    }
    void init()
    {
#if defined(__SANITIZE_ADDRESS__)
        // The sanitizer unwinds the stack on every allocation: a twentieth of the slices shows
        // the same cut in seconds instead of minutes.
        ProjectFile::limits().slicesPerProject = ProjectFile::Limits().slicesPerProject / 20;
#endif
    }
    // Qt Test runs this even after a failed check has left the test early, so a lowered limit or
    // leftover project doesn't reach the next row.
    void cleanup()
    {
        ProjectFixture::reset();
        ProjectFile::limits() = ProjectFile::Limits();
    }

    // A row marked false may still lose content: the file has to load, but with its excess cut to
    // the limits.
    void staysWithinBounds_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("refused");
        QTest::newRow("tiny file that expands") << "tiny file that expands" << false;
        QTest::newRow("long comment") << "long comment" << false;
        QTest::newRow("many comments") << "many comments" << false;
        QTest::newRow("long destination list") << "long destination list" << false;
        QTest::newRow("long rows in a short timeline") << "long rows in a short timeline" << false;
        QTest::newRow("unknown elements below the cap")
                << "unknown elements below the cap" << false;
        QTest::newRow("deep nesting") << "deep nesting" << true;
        QTest::newRow("many attributes") << "many attributes" << true;
        QTest::newRow("many attributes, in UTF-16") << "many attributes, in UTF-16" << true;
        QTest::newRow("flood of unknown elements") << "flood of unknown elements" << true;
        QTest::newRow("too large") << "too large" << true;
    }
    void staysWithinBounds()
    {
        QFETCH(QString, kind);
        QFETCH(bool, refused);
        const ProjectFile::Limits &limits = ProjectFile::limits();
        Project *project = Project::instance();
        // A recognisable timeline that a refused load must leave untouched and a successful one
        // must replace.
        project->addTimeline();
        project->timelineList().first()->setName(QStringLiteral("Kept"));
        QSignalSpy failed(project, &Project::loadFailed);

        QByteArray file = hostile(kind);
        QVERIFY(!file.isEmpty());
        // The document is built first, so neither its bytes nor the temporaries used in building
        // it count as growth.
        QVERIFY(ProcessMemory::resetPeak());
        const qint64 before = ProcessMemory::residentKiB();
        bool loaded = false;
        {
            ProjectFileLog captured;
            loaded = loadDocument(file);
            file.clear();
            // Leaves room for two kinds of complaint, each with its full quota and a closing
            // count, plus two further lines.
            QVERIFY2(captured.texts().size() <= 2 * limits.complaintsPerKind + 4,
                     qPrintable(QString::number(captured.texts().size())));
            for (const QString &line : captured.texts())
                QVERIFY2(line.size() < 300, qPrintable(line.left(300)));
        }
        // Taken from the peak, so memory the reader has already released still counts. Refused
        // files are held to the same bound.
        const qint64 grownMiB = (ProcessMemory::peakKiB() - before) / 1024;
        QVERIFY2(grownMiB < modelBoundMiB, qPrintable(QStringLiteral("%1 MiB").arg(grownMiB)));

        QCOMPARE(loaded, !refused);
        if (refused) {
            QCOMPARE(failed.count(), 1);
            QCOMPARE(project->timelineList().size(), 1);
            QCOMPARE(project->timelineList().first()->name(), QStringLiteral("Kept"));
            return;
        }
        QCOMPARE(failed.count(), 0);
        const qint64 held = slicesHeld();
        QVERIFY(held <= limits.slicesPerProject);
        if (kind == QLatin1String("tiny file that expands")) {
            // What the project can hold, timeline by timeline in file order.
            QVERIFY(held > limits.slicesPerProject - 65535);
            // All 16 timelines stay even when the slice budget runs out before their rows are
            // made; a 17th would mean "Kept" had survived.
            QCOMPARE(project->timelineList().size(), 16);
            // The first timeline draws on the budget before the others, so its row count follows
            // from the tighter of the two limits, capped at the 17 rows the file asks for.
            const qint64 rows = std::min(limits.slicesPerTimeline, limits.slicesPerProject) / 65535;
            QCOMPARE(project->timelineList().first()->outputList().size(),
                     int(std::min<qint64>(rows, 17)));
        }
        QVERIFY(project->commentList().size() <= limits.commentsPerHolder);
        for (const Comment *comment : project->commentList())
            QVERIFY(comment->text().size() <= limits.commentLength);
        for (const Timeline *timeline : project->timelineList()) {
            QVERIFY(timeline->outputList().size() <= limits.outputsPerTimeline);
            QVERIFY(timeline->transition()->destinationIndices().size()
                    <= limits.destinationsPerTransition);
        }
    }

    // The first complaints of a kind, then how many more there were.
    void repeatedComplaintsEndInOneCount()
    {
        ProjectFileLog captured;
        QVERIFY(loadDocument(hostile(QStringLiteral("unknown elements below the cap"))));
        const int shown = ProjectFile::limits().complaintsPerKind;
        // Only lines logged from the loader's source are compared, so messages from elsewhere
        // don't upset the count.
        const QStringList lines = captured.textsFrom(QStringLiteral("project/load.cpp"));
        QCOMPARE(lines.size(), shown + 1);
        for (int i = 0; i < shown; ++i)
            QCOMPARE(lines.at(i), QStringLiteral("Project::load unknown token: u"));
        // With a quota of 10, for example, ten identical lines would be followed by "... and 99990
        // more".
        QCOMPARE(lines.last(), QStringLiteral("... and %1 more").arg(100000 - shown));
    }

private:
    QTemporaryDir m_dir;
};

QTEST_GUILESS_MAIN(TestProjectFileHostile)
#include "tst_projectfilehostile.moc"

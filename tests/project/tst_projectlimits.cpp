#include "controller/pluginloader.h"
#include "controller/testplugin/testpluginfolder.h"
#include "outputs/slicedoutput.h"
#include "processmemory.h"
#include "project/comment.h"
#include "project/projectlimits.h"
#include "projectfiletest.h"
#include "projectfixture.h"
#include "undo/undorecorder.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>

#if defined(__SANITIZE_ADDRESS__)
#define ZANTIRO_ADDRESS_SANITIZER
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZANTIRO_ADDRESS_SANITIZER
#endif
#endif

namespace {

// An edit of the kind named, done enough times to go beyond the (lowered) limit; the value it
// left, to compare with what the limit keeps.
int editBeyond(const QString &edit, Timeline *timeline)
{
    ProjectLimits &limits = ProjectLimits::current();
    if (edit == QLatin1String("outputs")) {
        limits.outputsPerTimeline = 3;
        for (int i = 0; i < 4; ++i)
            timeline->addOutput(1);
        return timeline->outputList().size();
    }
    if (edit == QLatin1String("sliced outputs")) {
        // 200 slices a row: the third row would take the project to 600.
        limits.slicesPerProject = 500;
        for (int i = 0; i < 3; ++i)
            timeline->addOutput(1 + i);
        return timeline->outputList().size();
    }
    if (edit == QLatin1String("non-sliced outputs")) {
        // The audio track holds no slices: only the count stops it.
        limits.slicesPerProject = 200;
        timeline->addOutput(1);
        timeline->addOutput(0);
        return timeline->outputList().size();
    }
    if (edit == QLatin1String("length")) {
        timeline->setRightRange(3276750 + 1000);
        return timeline->rightRange();
    }
    if (edit == QLatin1String("length with rows")) {
        // Two rows in 500 slices: 250 each.
        timeline->addOutput(1);
        timeline->addOutput(2);
        limits.slicesPerProject = 500;
        timeline->setRightRange(20000);
        return timeline->rightRange();
    }
    if (edit == QLatin1String("length of another timeline")) {
        timeline->addOutput(1);
        Project::instance()->addTimeline();
        Timeline *other = Project::instance()->timelineList().last();
        other->addOutput(1);
        limits.slicesPerProject = 500;
        other->setRightRange(20000);
        return other->rightRange();
    }
    if (edit == QLatin1String("comments")) {
        limits.commentsPerHolder = 3;
        for (int i = 0; i < 4; ++i)
            timeline->addComment(10 * i, 10);
        return timeline->commentList().size();
    }
    if (edit == QLatin1String("scene comments")) {
        limits.commentsPerHolder = 2;
        for (int i = 0; i < 3; ++i)
            Project::instance()->addComment(10 * i, 10);
        return Project::instance()->commentList().size();
    }
    if (edit == QLatin1String("comment text")) {
        limits.commentLength = 10;
        timeline->addComment(5, 5);
        Comment *comment = timeline->commentList().first();
        comment->setText(QStringLiteral("0123456789abc"));
        return comment->text().size();
    }
    if (edit == QLatin1String("destinations")) {
        QList<int> destinations;
        for (int i = 0; i < 17; ++i)
            destinations << 0;
        timeline->transition()->setDestinationIndices(destinations);
        return timeline->transition()->destinationIndices().size();
    }
    return -1;
}

} // namespace

// The editor never builds a project that its own reader would cut: each edit stops at the limit
// the reader keeps, and says why.
class TestProjectLimits : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_folder.addPlugin(QStringLiteral("plugin.so")));
        QVERIFY(m_folder.install());
        TestPluginFolder::configure(TestPluginFolder::halvorn());
        PluginLoader::instance()->refreshControllers();
        QVERIFY(PluginLoader::instance()->selected());
    }
    void init()
    {
        ProjectFixture::reset();
        Project::instance()->addTimeline();
    }
    void cleanup()
    {
        ProjectLimits::current() = ProjectLimits();
        ProjectFixture::reset();
    }

    void editsStopAtTheLimit_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<int>("kept");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a fourth output of three") << "outputs" << 3 << "as many as a timeline";
        QTest::newRow("a row beyond the project's slices")
                << "sliced outputs" << 2 << "a project holds at most 500 slices";
        QTest::newRow("an output beyond the count only") << "non-sliced outputs" << 2 << "";
        QTest::newRow("longer than the controller counts")
                << "length" << 3276750 << "the controller counts at most 65535 slices";
        QTest::newRow("longer than the project's slices")
                << "length with rows" << 12500 << "its 2 outputs would hold more than";
        QTest::newRow("longer, with the other timeline's slices")
                << "length of another timeline" << 15000 << "its 1 outputs would hold more than";
        QTest::newRow("a fourth comment of three") << "comments" << 3 << "already 3 comments";
        QTest::newRow("a third scene comment of two")
                << "scene comments" << 2 << "already 2 comments";
        QTest::newRow("a comment longer than it holds")
                << "comment text" << 10 << "at most 10 characters";
        QTest::newRow("17 destinations") << "destinations" << 1 << "at most 16 timelines";
    }
    void editsStopAtTheLimit()
    {
        QFETCH(QString, edit);
        QFETCH(int, kept);
        QFETCH(QString, reason);
        QLocale::setDefault(QLocale::c());
        QSignalSpy refused(Project::instance(), &Project::editRefused);
        QCOMPARE(editBeyond(edit, Project::instance()->timelineList().first()), kept);
        if (reason.isEmpty()) {
            // Beyond the slices, but an output without slices: added.
            QCOMPARE(refused.count(), 0);
            return;
        }
        QCOMPARE(refused.count(), 1);
        const QString told = refused.first().first().toString();
        QVERIFY2(told.contains(reason), qPrintable(told));
    }

    // Undo of a held edit goes back to before it: the hold is part of the edit, not a step.
    void aHeldLengthUndoesToTheLengthBefore()
    {
        Timeline *timeline = Project::instance()->timelineList().first();
        Project::instance()->history()->clear();
        timeline->setRightRange(5000000);
        QCOMPARE(timeline->rightRange(), 3276750);
        Project::instance()->undo();
        QCOMPARE(timeline->rightRange(), 10000);
    }

    // Every limit reached at once, in a file of 16.7 million slices; it reopens as it was saved,
    // nothing cut and nothing said, and the editor refuses the next row.
    void aProjectAtTheLimitsReopensWhole()
    {
        ProjectLimits &limits = ProjectLimits::current();
#if defined(ZANTIRO_ADDRESS_SANITIZER)
        // The sanitizer makes a full-sized round trip take minutes; a 64th shows the same.
        limits.slicesPerProject /= 64;
        limits.slicesPerTimeline /= 64;
#endif
        Project *project = Project::instance();
        project->clearTimelines();
        QCOMPARE(project->timelineList().size(), 0);
        // Built unrecorded: the steps of the whole build would be a second copy of it.
        UndoRecorder *const recorder = UndoRecorder::document();
        UndoRecorder::install(nullptr);
        for (int t = 0; t < limits.timelines; ++t)
            project->addTimeline();
        project->addTimeline();
        QCOMPARE(project->timelineList().size(), limits.timelines);
        const QString longText(limits.commentLength, QChar(0x00e4));
        fillComments(*project, longText);
        qint64 budget = limits.slicesPerProject;
        for (int t = 0; t < limits.timelines; ++t) {
            Timeline *timeline = project->timelineList().at(t);
            QList<int> destinations;
            for (int d = 0; d < limits.destinationsPerTransition; ++d)
                destinations << d % limits.timelines;
            timeline->transition()->setDestinationIndices(destinations);
            fillComments(*timeline, longText);
            // The first timeline holds as many outputs as one can, short; the others rows at
            // the longest length while the project has room for them.
            const int slices = t == 0 ? 64 : limits.slicesPerRow;
            timeline->setRightRange(slices * SlicedOutput::sliceLength);
            int rows = 0;
            while (rows < limits.outputsPerTimeline && budget >= slices
                   && qint64(rows + 1) * slices <= limits.slicesPerTimeline) {
                addRow(timeline, rows++, slices);
                budget -= slices;
            }
        }
        UndoRecorder::install(recorder);
        QVERIFY(budget < limits.slicesPerRow);
        QCOMPARE(project->timelineList().first()->outputList().size(), limits.outputsPerTimeline);

        QSignalSpy refused(project, &Project::editRefused);
        Timeline *longest = project->timelineList().at(1);
        const int rowsBefore = longest->outputList().size();
        longest->addOutput(1);
        QCOMPARE(longest->outputList().size(), rowsBefore);
        QCOMPARE(refused.count(), 1);

        const QByteArray saved = project->toXml();
        QVERIFY(saved.size() <= limits.fileBytes);
        QSignalSpy cut(project, &Project::loadCut);
        QSignalSpy failed(project, &Project::loadFailed);
        ProjectFileLog log;
        QVERIFY(ProcessMemory::resetPeak());
        const qint64 before = ProcessMemory::residentKiB();
        QVERIFY(loadDocument(saved));
        // The old project and the new one side by side, with the file's bytes.
        const qint64 grownMiB = (ProcessMemory::peakKiB() - before) / 1024;
        QVERIFY2(grownMiB < 512, qPrintable(QStringLiteral("%1 MiB").arg(grownMiB)));
        QCOMPARE(cut.count(), 0);
        QCOMPARE(failed.count(), 0);
        QCOMPARE(log.textsFrom(QStringLiteral("project/load.cpp")), QStringList());
        QCOMPARE(project->cutPath(), QString());
        QVERIFY(project->toXml() == saved);
    }

    // A file made elsewhere, beyond the limits: the user is told what was left out, and Save is
    // to ask before it writes over that file, until it has been saved.
    void aCutFileSaysWhatWasLeftOut()
    {
        ProjectLimits::current().commentsPerHolder = 2;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("elsewhere.zpr"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<?xml version=\"1.0\"?><Project><Comments>"
                   + QByteArray("<Comment><Text>c</Text></Comment>").repeated(3)
                   + "</Comments><Timelines><Timeline Name=\"Long\"><RightRange>4000000"
                     "</RightRange></Timeline></Timelines></Project>");
        file.close();
        Project *project = Project::instance();
        QSignalSpy cut(project, &Project::loadCut);
        project->setLocalFilename(path);
        QVERIFY(project->load());
        QCOMPARE(cut.count(), 1);
        const QStringList parts = cut.first().at(1).toStringList();
        QCOMPARE(parts,
                 (QStringList{QStringLiteral("more than 2 comments on the scene"),
                              QStringLiteral(
                                      "timeline \"Long\" of 4000000 ms cut to 3276750 ms")}));
        const QString told = cut.first().first().toString();
        QVERIFY2(told.contains(path) && told.contains(parts.last()), qPrintable(told));
        QCOMPARE(project->cutPath(), path);

        project->saveProject();
        QCOMPARE(project->cutPath(), QString());
    }

private:
    static void fillComments(CommentHolder &holder, const QString &text)
    {
        while (holder.commentList().size() < ProjectLimits::current().commentsPerHolder)
            holder.addComment(holder.commentList().size() + 1, 7);
        for (Comment *comment : holder.commentList())
            comment->setText(text);
    }

    static void addRow(Timeline *timeline, int number, int slices)
    {
        // Outputs bound to one connector share its name.
        Output *output = Output::create(QStringLiteral("Row %1").arg(number % 6),
                                        Output::DIGITAL,
                                        number % 6,
                                        nullptr,
                                        false,
                                        nullptr);
        timeline->appendOutput(output);
        QVector<qint16> values(slices);
        for (int i = 0; i < slices; ++i)
            values[i] = qint16((i + number) % 3 == 0 ? 100 : 0);
        static_cast<SlicedOutput *>(output)->restoreRow(slices, 0, values);
    }

    TestPluginFolder m_folder;
};

QTEST_GUILESS_MAIN(TestProjectLimits)
#include "tst_projectlimits.moc"

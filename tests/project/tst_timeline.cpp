#include "project/comment.h"
#include "project/project.h"
#include "project/timeline.h"

#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

class TestTimeline : public QObject
{
    Q_OBJECT

private slots:
    void defaults()
    {
        Timeline timeline;
        QCOMPARE(timeline.rightRange(), 10000);
        QCOMPARE(timeline.name(), QString());
        QVERIFY(timeline.comments().isEmpty());
        QCOMPARE(timeline.transition()->parent(), nullptr);
        QCOMPARE(timeline.property("transition").value<Transition *>(), timeline.transition());
    }

    void rightRangeEmitsOnlyOnChange_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("emitted");
        QTest::newRow("same") << 10000 << 0;
        QTest::newRow("longer") << 180000 << 1;
        QTest::newRow("shorter") << 2049 << 1;
        QTest::newRow("zero") << 0 << 1;
    }
    void rightRangeEmitsOnlyOnChange()
    {
        QFETCH(int, value);
        QFETCH(int, emitted);
        Timeline timeline;
        Project *project = Project::instance();
        project->setSaveDirty(false);
        project->setDeployDirty(false);
        QSignalSpy range(&timeline, &Timeline::rightRangeChanged);
        QSignalSpy changed(&timeline, &Timeline::timelineChanged);
        timeline.setProperty("rightRange", value);
        QCOMPARE(timeline.rightRange(), value);
        QCOMPARE(range.count(), emitted);
        QCOMPARE(changed.count(), emitted);
        if (emitted)
            QCOMPARE(range.at(0).at(0).toInt(), value);
        QCOMPARE(project->saveDirty(), bool(emitted));
        QCOMPARE(project->deployDirty(), bool(emitted));
    }

    void nameEmitsEvenUnchanged()
    {
        Timeline timeline;
        timeline.setName(QStringLiteral("Crypt"));
        Project *project = Project::instance();
        project->setSaveDirty(false);
        project->setDeployDirty(false);
        QStringList events;
        connect(&timeline, &Timeline::nameChanged, this, [&](const QString &n) { events << n; });
        connect(&timeline, &Timeline::timelineChanged, this, [&] { events << "changed"; });
        timeline.setName(QStringLiteral("Crypt"));
        QCOMPARE(events, (QStringList{"Crypt", "changed"}));
        QVERIFY(project->saveDirty());
        QVERIFY(project->deployDirty());
    }

    void commentsMarkOnlySaveDirty()
    {
        Timeline timeline;
        Project *project = Project::instance();
        project->setSaveDirty(false);
        project->setDeployDirty(false);
        QSignalSpy changed(&timeline, &Timeline::timelineChanged);
        timeline.addComment(100, 20);
        QVERIFY(project->saveDirty());
        QVERIFY(!project->deployDirty());
        QCOMPARE(changed.count(), 0);
    }

    void destructionTakesTheCommentsAlong()
    {
        auto *timeline = new Timeline();
        timeline->addComment();
        QPointer<QObject> comment = timeline->commentList().first();
        delete timeline;
        QVERIFY(comment.isNull());
    }
};

QTEST_MAIN(TestTimeline)
#include "tst_timeline.moc"

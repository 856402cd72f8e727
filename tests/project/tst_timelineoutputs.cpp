/*
 * Checks how Timeline::addOutput() turns an entry of the selected controller's output list into an
 * output of the timeline's own. The controllers come from a test plug-in that is installed once;
 * before each test it is configured anew and PluginLoader refreshes, so a test starts from the
 * halvorn() set unless it configures another. An index that cannot be resolved must leave the
 * timeline untouched and silent.
 */
#include "controller/pluginloader.h"
#include "controller/testplugin/testpluginfolder.h"
#include "outputs/servooutput.h"
#include "project/project.h"
#include "project/timeline.h"

#include <QSignalSpy>
#include <QtTest>

// Adding controller outputs to a timeline, with the test plug-in's controllers.
class TestTimelineOutputs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_folder.addPlugin(QStringLiteral("plugin.so")));
        QVERIFY(m_folder.install());
    }

    // Qt Test calls this before each data row too, so a row that configured other controllers
    // leaves nothing behind for the next.
    void init()
    {
        TestPluginFolder::configure(TestPluginFolder::halvorn());
        PluginLoader::instance()->refreshControllers();
    }

    void addOutputCopiesTheControllerOutput()
    {
        Timeline timeline;
        timeline.setRightRange(3000);
        Output *source = qobject_cast<Output *>(
                PluginLoader::instance()->selected()->outputs().at(9)); // Servo 1
        // Cleared so that isNew() being true on the copy shows that the flag is set afresh and not
        // taken over.
        source->setIsNew(false);
        Project *project = Project::instance();
        project->setSaveDirty(false);
        project->setDeployDirty(false);
        QStringList events;
        connect(&timeline, &Timeline::outputsChanged, this, [&](const QList<QObject *> &list) {
            events << QStringLiteral("outputs %1").arg(list.size());
        });
        connect(&timeline, &Timeline::timelineChanged, this, [&] { events << "changed"; });

        timeline.addOutput(9);

        QCOMPARE(events, (QStringList{"outputs 1", "changed"}));
        auto *servo = qobject_cast<ServoOutput *>(timeline.outputList().first());
        QVERIFY(servo);
        QVERIFY(servo != source);
        QCOMPARE(servo->parent(), &timeline);
        // The index is 0 although the output sits at position 9 of the controller's list, so the
        // two must not be mixed up.
        QCOMPARE(servo->index(), 0);
        QCOMPARE(servo->name(), QStringLiteral("Servo 1"));
        QVERIFY(servo->isNew());
        QCOMPARE(servo->nameHolder(), source->nameHolder());
        // One slice covers 50 units of the length: 3000 / 50 = 60, and after the later change
        // 10000 / 50 = 200.
        QCOMPARE(servo->sliceCount(), 60);
        QVERIFY(project->saveDirty());
        QVERIFY(project->deployDirty());

        timeline.setRightRange(10000);
        QCOMPARE(servo->sliceCount(), 200);
    }

    void everyConnectorCanBeAdded()
    {
        Timeline timeline;
        const int count = PluginLoader::instance()->selected()->outputs().size();
        for (int i = 0; i < count; ++i)
            timeline.addOutput(i);
        QCOMPARE(timeline.outputList().size(), 12);
        QCOMPARE(timeline.outputList().first()->type(), Output::AUDIO);
        for (Output *output : timeline.outputList()) {
            if (auto *sliced = qobject_cast<SlicedOutput *>(output))
                QCOMPARE(sliced->sliceCount(), 200);
        }
    }

    void addOutputIgnoresWhatItCannotAdd_data()
    {
        QTest::addColumn<QByteArray>("controllers");
        QTest::addColumn<int>("index");
        QTest::newRow("negative") << TestPluginFolder::halvorn() << -1;
        // The list has 12 entries, so 11 is the last valid index and 12 is one past the end.
        QTest::newRow("count") << TestPluginFolder::halvorn() << 12;
        QTest::newRow("no controller") << QByteArray() << 0;
        QTest::newRow("no outputs") << QByteArray("Bare|1") << 0;
    }
    void addOutputIgnoresWhatItCannotAdd()
    {
        QFETCH(QByteArray, controllers);
        QFETCH(int, index);
        // Replaces what init() set up; the refresh has to follow before addOutput() looks at the
        // selected controller.
        TestPluginFolder::configure(controllers);
        PluginLoader::instance()->refreshControllers();
        Timeline timeline;
        QSignalSpy outputs(&timeline, &Timeline::outputsChanged);
        QSignalSpy changed(&timeline, &Timeline::timelineChanged);
        timeline.addOutput(index);
        QVERIFY(timeline.outputList().isEmpty());
        QCOMPARE(outputs.count(), 0);
        QCOMPARE(changed.count(), 0);
    }

    void invokableFromQml()
    {
        Timeline timeline;
        // invokeMethod() returns false for a method the meta-object does not know, so this fails
        // if addOutput() stops being invokable.
        QVERIFY(QMetaObject::invokeMethod(&timeline, "addOutput", Q_ARG(int, 1)));
        QCOMPARE(timeline.outputs().size(), 1);
        QVERIFY(QMetaObject::invokeMethod(&timeline,
                                          "removeOutput",
                                          Q_ARG(Output *, timeline.outputList().first())));
        QVERIFY(timeline.outputs().isEmpty());
    }

private:
    TestPluginFolder m_folder;
};

QTEST_GUILESS_MAIN(TestTimelineOutputs)
#include "tst_timelineoutputs.moc"

/*
 * Checks how the outputs of a Timeline bind to those of the selected controller. A configuration
 * string tells the test plug-in which controllers to offer, refreshControllers rebuilds them, and
 * a change of selection makes timeline outputs look for a partner of the same type and the same
 * rank within that type. A match brings the partner's name and pinout; without one the old binding
 * stays and an error is raised. The loader is shared by all tests, so the configuration and
 * selection are set anew before each.
 */
#include "controller/controller.h"
#include "controller/pluginloader.h"
#include "controller/testplugin/testpluginfolder.h"
#include "outputs/output.h"
#include "project/project.h"
#include "project/timeline.h"

#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

namespace {

Controller *controllerAt(int i)
{
    return qobject_cast<Controller *>(PluginLoader::instance()->controllers().at(i));
}

// The position counts outputs of all types from zero, unlike the rank that findOutput takes: the
// second digital output of First has rank 1 but position 2. The pointer is good only until the
// next refresh, which replaces the controllers.
Output *connector(int controller, int position)
{
    return qobject_cast<Output *>(controllerAt(controller)->outputs().at(position));
}

} // namespace

// Timeline outputs follow the selected controller: one process, one loader, one test plug-in.
class TestOutputBinding : public QObject
{
    Q_OBJECT

private slots:
    // The plug-in folder is filled and installed before the loader is first asked for here. If a
    // check in this slot fails, Qt Test skips the remaining tests.
    void initTestCase()
    {
        QVERIFY(m_folder.addPlugin(QStringLiteral("plugin.so")));
        QVERIFY(m_folder.install());
        m_loader = PluginLoader::instance();
    }

    void init()
    {
        // Semicolons separate controllers, and each ends in its list of outputs. First offers
        // digital a, relay b and digital c; Second offers relay r and digital x; Third has no
        // digital output. The tests below depend on this layout.
        TestPluginFolder::configure("First|1|0||D:a,R:b,D:c;Second|0|0||R:r,D:x;Third|0|0||S");
        // An earlier test may have left another index selected. Clearing it first means the 0
        // checked below was chosen by the refresh.
        m_loader->setSelectedIndex(-1);
        m_loader->refreshControllers();
        QCOMPARE(m_loader->selectedIndex(), 0);
    }

    // n counts from zero among outputs of one type, so digital 1 is c because relay b is skipped.
    // A tolerant search falls back to the last output of the type, so 7 also gives c, but it never
    // substitutes another type.
    void findOutput_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("n");
        QTest::addColumn<bool>("exact");
        QTest::addColumn<QString>("found");
        QTest::newRow("first digital") << int(Output::DIGITAL) << 0 << true << "a";
        QTest::newRow("second digital skips the relay") << int(Output::DIGITAL) << 1 << true << "c";
        QTest::newRow("third digital, exact") << int(Output::DIGITAL) << 2 << true << "";
        QTest::newRow("third digital, tolerant") << int(Output::DIGITAL) << 2 << false << "c";
        QTest::newRow("far digital, tolerant") << int(Output::DIGITAL) << 7 << false << "c";
        QTest::newRow("relay") << int(Output::RELAY) << 0 << true << "b";
        QTest::newRow("no audio, exact") << int(Output::AUDIO) << 0 << true << "";
        QTest::newRow("no audio, tolerant") << int(Output::AUDIO) << 0 << false << "";
    }
    void findOutput()
    {
        QFETCH(int, type);
        QFETCH(int, n);
        QFETCH(bool, exact);
        QFETCH(QString, found);
        Output *output = controllerAt(0)->findOutput(Output::OutputType(type), n, exact);
        // A null result becomes an empty name, so one column can state both a hit and a miss.
        QCOMPARE(output ? output->name() : QString(), found);
    }

    void tolerantFindOnSixDigitalOutputsGivesTheSixth()
    {
        TestPluginFolder::configure(TestPluginFolder::halvorn());
        m_loader->refreshControllers();
        Output *sixth = controllerAt(0)->findOutput(Output::DIGITAL, 7, false);
        QVERIFY(sixth);
        QCOMPARE(sixth->name(), QStringLiteral("Digital 6"));
        QCOMPARE(controllerAt(0)->findOutput(Output::DIGITAL, 7, true), nullptr);
    }

    // Two timelines hold separate Output objects for position 2. They share only the connector's
    // name holder, which is how a rename in one reaches the other.
    void renameReachesControllerAndEveryBoundOutput()
    {
        Timeline one;
        Timeline two;
        one.addOutput(2);
        two.addOutput(2);
        Output *a = one.outputList().first();
        Output *b = two.outputList().first();
        QSignalSpy source(connector(0, 2), &Output::nameChanged);
        QSignalSpy other(b, &Output::nameChanged);
        a->setName(QStringLiteral("Coffin"));
        QCOMPARE(connector(0, 2)->name(), QStringLiteral("Coffin"));
        QCOMPARE(b->name(), QStringLiteral("Coffin"));
        QCOMPARE(source.count(), 1);
        QCOMPARE(other.count(), 1);
    }

    void noMatchKeepsTheNameAndRaisesTheError()
    {
        Timeline timeline;
        timeline.addOutput(2); // DIGITAL 1, "c"
        Output *output = timeline.outputList().first();
        QSignalSpy name(output, &Output::nameChanged);
        QSignalSpy changed(output, &Output::outputChanged);
        // The output has rank 1 among digital outputs and Second has only rank 0. Binding searches
        // exactly here; a tolerant search would have moved it to x.
        m_loader->setSelectedIndex(1); // one digital output only
        QCOMPARE(output->name(), QStringLiteral("c"));
        QVERIFY(output->errorHolder()->error());
        QCOMPARE(output->errorHolder()->errorString(),
                 QStringLiteral("The controller Second does not have an output that matches c"));
        QCOMPARE(name.count(), 0);
        QCOMPARE(changed.count(), 0);
        // Still lights the connector it had.
        emit output->isActiveChanged(true);
        // Changing the selection does not destroy the controllers, so the connector on First still
        // exists and can light up.
        QVERIFY(connector(0, 2)->pinoutObject()->isActive());
    }

    void laterMatchClearsTheErrorAndAdoptsTheName()
    {
        Timeline timeline;
        timeline.addOutput(0); // DIGITAL 0, "a"
        Output *output = timeline.outputList().first();
        // Third has no digital output, so this raises the error. The spies are created afterwards
        // and count only what the second switch causes.
        m_loader->setSelectedIndex(2);
        QVERIFY(output->errorHolder()->error());
        QSignalSpy name(output, &Output::nameChanged);
        QSignalSpy changed(output, &Output::outputChanged);
        Project::instance()->setSaveDirty(false);
        m_loader->setSelectedIndex(1);
        QVERIFY(!output->errorHolder()->error());
        QCOMPARE(output->name(), QStringLiteral("x"));
        QCOMPARE(name.count(), 1);
        QCOMPARE(name.at(0).at(0).toString(), QStringLiteral("x"));
        QCOMPARE(changed.count(), 1);
        QVERIFY(Project::instance()->saveDirty());
        // Rank 0 among Second's digital outputs is at position 1, because relay r comes first.
        QCOMPARE(output->pinoutObject(), connector(1, 1)->pinoutObject());
    }

    void rebindingDropsThePreviousBinding()
    {
        Timeline timeline;
        timeline.addOutput(0);
        Output *output = timeline.outputList().first();
        Output *first = connector(0, 0);
        // Switching there, back and there again binds to x twice. A connection left over from the
        // first time would double the signals counted below, and one left on First would let Door
        // through.
        m_loader->setSelectedIndex(1);
        m_loader->setSelectedIndex(0);
        m_loader->setSelectedIndex(1);
        Output *second = connector(1, 1);
        QSignalSpy name(output, &Output::nameChanged);
        second->setName(QStringLiteral("Lid"));
        QCOMPARE(name.count(), 1); // once, from the current holder only
        first->setName(QStringLiteral("Door"));
        QCOMPARE(name.count(), 1);
        QCOMPARE(output->name(), QStringLiteral("Lid"));

        QSignalSpy firstLit(first->pinoutObject(), &Pinout::isActiveChanged);
        QSignalSpy secondLit(second->pinoutObject(), &Pinout::isActiveChanged);
        emit output->isActiveChanged(true);
        QCOMPARE(firstLit.count(), 0);
        QCOMPARE(secondLit.count(), 1);
    }

    void refreshRebindsToTheNewControllerObjects()
    {
        Timeline timeline;
        timeline.addOutput(2);
        timeline.addOutput(2);
        Output *a = timeline.outputList().at(0);
        Output *b = timeline.outputList().at(1);
        // QPointer turns null when its object is destroyed. Checking it straight after the
        // refresh, with no event loop in between, shows that the old controller's objects are
        // already gone when the call returns.
        QPointer<Pinout> oldPinout = a->pinoutObject();
        m_loader->refreshControllers();
        QVERIFY(oldPinout.isNull());
        QCOMPARE(a->pinoutObject(), connector(0, 2)->pinoutObject());
        QCOMPARE(a->nameHolder(), connector(0, 2)->nameHolder());
        QSignalSpy bName(b, &Output::nameChanged);
        a->setName(QStringLiteral("Bat"));
        QCOMPARE(bName.count(), 1);
        QCOMPARE(connector(0, 2)->name(), QStringLiteral("Bat"));
    }

    void controllerGoneKeepsNameAndDropsThePinout()
    {
        Timeline timeline;
        timeline.addOutput(2);
        timeline.addOutput(2);
        Output *a = timeline.outputList().at(0);
        Output *b = timeline.outputList().at(1);
        // The name now differs from the configured c, so the later check proves that the current
        // name survives, not the one from the plug-in.
        a->setName(QStringLiteral("Skull"));
        TestPluginFolder::configure("");
        m_loader->refreshControllers();
        QCOMPARE(m_loader->selected(), nullptr);
        QCOMPARE(a->pinout(), nullptr);
        QCOMPARE(a->name(), QStringLiteral("Skull"));
        // Having no controller at all does not count as a failed match, so no error is raised.
        // Emitting isActiveChanged next only has to get by without a pinout.
        QVERIFY(!a->errorHolder()->error());
        emit a->isActiveChanged(true);
        QSignalSpy bName(b, &Output::nameChanged);
        a->setName(QStringLiteral("Jaw"));
        QCOMPARE(b->name(), QStringLiteral("Jaw"));
        QCOMPARE(bName.count(), 1);
    }

    void outputsOfRemovedTimelinesLeaveNoConnection()
    {
        auto *timeline = new Timeline();
        timeline->addOutput(0);
        delete timeline;
        m_loader->setSelectedIndex(1); // would reach a deleted output if still connected
        m_loader->setSelectedIndex(0);
        QVERIFY(connector(0, 0));
    }

private:
    // A member rather than a local, so that the folder lives as long as the test object and every
    // refresh can still use it.
    TestPluginFolder m_folder;
    PluginLoader *m_loader = nullptr;
};

QTEST_GUILESS_MAIN(TestOutputBinding)
#include "tst_outputbinding.moc"

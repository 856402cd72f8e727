/*
 * Checks how outputs are created, copied and wired to the project. Output::create gives an output
 * a pinout object that it owns and a name holder, while Output::clone shares both with the copy. A
 * rename through one copy therefore shows in the source and its other copies, and an active copy
 * lights the source's pinout. The pinout dies with the source output, but the name holder stays
 * usable for the copies that remain. Project is a process-wide instance, so its flags are reset
 * before they are checked.
 */
#include "controller/pinout.h"
#include "outputs/output.h"
#include "project/project.h"

#include <vxoutputplugininterface/pinout.h>

#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using VxPinout = VxOutputPluginInterface::Pinout;

class TestOutput : public QObject
{
    Q_OBJECT

private slots:
    // QML creates objects through the default constructor. An output made this way has no pinout,
    // so callers must be ready for null from both pinout() and toPluginOutput().
    void qmlConstructionDefaults()
    {
        Output output;
        QCOMPARE(output.type(), Output::DIGITAL);
        QCOMPARE(output.index(), 0);
        QVERIFY(output.isNew());
        QCOMPARE(output.pinout(), nullptr);
        QCOMPARE(output.parent(), nullptr);
        QCOMPARE(output.name(), QString());
        QVERIFY(!output.isActive());
        QCOMPARE(output.toPluginOutput(), nullptr);
    }

    void createMakesItsOwnPinoutAndName_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("withRecord");
        QTest::newRow("audio") << int(Output::AUDIO) << true;
        QTest::newRow("digital") << int(Output::DIGITAL) << true;
        QTest::newRow("relay") << int(Output::RELAY) << false;
        QTest::newRow("servo") << int(Output::RCSERVO) << true;
        QTest::newRow("wireless") << int(Output::WIRELESS) << false;
    }
    void createMakesItsOwnPinoutAndName()
    {
        QFETCH(int, type);
        QFETCH(bool, withRecord);
        QObject owner;
        // BOTTOM and 42 differ from the LEFT and 0 expected without a record, so a record that
        // create ignored would be noticed.
        const VxPinout record(VxPinout::BOTTOM, 42);
        // The smart pointer is declared after owner and is destroyed first. A deleted QObject
        // leaves its parent's child list, which keeps owner from deleting it a second time.
        std::unique_ptr<Output> output(Output::create(QStringLiteral("Fog"),
                                                      Output::OutputType(type),
                                                      2,
                                                      withRecord ? &record : nullptr,
                                                      false,
                                                      &owner));
        QVERIFY(output);
        QCOMPARE(int(output->type()), type);
        QCOMPARE(output->index(), 2);
        QVERIFY(!output->isNew());
        QCOMPARE(output->parent(), &owner);
        QCOMPARE(output->name(), QStringLiteral("Fog"));
        Pinout *pinout = output->pinoutObject();
        QVERIFY(pinout);
        QCOMPARE(pinout->parent(), output.get());
        QCOMPARE(pinout->side(), withRecord ? Pinout::BOTTOM : Pinout::LEFT);
        QCOMPARE(pinout->offset(), withRecord ? 42 : 0);
        QCOMPARE(output->property("pinout").value<QObject *>(), pinout);
    }

    // The casts force numbers that create does not know as a type. It has to check the value
    // itself and answer with null, even though the other arguments are valid.
    void createRefusesAnUnknownType()
    {
        QCOMPARE(Output::create(QStringLiteral("x"),
                                Output::OutputType(5),
                                0,
                                nullptr,
                                true,
                                nullptr),
                 nullptr);
        QCOMPARE(Output::create(QStringLiteral("x"),
                                Output::OutputType(-1),
                                0,
                                nullptr,
                                true,
                                nullptr),
                 nullptr);
    }

    void renameReachesEveryOutputSharingTheHolder()
    {
        QObject controller;
        Output *source = Output::create(QStringLiteral("Digital 1"),
                                        Output::DIGITAL,
                                        0,
                                        nullptr,
                                        true,
                                        &controller);
        // Clones take over the source's parent, here controller, yet smart pointers hold them as
        // well. They are declared after controller, so they go first and are not deleted twice.
        std::unique_ptr<Output> a(Output::clone(*source));
        std::unique_ptr<Output> b(Output::clone(*source));
        QCOMPARE(a->parent(), &controller);
        QCOMPARE(a->nameHolder(), source->nameHolder());
        QSignalSpy sourceName(source, &Output::nameChanged);
        QSignalSpy aName(a.get(), &Output::nameChanged);
        QSignalSpy bName(b.get(), &Output::nameChanged);
        // Writing by property name goes through the meta-object system, as QML does. Each output
        // on the holder announces the new name once, the one written to included.
        a->setProperty("name", QStringLiteral("Coffin lid"));
        for (Output *output : {source, a.get(), b.get()})
            QCOMPARE(output->name(), QStringLiteral("Coffin lid"));
        QCOMPARE(sourceName.count(), 1);
        QCOMPARE(aName.count(), 1);
        QCOMPARE(bName.count(), 1);
        QCOMPARE(bName.at(0).at(0).toString(), QStringLiteral("Coffin lid"));
    }

    void cloneCopiesIdentityNotContent()
    {
        const VxPinout record(VxPinout::RIGHT, 7);
        QObject controller;
        Output *source = Output::create(QStringLiteral("Servo 3"),
                                        Output::RCSERVO,
                                        2,
                                        &record,
                                        false,
                                        &controller);
        // The source was created with isNew false, while a default-constructed output has true, so
        // a clone that left the flag at its default would fail below.
        std::unique_ptr<Output> copy(Output::clone(*source));
        QCOMPARE(copy->type(), Output::RCSERVO);
        QCOMPARE(copy->index(), 2);
        QVERIFY(!copy->isNew());
        QCOMPARE(copy->pinoutObject(), source->pinoutObject());
        QVERIFY(!copy->isActive());
    }

    void activeOutputLightsItsConnector()
    {
        QObject controller;
        Output *source = Output::create(QStringLiteral("Relay 1"),
                                        Output::RELAY,
                                        0,
                                        nullptr,
                                        true,
                                        &controller);
        std::unique_ptr<Output> copy(Output::clone(*source));
        Pinout *pinout = source->pinoutObject();
        QSignalSpy lit(pinout, &Pinout::isActiveChanged);
        QSignalSpy active(copy.get(), &Output::isActiveChanged);
        // The test emits the signal itself instead of playing anything. The connection runs
        // directly, so the pinout is lit by the next line, and the count of one shows that
        // lighting it does not echo back into the copy's signal.
        emit copy->isActiveChanged(true);
        QCOMPARE(lit.count(), 1);
        QVERIFY(pinout->isActive());
        QCOMPARE(active.count(), 1);
    }

    void isNewEmitsOnEveryWrite()
    {
        Output output;
        QSignalSpy spy(&output, &Output::isNewChanged);
        // The flag already starts as true, so this write changes nothing and must still emit. With
        // the write of false below that makes two signals.
        output.setIsNew(true);
        output.setProperty("isNew", false);
        QCOMPARE(spy.count(), 2);
        QVERIFY(!output.isNew());
    }

    void outputChangedMarksBothFlags()
    {
        Output output;
        Project *project = Project::instance();
        project->setSaveDirty(false);
        project->setDeployDirty(false);
        emit output.outputChanged();
        QVERIFY(project->saveDirty());
        QVERIFY(project->deployDirty());
    }

    void controllerGoingAwayLeavesNoDanglingPointer()
    {
        auto *controller = new QObject();
        Output *source = Output::create(QStringLiteral("Digital 4"),
                                        Output::DIGITAL,
                                        3,
                                        nullptr,
                                        true,
                                        controller);
        std::unique_ptr<Output> a(Output::clone(*source));
        std::unique_ptr<Output> b(Output::clone(*source));
        // Clones are children of controller too. Without detaching them, deleting controller would
        // destroy them and the smart pointers would then delete them again. Now only source goes,
        // and takes its pinout along.
        a->setParent(nullptr);
        b->setParent(nullptr);
        QSignalSpy pinoutGone(a.get(), &Output::pinoutChanged);
        delete controller;
        // The connector is gone; the name stays and is still shared.
        QCOMPARE(a->pinout(), nullptr);
        QCOMPARE(a->name(), QStringLiteral("Digital 4"));
        QSignalSpy bName(b.get(), &Output::nameChanged);
        a->setName(QStringLiteral("Strobe"));
        QCOMPARE(b->name(), QStringLiteral("Strobe"));
        QCOMPARE(bName.count(), 1);
        emit a->isActiveChanged(true); // nothing left to light
        // Losing the pinout is silent: pinoutChanged does not fire, so a listener cannot learn
        // from it that the object was destroyed.
        QCOMPARE(pinoutGone.count(), 0);
    }

    void errorIsTheOwnHolder()
    {
        Output output;
        auto *holder = qobject_cast<ErrorHolder *>(output.property("error").value<QObject *>());
        QVERIFY(holder);
        QCOMPARE(holder, output.errorHolder());
        QVERIFY(!holder->error());
    }
};

// Runs under QCoreApplication, so no display is needed. The moc include below is required because
// the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestOutput)
#include "tst_output.moc"

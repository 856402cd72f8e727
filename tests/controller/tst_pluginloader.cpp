/*
 * Drives the one PluginLoader of the process over a folder that mixes three working copies of the
 * test plug-in with files and libraries it has to skip. initTestCase() fills and installs the
 * folder and keeps the messages of that first load for the tests about skipping. The other tests
 * mostly set environment variables through configure(), refresh the loader, and then look at its
 * controllers, at the signals gathered by record() or at the call log of a plug-in copy. init()
 * goes back to no controllers and no selection before each test.
 */
#include "controller/controller.h"
#include "controller/pinout.h"
#include "controller/pluginloader.h"
#include "controller/testplugin/testpluginfolder.h"
#include "controller/trigger.h"
#include "outputs/servooutput.h"
#include "project/project.h"

#include <vxoutputplugininterface/scene.h>

#include <QLibrary>
#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

#include <dlfcn.h>

namespace {

// Globals, because a message handler is a plain function and cannot reach the test object. Both
// lists grow over the whole run and are not cleared between tests, so a test compares sizes or
// filters by path.
QStringList g_log;
QStringList g_warnings;
QtMessageHandler g_previousHandler = nullptr;

// Keeps each message and then passes it on, so the usual test output still appears.
void captureMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    g_log.append(message);
    if (type == QtWarningMsg)
        g_warnings.append(message);
    // Still null for a message that arrives after the handler is installed but before its
    // predecessor has been stored.
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}

// The index must be within the list, as QList::at() does not accept another; an object that is not
// a Controller gives null.
Controller *controllerAt(int i)
{
    return qobject_cast<Controller *>(PluginLoader::instance()->controllers().at(i));
}

} // namespace

// One process, one loader: the folder is read once; each test configures the controllers the
// plug-ins discover and refreshes.
class TestPluginLoader : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Installed before the loader exists, so that the messages of the first load are caught.
        g_previousHandler = qInstallMessageHandler(captureMessage);
        QVERIFY(m_folder.isValid());
        QVERIFY(m_elsewhere.isValid());
        // The capital letter tells the sort orders apart: comparing character codes puts Beta
        // before alpha, ignoring case puts alpha first.
        QVERIFY(m_folder.addPlugin(QStringLiteral("Beta.so")));
        QVERIFY(m_folder.addPlugin(QStringLiteral("alpha.so")));
        QVERIFY(m_elsewhere.addPlugin(QStringLiteral("gamma.so")));
        // The library itself lies outside the plug-in folder, so only following the link can load
        // it.
        QVERIFY(QFile::link(m_elsewhere.path() + QStringLiteral("/gamma.so"),
                            m_folder.path() + QStringLiteral("/gamma.so")));
        QVERIFY(m_folder.addPlugin(QStringLiteral(".hidden.so")));
        QVERIFY(m_folder.addPlugin(QStringLiteral("sub/inner.so")));
        QVERIFY(m_folder.addFile(QStringLiteral("notes.txt"), "not a library\n"));
        // Differs from notes.txt by its library suffix, which turns the plain log line into a
        // warning.
        QVERIFY(m_folder.addFile(QStringLiteral("broken.so"), "not a library either\n"));
        QVERIFY(m_folder.addLibraryWithoutEntry(QStringLiteral("noentry.so")));
        QVERIFY(m_folder.addLibraryWithNullEntry(QStringLiteral("nullentry.so")));
        QVERIFY(m_folder.addLibraryWithThrowingEntry(QStringLiteral("throwingentry.so")));
        QVERIFY(m_folder.addLibraryWithThrowingControllers(QStringLiteral("throwing.so")));
        QVERIFY(m_folder.addLibraryWithUnresolvedSymbol(QStringLiteral("unresolved.so")));
        // The first load finds working plug-ins without controllers, which gives the tests an
        // empty start.
        configure("", "", "");
        // The byte is not valid UTF-8 by itself, so the names expected below come out right only
        // if the plug-in's text is read as Latin-1.
        qputenv("ZANTIRO_TEST_PLUGIN_VENDOR", "T\xe9st"); // a Latin-1 byte
        QVERIFY(m_folder.install());

        m_loader = PluginLoader::instance();
        QCOMPARE(PluginLoader::pluginFolder(), m_folder.path());
        // The loader exists by now, so a new folder must be turned down and the old one kept.
        QVERIFY(!PluginLoader::setPluginFolder(QStringLiteral("/elsewhere")));
        QCOMPARE(PluginLoader::pluginFolder(), m_folder.path());
        // A copy taken now holds the first load only; messages from later refreshes go to g_log
        // alone.
        m_startLog = g_log;
    }
    void cleanupTestCase() { qInstallMessageHandler(g_previousHandler); }

    void init()
    {
        configure("", "", "");
        m_loader->refreshControllers();
        // Makes the start state explicit: with nothing selected, the next refresh that finds
        // controllers applies its default choice.
        m_loader->setSelectedIndex(-1);
    }

    void startsEmptyWhenNoPluginHasControllers()
    {
        QVERIFY(m_loader->controllers().isEmpty());
        QCOMPARE(m_loader->selected(), nullptr);
        QCOMPARE(m_loader->selectedIndex(), -1);
        // The properties are read by name, as QML does. A property that did not exist would read
        // as 0 here, not -1.
        QCOMPARE(m_loader->property("SelectedIndex").toInt(), -1);
        QCOMPARE(m_loader->property("Selected").value<Controller *>(), nullptr);
    }

    void skipsWhatIsNotAPluginWithOneLineEach_data()
    {
        QTest::addColumn<QString>("file");
        // A picture beside the libraries is expected there; a broken library is not.
        QTest::addColumn<bool>("warned");
        QTest::newRow("not a library") << "notes.txt" << false;
        QTest::newRow("named as a library") << "broken.so" << true;
        QTest::newRow("no entry point") << "noentry.so" << true;
        QTest::newRow("entry makes nothing") << "nullentry.so" << true;
        QTest::newRow("entry throws") << "throwingentry.so" << true;
        QTest::newRow("unresolved symbol") << "unresolved.so" << true;
    }
    void skipsWhatIsNotAPluginWithOneLineEach()
    {
        QFETCH(QString, file);
        QFETCH(bool, warned);
        const QString path = m_folder.path() + QLatin1Char('/') + file;
        // The full path is used, so the line has to name the very file that was skipped.
        const QStringList lines = m_startLog.filter(path);
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines.first().startsWith(QStringLiteral("Skipping")), qPrintable(lines.first()));
        // g_warnings covers the whole run, including the refreshes in init(), so a count of 1 also
        // shows that a refresh does not try the file again.
        QCOMPARE(g_warnings.filter(path).size(), warned ? 1 : 0);
    }

    void libraryThatMakesNoPluginIsUnloaded_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("no entry point") << "noentry.so";
        QTest::newRow("entry makes nothing") << "nullentry.so";
        QTest::newRow("unresolved symbol") << "unresolved.so";
    }
    void libraryThatMakesNoPluginIsUnloaded()
    {
        QFETCH(QString, file);
        const QByteArray path = QFile::encodeName(m_folder.path() + QLatin1Char('/') + file);
        // RTLD_NOLOAD loads nothing: it gives a handle only if the library is already in memory.
        // Such a handle adds a reference, which is given back before the check, because a failing
        // QVERIFY leaves the function at once.
        void *handle = dlopen(path.constData(), RTLD_LAZY | RTLD_NOLOAD);
        if (handle)
            dlclose(handle);
        QVERIFY(!handle);
        // The counter-check: a working plug-in is found in the same way, so the null above really
        // means unloaded.
        QVERIFY(dlopen(QFile::encodeName(m_folder.path() + QStringLiteral("/alpha.so")).constData(),
                       RTLD_LAZY | RTLD_NOLOAD));
    }

    void pluginWhoseDiscoveryThrowsIsSkippedForGood()
    {
        const QString path = m_folder.path() + QStringLiteral("/throwing.so");
        QLibrary library(path);
        auto asked = reinterpret_cast<int (*)()>(library.resolve("zantiroTestPluginAsked"));
        QVERIFY(asked);
        // The library counts a request before it throws. A newly loaded copy would start at 0, so
        // the 1 also shows that the library has stayed in memory since the first load.
        QCOMPARE(asked(), 1);
        const QStringList lines = m_startLog.filter(path).filter(QStringLiteral("Skipping"));
        QCOMPARE(lines.size(), 1);
        // The line has to name discovery as the failing step, as the entry point itself worked.
        QVERIFY2(lines.first().contains(QStringLiteral("controllers")), qPrintable(lines.first()));

        // With controllers in two other plug-ins the refreshes have real work to do, and still the
        // throwing plug-in is not asked again.
        configure("A|1", "B|1", "");
        m_loader->refreshControllers();
        m_loader->refreshControllers();
        QCOMPARE(asked(), 1);
        QCOMPARE(m_loader->controllers().size(), 2);
        for (QObject *object : m_loader->controllers())
            QVERIFY(!object->property("pluginName")
                             .toString()
                             .contains(QStringLiteral("Throwing")));
    }

    void loadsRegularFilesInCaseInsensitiveOrder()
    {
        configure("A|0", "B|0", "C|0");
        m_loader->refreshControllers();
        QCOMPARE(m_loader->controllers().size(), 3);
        QStringList plugins;
        QStringList names;
        for (QObject *object : m_loader->controllers()) {
            plugins << object->property("pluginName").toString();
            names << object->property("Name").toString();
        }
        // Hidden files and sub-folders are not tried; a symbolic link is.
        QCOMPARE(plugins,
                 (QStringList{"T\u00e9st alpha.so", "T\u00e9st Beta.so", "T\u00e9st gamma.so"}));
        QCOMPARE(names, (QStringList{"A", "B", "C"}));
        QVERIFY(m_startLog.filter(QStringLiteral(".hidden.so")).isEmpty());
        QVERIFY(m_startLog.filter(QStringLiteral("inner.so")).isEmpty());
    }

    void noControllersSelectsNothing()
    {
        QSignalSpy controllers(m_loader, &PluginLoader::controllersChanged);
        QSignalSpy selected(m_loader, &PluginLoader::selectedChanged);
        QSignalSpy index(m_loader, &PluginLoader::selectedIndexChanged);
        m_loader->refreshControllers();
        // A refresh announces its list and its selection even when both were empty before and
        // still are; only the index signal waits for a real change.
        QCOMPARE(controllers.count(), 1);
        QVERIFY(controllers.at(0).at(0).value<QList<QObject *>>().isEmpty());
        QCOMPARE(selected.count(), 1);
        QCOMPARE(selected.at(0).at(0).value<Controller *>(), nullptr);
        QCOMPARE(index.count(), 0);
        QCOMPARE(m_loader->selectedIndex(), -1);
    }

    void oneOfflineControllerIsSelected()
    {
        // Being offline does not rule a controller out when there is no better one.
        configure(TestPluginFolder::halvorn("Halvorn", false), "", "");
        record();
        m_loader->refreshControllers();
        QCOMPARE(m_loader->selectedIndex(), 0);
        QVERIFY(m_loader->selected());
        QCOMPARE(m_loader->selected()->name(), QStringLiteral("Halvorn"));
        // Asked through the property, because this is the value a view shows.
        QCOMPARE(m_loader->selected()->property("online").toBool(), false);
        // The default choice itself is silent; the refresh announces the selection at its end.
        QCOMPARE(m_events, (QStringList{"controllers 1", "selected Halvorn"}));
    }

    void firstOnlineControllerIsSelected_data()
    {
        QTest::addColumn<QByteArray>("alpha");
        QTest::addColumn<QByteArray>("beta");
        QTest::addColumn<int>("index");
        // The index counts through the controllers of all plug-ins in order. With One offline in
        // alpha and Two online in Beta, the choice is 1; with none online it falls back to 0.
        QTest::newRow("second of two online") << QByteArray("One|0;Two|1") << QByteArray() << 1;
        QTest::newRow("both online") << QByteArray("One|1;Two|1") << QByteArray() << 0;
        QTest::newRow("online in the second plug-in")
                << QByteArray("One|0") << QByteArray("Two|1") << 1;
        QTest::newRow("none online") << QByteArray("One|0;Two|0") << QByteArray("Three|0") << 0;
    }
    void firstOnlineControllerIsSelected()
    {
        QFETCH(QByteArray, alpha);
        QFETCH(QByteArray, beta);
        QFETCH(int, index);
        configure(alpha, beta, "");
        // The default applies only because init() left nothing selected; an existing selection
        // would be kept.
        m_loader->refreshControllers();
        QCOMPARE(m_loader->selectedIndex(), index);
    }

    void keptSelectionIsAnnouncedForTheNewController()
    {
        configure("One|1;Two|0", "", "");
        m_loader->refreshControllers();
        m_loader->setSelectedIndex(1);
        // A QPointer turns null when its object is deleted, so it can tell whether the old
        // controller is gone without touching it.
        QPointer<Controller> before = m_loader->selected();
        configure("One|1;Three|1", "", "");
        record();
        m_loader->refreshControllers();
        QVERIFY(before.isNull());
        QCOMPARE(m_loader->selectedIndex(), 1); // no default: something was selected
        // The index was 1 and stays 1, so there is no index event. The object behind it is new,
        // though, and so has to be announced.
        QCOMPARE(m_events, (QStringList{"controllers 2", "selected Three"}));
    }

    void shrinkingMovesTheSelectionToTheLast()
    {
        configure("One|1;Two|1;Three|1", "", "");
        m_loader->refreshControllers();
        m_loader->setSelectedIndex(2);
        configure("Only|0", "", "");
        record();
        m_loader->refreshControllers();
        // Index 2 no longer exists with one controller left, so the selection moves to the last
        // valid index, 1 - 1 = 0.
        QCOMPARE(m_loader->selectedIndex(), 0);
        // The move announces itself first and the refresh then adds its usual two signals. The
        // first selected event already names Only, so the new list is in place before the index
        // changes.
        QCOMPARE(m_events,
                 (QStringList{"index 0", "selected Only", "controllers 1", "selected Only"}));
    }

    void allGoneLeavesNoSelection()
    {
        configure("One|1", "", "");
        m_loader->refreshControllers();
        QCOMPARE(m_loader->selectedIndex(), 0);
        configure("", "", "");
        record();
        m_loader->refreshControllers();
        QCOMPARE(m_loader->selectedIndex(), -1);
        // The same four events as when the list shrinks, with null as the selected controller.
        QCOMPARE(m_events,
                 (QStringList{"index -1", "selected none", "controllers 0", "selected none"}));
    }

    void writingSelectedIndex_data()
    {
        QTest::addColumn<int>("written");
        QTest::addColumn<int>("stored");
        QTest::addColumn<QStringList>("events");
        // Three controllers make 0 to 2 valid, and the refresh has selected 0. Writing the current
        // index or one past the end changes nothing and stays silent; a negative one clears the
        // selection and is stored as -1.
        QTest::newRow("current") << 0 << 0 << QStringList();
        QTest::newRow("count") << 3 << 0 << QStringList();
        QTest::newRow("beyond") << 7 << 0 << QStringList();
        QTest::newRow("valid") << 2 << 2 << QStringList{"index 2", "selected Three"};
        QTest::newRow("none") << -1 << -1 << QStringList{"index -1", "selected none"};
        QTest::newRow("any negative is none")
                << -4 << -1 << QStringList{"index -1", "selected none"};
    }
    void writingSelectedIndex()
    {
        QFETCH(int, written);
        QFETCH(int, stored);
        QFETCH(QStringList, events);
        configure("One|1;Two|1;Three|1", "", "");
        m_loader->refreshControllers();
        // Called after the refresh, so that only the events of the write are recorded.
        record();
        m_loader->setProperty("SelectedIndex", written);
        QCOMPARE(m_loader->selectedIndex(), stored);
        QCOMPARE(m_events, events);
    }

    void selectControllerByNames_data()
    {
        QTest::addColumn<QString>("pluginName");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("index");
        // The list is One (offline) and Two from alpha, then Two from Beta, at 0, 1 and 2. Both
        // names have to match exactly; otherwise the first online controller, at 1, is taken.
        QTest::newRow("exact") << QStringLiteral("T\u00e9st Beta.so") << "Two" << 2;
        QTest::newRow("first of equal names") << QStringLiteral("T\u00e9st alpha.so") << "Two" << 1;
        QTest::newRow("case matters: default") << QStringLiteral("T\u00e9st Beta.so") << "two" << 1;
        QTest::newRow("wrong plug-in: default")
                << QStringLiteral("T\u00e9st gamma.so") << "Two" << 1;
        QTest::newRow("empty: default") << ""
                                        << "" << 1;
    }
    void selectControllerByNames()
    {
        QFETCH(QString, pluginName);
        QFETCH(QString, name);
        QFETCH(int, index);
        configure("One|0;Two|1", "Two|1", "");
        m_loader->refreshControllers();
        // Starts away from each expected index, so a call that did nothing would be noticed. It
        // also shows that the default replaces an existing selection here, unlike in a refresh.
        m_loader->setSelectedIndex(0);
        m_loader->selectController(pluginName, name);
        QCOMPARE(m_loader->selectedIndex(), index);
    }

    void controllerCopiesTheDescription()
    {
        // The parts between the bars are name, online flag, audio size, image, outputs and
        // triggers; a colon gives a connector its own name. The image path is written in UTF-8
        // while the names are Latin-1, so each must be decoded in its own way.
        configure(
                "Halv\xe9rn 2|1|4194304|pics/bild\xc3\xa9.png|A,D:T\xfcr,D,R,S,W:Fog|i,m:H\xe4ll,w",
                "",
                "");
        m_loader->refreshControllers();
        Controller *controller = controllerAt(0);
        QCOMPARE(controller->property("Name").toString(), QStringLiteral("Halv\u00e9rn 2"));
        QCOMPARE(controller->property("pluginName").toString(),
                 QStringLiteral("T\u00e9st alpha.so"));
        // The relative image path is completed with the folder of the plug-in.
        QCOMPARE(controller->property("image").toString(),
                 m_folder.path() + QStringLiteral("/pics/bild\u00e9.png"));
        QCOMPARE(controller->property("audioSize").toInt(), 4194304);
        QCOMPARE(controller->audioSize(), 4194304u);
        QVERIFY(controller->property("online").toBool());
        // No parent will delete the controller, while its triggers and outputs below are its
        // children and go with it.
        QCOMPARE(controller->parent(), nullptr);

        const QList<QObject *> triggers = controller->property("Triggers")
                                                  .value<QList<QObject *>>();
        QCOMPARE(triggers.size(), 3);
        const QList<int> types{Trigger::digitalInput, Trigger::motion, Trigger::wireless};
        // A default name counts all triggers from 1, including those with a name of their own, so
        // the last is Trigger 3.
        const QStringList triggerNames{"Trigger 1", "H\u00e4ll", "Trigger 3"};
        for (int i = 0; i < 3; ++i) {
            QObject *trigger = triggers.at(i);
            QCOMPARE(trigger->parent(), controller);
            QCOMPARE(trigger->property("name").toString(), triggerNames.at(i));
            QCOMPARE(trigger->property("Type").toInt(), types.at(i));
            QCOMPARE(trigger->property("Index").toInt(), i);
            auto *pinout = qobject_cast<Pinout *>(trigger->property("pinout").value<QObject *>());
            QVERIFY(pinout);
            // The test plug-in spreads its connectors by position: the output at 5 gets side 5 % 4
            // = 1 and offset 10 * 6 = 60.
            QCOMPARE(int(pinout->side()), i % 4);
            QCOMPARE(pinout->offset(), 10 * (i + 1));
        }

        const QList<QObject *> outputs = controller->property("Outputs").value<QList<QObject *>>();
        const QList<int> kinds{Output::AUDIO,
                               Output::DIGITAL,
                               Output::DIGITAL,
                               Output::RELAY,
                               Output::RCSERVO,
                               Output::WIRELESS};
        // Output indices start at 0 for each kind. The named digital output takes index 0, so the
        // next one has index 1 and the default name Digital 2.
        const QList<int> indices{0, 0, 1, 0, 0, 0};
        const QStringList names{"Audio 1", "T\u00fcr", "Digital 2", "Relay 1", "Servo 1", "Fog"};
        QCOMPARE(outputs.size(), kinds.size());
        for (int i = 0; i < outputs.size(); ++i) {
            auto *output = qobject_cast<Output *>(outputs.at(i));
            QVERIFY(output);
            QCOMPARE(int(output->type()), kinds.at(i));
            QCOMPARE(output->index(), indices.at(i));
            QCOMPARE(output->name(), names.at(i));
            QVERIFY(output->isNew());
            QCOMPARE(output->parent(), controller);
            QCOMPARE(output->pinoutObject()->offset(), 10 * (i + 1));
            QCOMPARE(int(output->pinoutObject()->side()), i % 4);
        }
        // Positions 1 and 4 are the first digital output and the servo; timelines need the class
        // that fits the kind.
        QVERIFY(qobject_cast<SlicedOutput *>(outputs.at(1)));
        QVERIFY(qobject_cast<ServoOutput *>(outputs.at(4)));
    }

    void onlineIsAskedOnEveryRead()
    {
        configure("Halvorn|1", "", "");
        m_loader->refreshControllers();
        Controller *controller = controllerAt(0);
        QVERIFY(controller->online());
        // There is no refresh after this change, so the same controller object can only report it
        // by asking the plug-in again.
        configure("Halvorn|0", "", "");
        QVERIFY(!controller->property("online").toBool());
    }

    void commandsGoStraightToThePlugin()
    {
        configure("Halvorn|1", "", "");
        m_loader->refreshControllers();
        Controller *controller = controllerAt(0);
        // The log still holds the calls of earlier tests, so only the part after this point is
        // compared.
        const int before = calls("alpha.so").size();
        VxOutputPluginInterface::Scene scene;
        scene.timelines.push_back(new VxOutputPluginInterface::Timeline());
        QCOMPARE(controller->sendScene(&scene, true, false, Project::instance()->progressSink()),
                 VxOutputPluginInterface::PLUGIN_OK);
        QCOMPARE(controller->playTimeline(3), VxOutputPluginInterface::PLUGIN_OK);
        // The test plug-in answers pause with a timeout, which shows that its result is passed on
        // and not replaced by PLUGIN_OK.
        QCOMPARE(controller->pause(), VxOutputPluginInterface::PLUGIN_TIMEOUT);
        controller->resume();
        controller->stop();
        QCOMPARE(calls("alpha.so").mid(before),
                 QStringLiteral("sendScene Halvorn 1 audio;playTimeline Halvorn 3;pause Halvorn;"
                                "resume Halvorn;stop Halvorn;"));
    }

    void qmlMadeControllerHasNoPlugin()
    {
        // Made without a plug-in behind it, the controller must still answer: offline, empty, and
        // not connected for a command.
        Controller controller;
        QVERIFY(!controller.online());
        QCOMPARE(controller.audioSize(), 0u);
        QVERIFY(controller.outputs().isEmpty());
        QCOMPARE(controller.findOutput(Output::DIGITAL, 0, false), nullptr);
        QCOMPARE(controller.playTimeline(0), VxOutputPluginInterface::PLUGIN_NOT_CONNECTED);
    }

    void refreshDropsTheWrappersBeforeAskingAgain()
    {
        configure("Old|1|0||D,S|i", "", "");
        m_loader->refreshControllers();
        QPointer<Controller> old = controllerAt(0);
        QPointer<QObject> oldOutput = old->outputs().first();
        QPointer<QObject> oldTrigger = old->triggers().first();
        QString callsAtDestruction;
        // The slot runs directly while the object is being destroyed, so it reads the log at
        // exactly that moment.
        connect(old, &QObject::destroyed, this, [&] { callsAtDestruction = calls("alpha.so"); });
        const QString before = calls("alpha.so");
        configure("New|1", "", "");
        m_loader->refreshControllers();
        QVERIFY(old.isNull());
        QVERIFY(oldOutput.isNull());
        QVERIFY(oldTrigger.isNull());
        // The wrapper went while the plug-in's controller still existed.
        QCOMPARE(callsAtDestruction, before);
        // After the wrapper is gone, the plug-in first destroys its own old controller and then
        // builds the new list.
        QVERIFY(calls("alpha.so").endsWith(QStringLiteral("destroyed Old;getControllers;")));
    }

    void refreshIsRefusedWhileDeploying()
    {
        configure("Halvorn|1", "", "");
        m_loader->refreshControllers();
        QPointer<Controller> current = m_loader->selected();
        configure("Other|1", "", "");
        Project::instance()->setState(Project::DEPLOYING);
        const int logged = g_log.size();
        const QString before = calls("alpha.so");
        QSignalSpy controllers(m_loader, &PluginLoader::controllersChanged);
        QSignalSpy selected(m_loader, &PluginLoader::selectedChanged);
        m_loader->refreshControllers();
        // Reset before the checks, because a failing check leaves the function and would otherwise
        // keep the state for the tests that follow.
        Project::instance()->setState(Project::READY);
        QVERIFY(current);
        QCOMPARE(m_loader->selected(), current.data());
        QCOMPARE(controllers.count(), 0);
        QCOMPARE(selected.count(), 0);
        // The refusal comes before the plug-ins are asked, so their log stays as it was.
        QCOMPARE(calls("alpha.so"), before);
        QCOMPARE(g_log.size(), logged + 1);
        QVERIFY(g_log.last().contains(QStringLiteral("refused")));
        // The same refresh now finds Other, so only the state had held it back.
        m_loader->refreshControllers();
        QCOMPARE(m_loader->selected()->name(), QStringLiteral("Other"));
    }

    void changingTheControllerIsRefusedWhileDeploying()
    {
        configure("Halvorn|1", "Other|1", "");
        m_loader->refreshControllers();
        QCOMPARE(m_loader->selectedIndex(), 0);
        Project::instance()->setState(Project::DEPLOYING);
        QSignalSpy index(m_loader, &PluginLoader::selectedIndexChanged);
        QSignalSpy selected(m_loader, &PluginLoader::selectedChanged);
        m_loader->setSelectedIndex(1);
        Project::instance()->setState(Project::READY);
        QCOMPARE(m_loader->selectedIndex(), 0);
        QCOMPARE(selected.count(), 0);
        // Views that moved their own selection are told to move back.
        QCOMPARE(index.count(), 1);
        // The signal carries the index that was kept, 0, not the one that was asked for.
        QCOMPARE(index.first().first().toInt(), 0);
        QVERIFY(g_log.last().contains(QStringLiteral("refused")));
        m_loader->setSelectedIndex(1);
        QCOMPARE(m_loader->selectedIndex(), 1);
    }

    void onSelectedChangedMarksEveryFlag()
    {
        Project *project = Project::instance();
        // All three flags are cleared first, so that only the call below can have set them, and it
        // has to do so without a controller too.
        project->setSaveDirty(false);
        project->setDeployDirty(false);
        project->setAudioDirty(false);
        m_loader->onSelectedChanged(nullptr);
        QVERIFY(project->saveDirty());
        QVERIFY(project->deployDirty());
        QVERIFY(project->audioDirty());
    }

    void refreshIsInvokableFromQml()
    {
        configure("Halvorn|1", "", "");
        // invokeMethod() returns false for a method the meta-object does not know, even if C++
        // could call it.
        QVERIFY(QMetaObject::invokeMethod(m_loader, "refreshControllers"));
        QCOMPARE(m_loader->controllers().size(), 1);
    }

private:
    // Each copy reads the variable that ends in its own file name, case included, so the three can
    // be given different controllers. Setting them does not change the loader's list until the
    // next refresh, but the online flag is read anew each time.
    static void configure(const QByteArray &alpha, const QByteArray &beta, const QByteArray &gamma)
    {
        qputenv("ZANTIRO_TEST_CONTROLLERS", "");
        qputenv("ZANTIRO_TEST_CONTROLLERS_alpha", alpha);
        qputenv("ZANTIRO_TEST_CONTROLLERS_Beta", beta);
        qputenv("ZANTIRO_TEST_CONTROLLERS_gamma", gamma);
    }

    // Each copy is a library file of its own and keeps its own log. Opening its path again reaches
    // the copy already loaded.
    QString calls(const QString &file) const
    {
        QLibrary library(m_folder.path() + QLatin1Char('/') + file);
        auto fn = reinterpret_cast<const char *(*) ()>(library.resolve("zantiroTestPluginCalls"));
        return fn ? QString::fromLatin1(fn()) : QStringLiteral("<no such library>");
    }

    // Starts a new recording of the loader's signals in the order they arrive. Names and sizes are
    // stored as text at that moment, so the events can be compared after the controllers are gone.
    void record()
    {
        // Drops the connections of an earlier recording, or each signal would be written down
        // twice.
        disconnect(m_loader, nullptr, this, nullptr);
        m_events.clear();
        const auto nameOf = [](Controller *c) {
            return c ? c->name() : QStringLiteral("none");
        };
        connect(m_loader,
                &PluginLoader::controllersChanged,
                this,
                [this](const QList<QObject *> &l) {
                    m_events << QStringLiteral("controllers %1").arg(l.size());
                });
        connect(m_loader, &PluginLoader::selectedChanged, this, [this, nameOf](Controller *c) {
            m_events << QStringLiteral("selected ") + nameOf(c);
        });
        connect(m_loader, &PluginLoader::selectedIndexChanged, this, [this](int i) {
            m_events << QStringLiteral("index %1").arg(i);
        });
    }

    TestPluginFolder m_folder;
    // Holds the real gamma.so behind the link, so it has to exist as long as m_folder is in use.
    TestPluginFolder m_elsewhere;
    PluginLoader *m_loader = nullptr;
    QStringList m_startLog;
    QStringList m_events;
};

// No window or clipboard is used here, so a core application is enough.
QTEST_GUILESS_MAIN(TestPluginLoader)
#include "tst_pluginloader.moc"

/*
 * Checks the editor's shell with real QML: the window title, the names registered for QML,
 * start-up with and without a project argument, and the guarded exit. Types are registered once in
 * initTestCase(), before any QML is loaded. The start-up and exit tests build an Engine, change
 * the project through Project::instance() and look at the view, the QML objects or the disk for
 * the effect. That project is one object shared by the whole run, so tests clear the names they
 * set on it, and a test that builds an Engine deletes its view.
 */
#include "app/engine.h"
#include "app/qtquick2applicationviewer.h"
#include "app/signalhandler.h"
#include "project/project.h"

#include <QCloseEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

class TestEngine : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Tests close or delete their views one after another; with the default setting the last
        // window's closing would ask the application to quit and could end a later test's event
        // loop.
        qApp->setQuitOnLastWindowClosed(false);
        Engine::registerQmlTypes();
    }

    void titleRule_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<bool>("unsaved");
        QTest::addColumn<QString>("title");
        QTest::newRow("empty") << QString() << false << "Zantiro Scene Builder - Untitled Project";
        QTest::newRow("empty, unsaved")
                << QString() << true << "Zantiro Scene Builder - Untitled Project *";
        QTest::newRow("local path") << "/home/me/shows/crypt.zpr" << false
                                    << "Zantiro Scene Builder - /home/me/shows/crypt.zpr";
        QTest::newRow("local path, unsaved")
                << "/home/me/shows/crypt.zpr" << true
                << "Zantiro Scene Builder - /home/me/shows/crypt.zpr *";
        // The backslashes and the umlaut have to come through unchanged, with no conversion to the
        // platform's separators.
        QTest::newRow("as typed") << "C:\\shows\\Gruft \u00fc.zpr" << false
                                  << "Zantiro Scene Builder - C:\\shows\\Gruft \u00fc.zpr";
    }
    void titleRule()
    {
        QFETCH(QString, fileName);
        QFETCH(bool, unsaved);
        QFETCH(QString, title);
        QCOMPARE(Engine::windowTitle(fileName, unsaved), title);
    }

    // Every registration must be reachable by the name the user interface uses.
    void registrationsReachableFromQml_data()
    {
        QTest::addColumn<QString>("imports");
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QVariant>("expected");
        // Enumerators are compared by number, so reordering the C++ enum or inserting into it
        // shows up here.
        QTest::newRow("AudioFileMgr.LAST_SAMPLE") << "import AudioWaveform 1.0"
                                                  << "AudioFileMgr.LAST_SAMPLE" << QVariant(0);
        QTest::newRow("AudioFileMgr.MAX_SAMPLE") << "import AudioWaveform 1.0"
                                                 << "AudioFileMgr.MAX_SAMPLE" << QVariant(1);
        QTest::newRow("AudioFileMgr.SIGNED_AVG_SAMPLE")
                << "import AudioWaveform 1.0"
                << "AudioFileMgr.SIGNED_AVG_SAMPLE" << QVariant(2);
        QTest::newRow("AudioFileMgr.getLocalFile")
                << "import AudioWaveform 1.0"
                << "AudioFileMgr.getLocalFile('file:///tmp/a%20b.wav')" << QVariant("/tmp/a b.wav");
        QTest::newRow("AudioFileMgr.totalSize") << "import AudioWaveform 1.0"
                                                << "AudioFileMgr.totalSize" << QVariant(0);
        // createQmlObject() throws when the type cannot be created, so the value would not match.
        // The colour is turned into text inside QML, which lets a plain string be compared; it is
        // the property's default, as the source sets nothing.
        QTest::newRow("AudioWaveform is creatable")
                << "import AudioWaveform 1.0"
                << "String(Qt.createQmlObject('import AudioWaveform 1.0; AudioWaveform {}', "
                   "this).leftColor)"
                << QVariant("#ff0000");
        QTest::newRow("TimelineSlices is creatable")
                << "import Timeline 1.0"
                << "String(Qt.createQmlObject('import Timeline 1.0; TimelineSlices {}', "
                   "this).color)"
                << QVariant("#0000ff");
        QTest::newRow("ServoSlices is creatable")
                << "import Timeline 1.0"
                << "Qt.createQmlObject('import Timeline 1.0; ServoSlices { contentX: 125 }', "
                   "this).contentX"
                << QVariant(125);
        // typeof gives "object" for a registered type name and "undefined" for an unknown one, as
        // the row for Comments shows, so this proves the registration without creating anything.
        QTest::newRow("Controller") << "import Controller 1.0"
                                    << "typeof Controller" << QVariant("object");
        QTest::newRow("Trigger") << "import Controller 1.0"
                                 << "typeof Trigger" << QVariant("object");
        QTest::newRow("ControllerList")
                << "import Controller 1.0"
                << "typeof ControllerList.refreshControllers" << QVariant("function");
        QTest::newRow("SlicedValue") << "import Controller 1.0"
                                     << "typeof SlicedValue" << QVariant("object");
        QTest::newRow("Output.AUDIO") << "import Controller 1.0"
                                      << "Output.AUDIO" << QVariant(0);
        QTest::newRow("Output.DIGITAL") << "import Controller 1.0"
                                        << "Output.DIGITAL" << QVariant(1);
        QTest::newRow("Output.RELAY") << "import Controller 1.0"
                                      << "Output.RELAY" << QVariant(2);
        QTest::newRow("Output.RCSERVO") << "import Controller 1.0"
                                        << "Output.RCSERVO" << QVariant(3);
        QTest::newRow("Output.WIRELESS") << "import Controller 1.0"
                                         << "Output.WIRELESS" << QVariant(4);
        QTest::newRow("Pinout.LEFT") << "import Controller 1.0"
                                     << "Pinout.LEFT" << QVariant(0);
        QTest::newRow("Pinout.TOP") << "import Controller 1.0"
                                    << "Pinout.TOP" << QVariant(1);
        QTest::newRow("Pinout.RIGHT") << "import Controller 1.0"
                                      << "Pinout.RIGHT" << QVariant(2);
        QTest::newRow("Pinout.BOTTOM") << "import Controller 1.0"
                                       << "Pinout.BOTTOM" << QVariant(3);
        QTest::newRow("TimelineTransition.RUNTOEND")
                << "import Project 1.0"
                << "TimelineTransition.RUNTOEND" << QVariant(0);
        QTest::newRow("TimelineTransition.ONTRIGGER")
                << "import Project 1.0"
                << "TimelineTransition.ONTRIGGER" << QVariant(1);
        QTest::newRow("Timeline") << "import Project 1.0"
                                  << "typeof Timeline" << QVariant("object");
        QTest::newRow("Comment") << "import Project 1.0"
                                 << "typeof Comment" << QVariant("object");
        QTest::newRow("Playback.STOPPED") << "import Project 1.0"
                                          << "Playback.STOPPED" << QVariant(0);
        QTest::newRow("Playback.PAUSED") << "import Project 1.0"
                                         << "Playback.PAUSED" << QVariant(1);
        QTest::newRow("Playback.PLAYING") << "import Project 1.0"
                                          << "Playback.PLAYING" << QVariant(2);
        QTest::newRow("Playback is creatable")
                << "import Project 1.0"
                << "Qt.createQmlObject('import Project 1.0; Playback {}', this).state"
                << QVariant(0);
        // A single expression is needed, so a function called on the spot takes the new timeline,
        // writes 1500 and returns what it reads back.
        QTest::newRow("a timeline's playback time is writable")
                << "import Project 1.0"
                << "(function(t) { t.playback.time = 1500; return t.playback.time; })"
                   "(Qt.createQmlObject('import Project 1.0; Timeline {}', this))"
                << QVariant(1500);
        QTest::newRow("PlaybackMgr.state") << "import Project 1.0"
                                           << "PlaybackMgr.state" << QVariant(0);
        QTest::newRow("PlaybackMgr.playScene")
                << "import Project 1.0"
                << "typeof PlaybackMgr.playScene" << QVariant("function");
        QTest::newRow("PlaybackMgr.playTimeline")
                << "import Project 1.0"
                << "typeof PlaybackMgr.playTimeline" << QVariant("function");
        // The comparison is made in QML, so both the playback object and the Playback enumerator
        // must resolve; with the object missing the result would not be true.
        QTest::newRow("ProjectModel.playback")
                << "import Project 1.0"
                << "ProjectModel.playback.state == Playback.STOPPED" << QVariant(true);
        QTest::newRow("ProjectModel.deployResult")
                << "import Project 1.0"
                << "ProjectModel.deployResult == ProjectModel.DEPLOY_NONE" << QVariant(true);
        // Comments is not registered while Comment is, so this row shows that the typeof rows are
        // able to fail.
        QTest::newRow("an unregistered name is not") << "import Project 1.0"
                                                     << "typeof Comments" << QVariant("undefined");
        QTest::newRow("ProjectModel.READY") << "import Project 1.0"
                                            << "ProjectModel.READY" << QVariant(0);
        QTest::newRow("ProjectModel.DEPLOYING") << "import Project 1.0"
                                                << "ProjectModel.DEPLOYING" << QVariant(1);
        QTest::newRow("ProjectModel.version") << "import Project 1.0"
                                              << "ProjectModel.version" << QVariant("1.3.27");
        QTest::newRow("SupportInfo.qtVersion") << "import Project 1.0"
                                               << "SupportInfo.qtVersion" << QVariant(qVersion());
        // The test sets this name on Project::instance() from C++; reading it here shows that QML
        // gets that same object and not one of its own.
        QTest::newRow("ProjectModel is the instance")
                << "import Project 1.0"
                << "ProjectModel.objectName" << QVariant("the project");
    }
    void registrationsReachableFromQml()
    {
        QFETCH(QString, imports);
        QFETCH(QString, expression);
        QFETCH(QVariant, expected);
        // Set before create(), because the binding under test is evaluated while the object is
        // built.
        Project::instance()->setObjectName(QStringLiteral("the project"));
        QQmlEngine engine;
        QQmlComponent component(&engine);
        // Both texts go in with one arg() call, a single pass that leaves inserted text alone, so
        // the %20 in the getLocalFile expression is not taken for a place marker.
        component.setData(QStringLiteral(
                                  "import QtQml 2.0\n%1\nQtObject { property var value: %2 }")
                                  .arg(imports, expression)
                                  .toUtf8(),
                          QUrl());
        // create() hands over ownership; declared after the engine, the object is destroyed before
        // it. Null means the source could not be compiled or created, and errorString() says why.
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        QCOMPARE(object->property("value"), expected);
        Project::instance()->setObjectName(QString());
    }

    void startsMaximisedWithTitleAndMinimumSize()
    {
        Engine engine(nullptr, std::nullopt);
        QVERIFY(engine.rootContext());
        // The pointer is kept because the test deletes the view itself at the end, while engine is
        // still in scope.
        QtQuick2ApplicationViewer *view = engine.view();
        QCOMPARE(view->status(), QQuickView::Ready);
        QCOMPARE(view->rootObject()->objectName(), QStringLiteral("MainView"));
        QCOMPARE(view->title(), QStringLiteral("Zantiro Scene Builder - Untitled Project"));
        QCOMPARE(view->minimumSize(), QSize(800, 500));
        QVERIFY(view->windowStates() & Qt::WindowMaximized);
        QCOMPARE(view->resizeMode(), QQuickView::SizeRootObjectToView);

        Project::instance()->setFilename(
                QUrl::fromLocalFile(QStringLiteral("/tmp/a b.zpr")).toString());
        Project::instance()->setSaveDirty(false);
        QCOMPARE(view->title(), QStringLiteral("Zantiro Scene Builder - /tmp/a b.zpr"));
        // The unsaved marker comes and goes with the flag.
        Project::instance()->setSaveDirty(true);
        QCOMPARE(view->title(), QStringLiteral("Zantiro Scene Builder - /tmp/a b.zpr *"));
        Project::instance()->setSaveDirty(false);
        Project::instance()->setLocalFilename(QString());
        QCOMPARE(view->title(), QStringLiteral("Zantiro Scene Builder - Untitled Project"));
        delete view;
    }

    void projectArgumentSetsTheTitleAsTyped()
    {
        QTemporaryDir dir;
        const QString argument = dir.filePath(QStringLiteral("crypt show.zpr"));
        // The file has to exist for the Engine to open it, so the shared project is named and
        // saved there first. The space in the name must come through to the title.
        Project::instance()->setLocalFilename(argument);
        Project::instance()->saveProject();
        QVERIFY(QFile::exists(argument));
        Engine engine(nullptr, argument);
        QCOMPARE(Project::instance()->filename(), argument);
        QCOMPARE(engine.view()->title(), QStringLiteral("Zantiro Scene Builder - ") + argument);
        Project::instance()->setLocalFilename(QString());
        delete engine.view();
    }

    // Ctrl+S after a failed open asks for a name instead of failing on the missing path.
    void aProjectArgumentThatCannotBeOpenedLeavesNoName()
    {
        const QString argument = QStringLiteral("C:\\shows\\crypt.zpr");
        Engine engine(nullptr, argument);
        QCOMPARE(Project::instance()->filename(), QString());
        // The unsaved flag may be set or not from earlier tests, so the expected title is built
        // with its current value; the check after it pins the visible words.
        QCOMPARE(engine.view()->title(),
                 Engine::windowTitle(QString(), Project::instance()->saveDirty()));
        QVERIFY(engine.view()->title().startsWith(
                QStringLiteral("Zantiro Scene Builder - Untitled Project")));
        delete engine.view();
    }

    void guardedExit_data()
    {
        QTest::addColumn<bool>("closeButton");
        QTest::addColumn<bool>("dirty");
        QTest::addColumn<bool>("named");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<bool>("saveDialog");
        // Both ways out must behave alike, so the five cases run for each: ten rows in all, with
        // the way put in front of the name.
        for (bool closeButton : {false, true}) {
            const char *how = closeButton ? "close button" : "Exit";
            QTest::addRow("%s, saved: closes at once", how)
                    << closeButton << false << true << int(QMessageBox::Cancel) << true << false
                    << false << false;
            QTest::addRow("%s, unsaved, Cancel keeps running", how)
                    << closeButton << true << true << int(QMessageBox::Cancel) << false << true
                    << false << false;
            QTest::addRow("%s, unsaved, Don't Save closes", how)
                    << closeButton << true << true << int(QMessageBox::Discard) << true << true
                    << false << false;
            QTest::addRow("%s, unsaved, Save writes the file and closes", how)
                    << closeButton << true << true << int(QMessageBox::Save) << true << true << true
                    << false;
            // Save without a name cannot write yet: the window stays open, no file appears and the
            // save dialog is shown instead.
            QTest::addRow("%s, unsaved and unnamed, Save asks for a name", how)
                    << closeButton << true << false << int(QMessageBox::Save) << false << true
                    << false << true;
        }
    }
    void guardedExit()
    {
        QFETCH(bool, closeButton);
        QFETCH(bool, dirty);
        QFETCH(bool, named);
        QFETCH(int, answer);
        QFETCH(bool, closed);
        QFETCH(bool, asked);
        QFETCH(bool, saved);
        QFETCH(bool, saveDialog);
        const bool wasDirty = Project::instance()->saveDirty();
        QTemporaryDir dir;
        // The folder is new for each row, so a file found at this path was written by this exit.
        const QString path = dir.filePath(QStringLiteral("exit.zpr"));

        Engine engine(nullptr, std::nullopt);
        // Name and flag are set after the Engine is built and so describe the state at the exit,
        // whatever construction did to them.
        Project::instance()->setLocalFilename(named ? path : QString());
        Project::instance()->setSaveDirty(dirty);
        QtQuick2ApplicationViewer *view = engine.view();
        // Without this a window that was never shown would count as closed below.
        QVERIFY(view->isVisible());
        QMessageBox *box = engine.exitHandler()->confirmationBox();
        bool boxShown = false;
        // Queued before the exit is asked for, because the box runs an event loop of its own and
        // the request does not return until it is answered. The timer fires inside that loop. Rows
        // that expect no box queue nothing, so boxShown stays false.
        if (asked)
            QTimer::singleShot(0, box, [&] {
                boxShown = box->isVisible();
                QCOMPARE(box->windowTitle(), QStringLiteral("Exit Zantiro Scene Builder"));
                QCOMPARE(box->text(), QStringLiteral("The project has unsaved changes."));
                QCOMPARE(box->button(QMessageBox::Discard)->text(), QStringLiteral("&Don't Save"));
                QVERIFY(box->button(QMessageBox::Save));
                QVERIFY(box->button(QMessageBox::Cancel));
                QCOMPARE(box->defaultButton(), box->button(QMessageBox::Save));
                QCOMPARE(box->icon(), QMessageBox::Question);
                box->button(QMessageBox::StandardButton(answer))->click();
            });

        if (closeButton) {
            // What the window system's close button delivers.
            QCloseEvent close;
            // sendEvent() delivers at once, so the close has been handled, box included, when it
            // returns.
            QCoreApplication::sendEvent(view, &close);
        } else {
            // Through the QML tool bar's signal, as the File menu's Exit raises it.
            QObject *toolBar = view->rootObject()->findChild<QObject *>(QStringLiteral("ToolBar"));
            QVERIFY(toolBar);
            // The tool bar is known here just as a QObject, so its signal is raised by name
            // through the meta-object; false would mean that no such member exists.
            QVERIFY(QMetaObject::invokeMethod(toolBar, "exitProgram"));
        }
        QVERIFY(!box->isVisible());
        QCOMPARE(boxShown, asked);
        QCOMPARE(!view->isVisible(), closed);
        // Nothing but Save with a name may leave a file: Cancel, Don't Save and the unnamed case
        // expect none.
        QCOMPARE(QFile::exists(path), saved);
        // The save dialog is looked up by objectName and has to exist in each row; its shown
        // property tells whether it was opened.
        QObject *dialog = view->rootObject()->findChild<QObject *>(QStringLiteral("SaveDialog"));
        QVERIFY(dialog);
        QCOMPARE(dialog->property("shown").toBool(), saveDialog);
        if (saveDialog)
            QMetaObject::invokeMethod(dialog, "close");
        // The project outlives this row, so its name is cleared and the flag put back to what it
        // was before.
        Project::instance()->setLocalFilename(QString());
        Project::instance()->setSaveDirty(wasDirty);
        delete view;
    }
};

// The message box and the views need a GUI application, which QTEST_MAIN creates; a guiless main
// would not do.
QTEST_MAIN(TestEngine)
#include "tst_engine.moc"

/*
 * Loads a generated project into the real window, shows each of its tabs and resets it, then
 * compares the resident memory of the process before and after ten such rounds. The project file
 * is written once, up front. The cycle lambda takes each round through load, tab changes and
 * reset, and settles the window after each step so that deferred work is done before the next. Two
 * rounds run before the baseline is taken, so that one-time costs don't count as growth.
 */
#include "app/engine.h"
#include "app/qtquick2applicationviewer.h"
#include "controller/pluginloader.h"
#include "processmemory.h"
#include "project/project.h"

#include <QQmlEngine>
#include <QQmlProperty>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QtTest>

#include <malloc.h>

#if defined(__SANITIZE_ADDRESS__)
#define ZANTIRO_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZANTIRO_ADDRESS_SANITIZER 1
#endif
#endif

// Open and New in the real window, over and over: what the window built for one project goes
// with it, so memory stays where it was after the first cycles.
class TestOpenNewCycle : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        qApp->setQuitOnLastWindowClosed(false);
        Engine::registerQmlTypes();
        QVERIFY(m_dir.isValid());
        QVERIFY(PluginLoader::setPluginFolder(QStringLiteral(PLUGIN_DIR)));
        QVERIFY(PluginLoader::instance()->selected());
        m_project = m_dir.filePath(QStringLiteral("cycle.zpr"));
        QFile file(m_project);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Each timeline has four servos with 10000 bytes of slices and four relays with 8000, so
        // four timelines make over 288000 bytes, above the 204800 asked. A failed write returns -1
        // and fails here too.
        QVERIFY(file.write(showDocument()) > 200 * 1024);
    }

    void openAndNewKeepMemoryLevel()
    {
#ifdef ZANTIRO_ADDRESS_SANITIZER
        QSKIP("AddressSanitizer holds freed memory in quarantine: the resident size only grows");
#endif
        Engine engine(nullptr, std::nullopt);
        QQuickItem *root = engine.view()->rootObject();
        QVERIFY(root);
        QObject *tabs = root->findChild<QObject *>(QStringLiteral("TabView"));
        QVERIFY(tabs);
        Project *project = Project::instance();
        const auto cycle = [&] {
            project->setLocalFilename(m_project);
            project->loadProject();
            settle(engine);
            // Every view of the show is built once before the show goes.
            const int count = QQmlProperty::read(tabs, QStringLiteral("count")).toInt();
            for (int i = 0; i < count; ++i) {
                QQmlProperty::write(tabs, QStringLiteral("currentIndex"), i);
                settle(engine);
            }
            project->resetProject();
            settle(engine);
            return count;
        };
        // One tab more than there are timelines, so 5. This also proves that the show was loaded:
        // cycles over an empty window would keep memory level and show nothing.
        QCOMPARE(cycle(), Timelines + 1);
        cycle();
        const qint64 before = residentKiB();
        for (int i = 0; i < 10; ++i)
            cycle();
        // The limit below is for all ten cycles together, about 1.2 MiB each.
        const qint64 grown = residentKiB() - before;
        qInfo("resident before %lld KiB, grown by %lld KiB over 10 cycles", before, grown);
        // The window items of one cycle of this show are over 10 MiB: ten kept would be 100.
        QVERIFY2(grown < 12 * 1024, qPrintable(QString::number(grown)));
    }

private:
    static constexpr int Timelines = 4;

    static QByteArray showDocument()
    {
        QByteArray timelines;
        for (int t = 0; t < Timelines; ++t) {
            timelines += "<Timeline Name=\"T" + QByteArray::number(t)
                         + "\"><RightRange>200000</RightRange>";
            // Odd outputs are servos, even ones relays, and each type counts its indexes from 0: o
            // = 5 is the servo with index 2.
            for (int o = 0; o < 8; ++o) {
                const bool servo = o % 2;
                timelines += "<Output Name=\"o" + QByteArray::number(o) + "\" Type=\""
                             + (servo ? "Servo" : "Relay") + "\" Index=\""
                             + QByteArray::number(o / 2) + "\"><Slices>"
                             + QByteArray(servo ? "45,9," : "1,0,").repeated(2000)
                             + "</Slices></Output>";
            }
            timelines += "<Comments><Comment><Text>cue</Text><X>40</X><Y>40</Y></Comment>"
                         "</Comments></Timeline>";
        }
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project><Timelines>" + timelines
               + "</Timelines></Project>\n";
    }

    // Lets the window catch up and delete what was let go, as its event loop would.
    static void settle(Engine &engine)
    {
        // processEvents alone leaves objects waiting in deleteLater alive when no event loop runs
        // around it, so their deletion is sent by hand. It repeats because a destructor may post
        // more work.
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        engine.view()->grabWindow();
    }

    static qint64 residentKiB()
    {
        // Gives free heap pages back to the system; otherwise freed memory could still count as
        // resident.
        malloc_trim(0);
        return ProcessMemory::residentKiB();
    }

    QTemporaryDir m_dir;
    QString m_project;
};

QTEST_MAIN(TestOpenNewCycle)
#include "tst_opennewcycle.moc"

// Every writable property and every invokable of the model classes, found through their meta
// objects, used while a deployment runs: the controller gets the project as it was when the
// deployment started, and the edit is kept as if no deployment had run, leaving the project dirty.
// A member added later is covered without a change here; one with a parameter type this test
// has no value for fails until it gets one. Built twice: against the test plug-in, whose memory is
// the scene it was handed, and (DEPLOY_EDITS_ON_HALVORN) against the shipped plug-in writing to the
// emulated Halvorn, whose memory is what the device stores.
#include "audio/audiocache.h"
#include "audio/audiocacheentry.h"
#include "audio/wavfile.h"
#include "controller/pluginloader.h"
#include "controller/testplugin/scenedump.h"
#include "deploy/audiodecodewait.h"
#include "deploy/sceneconverter.h"
#include "outputs/audiooutput.h"
#include "outputs/audiosyncthread.h"
#include "outputs/fakeaudioplayer.h"
#include "outputs/servooutput.h"
#include "outputs/slicedoutput.h"
#include "project/comment.h"
#include "project/project.h"
#include "project/timeline.h"
#include "projectfixture.h"

#include <vxoutputplugininterface/audiooutput.h>

#ifdef DEPLOY_EDITS_ON_HALVORN
#include <halvornemulator.h>
#else
#include "controller/testplugin/testpluginfolder.h"
#endif

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QSemaphore>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <functional>

namespace {

#ifdef DEPLOY_EDITS_ON_HALVORN
// The shipped plug-in and the emulated Halvorn; a deployment is held at its first wait.
class HeldController
{
public:
    bool install()
    {
        Halvorn::Emulator::instance().reset();
        Halvorn::DeviceEntry device;
        device.serial = Serial;
        Halvorn::Emulator::instance().setDevices({device});
        if (!Halvorn::WaitRecorder::instance().install(QUILLON_PLUGIN_PATH))
            return false;
        Halvorn::WaitRecorder::instance().setCallback([this](int) {
            if (!m_holdNext.exchange(false))
                return;
            m_holding = true;
            m_held.release();
            m_proceed.acquire();
        });
        return PluginLoader::setPluginFolder(QStringLiteral(QUILLON_PLUGIN_DIR));
    }
    void holdNext() { m_holdNext = true; }
    bool waitHeld(int milliseconds) { return m_held.tryAcquire(1, milliseconds); }
    void release()
    {
        m_holdNext = false;
        if (m_holding.exchange(false))
            m_proceed.release();
    }
    // The cells, the event stream and the audio files the device stores.
    std::string memory() const
    {
        const Halvorn::ControllerMemory memory = Halvorn::Emulator::instance().memory(Serial);
        std::string text;
        for (const auto &cell : memory.cells)
            text += "cell " + std::to_string(cell.first) + ' ' + std::to_string(cell.second) + '\n';
        text += "events";
        for (uint8_t byte : memory.eventStream)
            text += ' ' + std::to_string(byte);
        text += '\n';
        for (const std::vector<uint8_t> &file : memory.audioFiles)
            text += "file " + std::to_string(file.size()) + ' '
                    + std::to_string(
                            std::hash<std::string>()(std::string(file.begin(), file.end())))
                    + '\n';
        for (const std::string &error : memory.protocolErrors)
            text += "protocol error " + error + '\n';
        return text;
    }

private:
    const std::wstring Serial = L"HV-EDITS-1";
    std::atomic<bool> m_holdNext{false};
    std::atomic<bool> m_holding{false};
    QSemaphore m_held;
    QSemaphore m_proceed;
};
#else
// The test plug-in; a deployment is held as sendScene begins.
class HeldController
{
public:
    bool install()
    {
        if (!m_folder.addPlugin(plugin()) || !m_folder.install())
            return false;
        TestPluginFolder::configure(TestPluginFolder::halvorn());
        return true;
    }
    void holdNext() { m_folder.holdNextScene(plugin()); }
    bool waitHeld(int milliseconds) { return m_folder.waitHeld(plugin(), milliseconds); }
    void release() { m_folder.release(plugin()); }
    std::string memory() const { return m_folder.memory(plugin()).toStdString(); }

private:
    static QString plugin() { return QStringLiteral("plugin.so"); }
    TestPluginFolder m_folder;
};
#endif

// Members that end or start deployments themselves: their own tests cover them.
const QSet<QByteArray> NotEdits = {"Project::cancelDeploy()", "Project.state"};
// Not edited by the user: it marks the project neither unsaved nor undeployed, with or without a
// deployment running.
const QSet<QByteArray> MarksNothing = {"ServoOutput.neutral"};
// What the running deployment uses: refused until it has ended.
const QSet<QByteArray> Refused = {"Project::deployProject(bool,bool)",
                                  "Project::deployProject(bool)",
                                  "Project::deployProject()",
                                  "Project::loadProject()",
                                  "Project::openFile(QString)"};

struct Target
{
    const char *name;
    const QMetaObject *meta;
};

const Target Targets[] = {{"project", &Project::staticMetaObject},
                          {"timeline", &Timeline::staticMetaObject},
                          {"transition", &Transition::staticMetaObject},
                          {"scene comment", &Comment::staticMetaObject},
                          {"timeline comment", &Comment::staticMetaObject},
                          {"digital", &SlicedOutput::staticMetaObject},
                          {"servo", &ServoOutput::staticMetaObject},
                          {"audio", &AudioOutput::staticMetaObject},
                          {"slice", &SlicedValue::staticMetaObject}};

QByteArray className(const QMetaObject *meta, int index, bool property)
{
    // Named after the class that declares the member.
    const QMetaObject *owner = meta;
    while (owner->superClass()
           && index < (property ? owner->propertyOffset() : owner->methodOffset()))
        owner = owner->superClass();
    return owner->className();
}

} // namespace

class TestDeployEdits : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_controller.install());
        PluginLoader::instance()->refreshControllers();
        QVERIFY(PluginLoader::instance()->selected());
        QVERIFY(PluginLoader::instance()->selected()->online());
        QVERIFY(m_dir.isValid());
        // Sync to audio writes "syncToAudio.log" into the working directory.
        m_previousDir = QDir::currentPath();
        QDir::setCurrent(m_dir.path());
        m_toneA = m_dir.filePath(QStringLiteral("a.wav"));
        m_toneB = m_dir.filePath(QStringLiteral("b.wav"));
        QVERIFY(WavFile::write(m_toneA, 8000, 1, WavFile::Int16, WavFile::blocks({{0.5f}}, 8000)));
        QVERIFY(WavFile::write(m_toneB,
                               8000,
                               1,
                               WavFile::Int16,
                               WavFile::blocks({{0.25f, -0.75f}}, 6000)));
        // Decoded once for the whole run: every fixture finds them in the cache.
        for (const QString &file : {m_toneA, m_toneB}) {
            AudioCacheEntry *entry = AudioCache::instance()->getEntry(file);
            m_held << entry;
            QTRY_VERIFY(entry->isLoaded());
        }
    }
    void cleanupTestCase()
    {
        for (AudioCacheEntry *entry : qAsConst(m_held))
            AudioCache::instance()->releaseEntry(entry);
        QDir::setCurrent(m_previousDir);
    }
    void cleanup()
    {
        m_controller.release();
        ProjectFixture::reset();
    }

    void everyEditDuringADeploymentIsKept_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("isProperty");
        QTest::addColumn<QByteArray>("member");
        for (const Target &target : Targets) {
            const QMetaObject *meta = target.meta;
            for (int i = QObject::staticMetaObject.methodCount(); i < meta->methodCount(); ++i) {
                const QMetaMethod method = meta->method(i);
                if (method.methodType() != QMetaMethod::Method
                    || method.access() != QMetaMethod::Public)
                    continue;
                addRow(target.name,
                       i,
                       false,
                       className(meta, i, false) + "::" + method.methodSignature());
            }
            for (int i = QObject::staticMetaObject.propertyCount(); i < meta->propertyCount();
                 ++i) {
                const QMetaProperty property = meta->property(i);
                // The QObject tree is no edit of the model.
                if (!property.isWritable() || qstrcmp(property.name(), "parent") == 0)
                    continue;
                addRow(target.name, i, true, className(meta, i, true) + "." + property.name());
            }
        }
    }
    void everyEditDuringADeploymentIsKept()
    {
        QFETCH(QString, target);
        QFETCH(int, index);
        QFETCH(bool, isProperty);
        QFETCH(QByteArray, member);
        const bool refused = Refused.contains(member);

        // The same edit with no deployment running: what it must leave behind.
        QVERIFY(build());
        QVERIFY(edit(target, index, isProperty));
        QVERIFY(settle());
        const QString expected = modelDump();

        QVERIFY(build());
        const std::string snapshot = sceneDump();
        const QString before = modelDump();
        const QStringList filesBefore = audioFiles();
        // What the controller holds after a deployment of this very project.
        m_project->deployProject();
        QVERIFY(deploymentEnded());
        QCOMPARE(m_project->deployResult(), Project::DEPLOY_SUCCEEDED);
        const std::string stored = m_controller.memory();
#ifndef DEPLOY_EDITS_ON_HALVORN
        QCOMPARE(stored, snapshot);
#endif

        QSignalSpy concluded(m_project, &Project::deployResultChanged);
        m_controller.holdNext();
        m_project->deployProject();
        QVERIFY(m_controller.waitHeld(10000));
        QVERIFY(edit(target, index, isProperty));
        m_controller.release();
        QVERIFY(deploymentEnded());
        QCOMPARE(m_project->deployResult(), Project::DEPLOY_SUCCEEDED);
        QVERIFY(settle());

        QCOMPARE(m_controller.memory(), stored);
        // One deployment ran: a second one, had it started, would have ended too.
        QVERIFY(QTest::qWaitFor(
                [this] { return m_project->findChildren<DeployThread *>().isEmpty(); }, 10000));
        QCOMPARE(concluded.count(), 1);
        if (refused) {
            QCOMPARE(modelDump(), before);
            return;
        }
        QCOMPARE(modelDump(), expected);
        // What the controller lacks, the project still marks.
        if (sceneDump() != snapshot && !MarksNothing.contains(member))
            QVERIFY(m_project->deployDirty());
        if (audioFiles() != filesBefore)
            QVERIFY(m_project->audioDirty());
    }

private:
    void addRow(const char *target, int index, bool isProperty, const QByteArray &member)
    {
        if (NotEdits.contains(member))
            return;
        QTest::addRow("%s %s", target, member.constData())
                << QString::fromLatin1(target) << index << isProperty << member;
    }

    // Two timelines; the first with a digital row, a relay, a servo with some slices selected
    // and a decoded sound; a comment on the scene and one on the first timeline.
    bool build()
    {
        m_project = ProjectFixture::reset();
        // Connector names are shared with the timeline outputs: renamed ones come back fresh.
        PluginLoader::instance()->refreshControllers();
        m_project->addTimeline();
        m_project->addTimeline();
        Timeline *first = timeline();
        first->setRightRange(1000);
        for (int connector : {1, 7, 9, 0})
            first->addOutput(connector);
        static_cast<SlicedOutput *>(first->outputList().at(0))->setValue(0, 1, 3);
        auto *servo = static_cast<ServoOutput *>(first->outputList().at(2));
        servo->setValue(0, 30, 10);
        servo->setSelected(0, true, 5);
        auto *sound = audio();
        sound->setPlayer(new FakeAudioPlayer());
        sound->setFile(m_toneA);
        m_project->timelineList().at(1)->transition()->setDestinationIndices({0, 1});
        m_project->addComment(5, 5);
        first->addComment(3, 3);
        QGuiApplication::clipboard()->setText(QStringLiteral("1,0,1,1"));
        return settle() && audio()->endTime() == 1000;
    }

    bool deploymentEnded() const
    {
        return QTest::qWaitFor([this] { return m_project->state() == Project::READY; }, 10000);
    }

    // Until no sync worker runs, no file decodes and every dropped object is gone.
    bool settle()
    {
        const bool settled = QTest::qWaitFor(
                [this] {
                    return AudioSyncThread::liveCount() == 0
                           && AudioDecodeWait::decoding(*m_project).isEmpty();
                },
                10000);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return settled;
    }

    Timeline *timeline() const
    {
        return m_project->timelineList().first();
    }
    Output *output(int n) const
    {
        return timeline()->outputList().at(n);
    }
    AudioOutput *audio() const
    {
        return static_cast<AudioOutput *>(output(3));
    }

    QObject *object(const QString &target) const
    {
        if (target == QLatin1String("project"))
            return m_project;
        if (target == QLatin1String("timeline"))
            return timeline();
        if (target == QLatin1String("transition"))
            return timeline()->transition();
        if (target == QLatin1String("scene comment"))
            return m_project->commentList().first();
        if (target == QLatin1String("timeline comment"))
            return timeline()->commentList().first();
        if (target == QLatin1String("digital"))
            return output(0);
        if (target == QLatin1String("servo"))
            return output(2);
        if (target == QLatin1String("audio"))
            return audio();
        return static_cast<SlicedOutput *>(output(0))->slice(2);
    }

    bool edit(const QString &target, int index, bool isProperty)
    {
        QObject *receiver = object(target);
        return isProperty ? write(receiver, receiver->metaObject()->property(index))
                          : call(receiver, receiver->metaObject()->method(index));
    }

    // A value other than the one the property holds.
    bool write(QObject *receiver, const QMetaProperty &property)
    {
        const QVariant now = property.read(receiver);
        QVariant value;
        if (qstrcmp(property.name(), "file") == 0)
            value = m_toneB;
        else if (qstrcmp(property.name(), "filename") == 0)
            value = QUrl::fromLocalFile(m_dir.filePath(QStringLiteral("show.zpr"))).toString();
        else if (property.isEnumType())
            value = now.toInt() == 0 ? 1 : 0;
        else if (property.userType() == QMetaType::Int)
            value = now.toInt() + 100;
        else if (property.userType() == QMetaType::Bool)
            value = !now.toBool();
        else if (property.userType() == QMetaType::QString)
            value = now.toString() + QStringLiteral(" renamed");
        else if (property.userType() == qMetaTypeId<QList<int>>())
            value = QVariant::fromValue(QList<int>{1, 0});
        if (!value.isValid()) {
            qWarning("No value to write for property %s of type %s",
                     property.name(),
                     property.typeName());
            return false;
        }
        return property.write(receiver, value);
    }

    bool call(QObject *receiver, const QMetaMethod &method)
    {
        // Storage for up to seven arguments, by kind.
        int ints[7] = {2, 2, 2, 2, 2, 2, 2};
        bool bools[7] = {true, true, true, true, true, true, true};
        double doubles[7] = {1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0};
        QString strings[7] = {"Edit", "Edit", "Edit", "Edit", "Edit", "Edit", "Edit"};
        QList<int> lists[7] = {{0}, {0}, {0}, {0}, {0}, {0}, {0}};
        Timeline *timelineArgument = timeline();
        Output *outputArgument = output(1);
        // An index that names something: the project has two timelines.
        if (method.name() == "removeTimeline")
            ints[0] = 1;
        Comment *commentArgument = nullptr;
        if (auto *holder = qobject_cast<CommentHolder *>(receiver))
            commentArgument = holder->commentList().first();
        QGenericArgument arguments[7];
        const QList<QByteArray> types = method.parameterTypes();
        if (types.size() > 7)
            return false;
        for (int i = 0; i < types.size(); ++i) {
            const QByteArray &type = types.at(i);
            void *data = nullptr;
            if (type == "int")
                data = &ints[i];
            else if (type == "bool")
                data = &bools[i];
            else if (type == "double")
                data = &doubles[i];
            else if (type == "QString")
                data = &strings[i];
            else if (type == "QList<int>")
                data = &lists[i];
            else if (type == "Timeline*")
                data = &timelineArgument;
            else if (type == "Output*")
                data = &outputArgument;
            else if (type == "Comment*")
                data = &commentArgument;
            if (!data) {
                qWarning("No value for a parameter of type %s of %s",
                         type.constData(),
                         method.methodSignature().constData());
                return false;
            }
            arguments[i] = QGenericArgument(type.constData(), data);
        }
        // Results are not looked at: what the call leaves behind is.
        return method.invoke(receiver,
                             Qt::DirectConnection,
                             arguments[0],
                             arguments[1],
                             arguments[2],
                             arguments[3],
                             arguments[4],
                             arguments[5],
                             arguments[6]);
    }

    // The project as a user would find it: its file's content and what the file leaves out.
    QString modelDump() const
    {
        QString text = QString::fromUtf8(m_project->toXml());
        text += QStringLiteral("\nfile %1 canPlay %2\n")
                        .arg(m_project->filename())
                        .arg(m_project->canPlay());
        for (const Timeline *timeline : m_project->timelineList()) {
            for (const Output *output : timeline->outputList()) {
                text += QStringLiteral("output %1 new %2").arg(output->name()).arg(output->isNew());
                if (const auto *sliced = qobject_cast<const SlicedOutput *>(output)) {
                    for (int index : sliced->getSelectedIndices())
                        text += QStringLiteral(" %1").arg(index);
                }
                text += QLatin1Char('\n');
            }
        }
        return text;
    }
    std::string sceneDump() const
    {
        return dumpScene(*SceneConverter::convertScene(m_project->timelineList()));
    }
    QStringList audioFiles() const
    {
        QStringList files;
        for (const Timeline *timeline : m_project->timelineList()) {
            for (const Output *output : timeline->outputList()) {
                if (const auto *sound = qobject_cast<const AudioOutput *>(output))
                    files << sound->file();
            }
        }
        return files;
    }

    HeldController m_controller;
    QTemporaryDir m_dir;
    QString m_toneA;
    QString m_toneB;
    QString m_previousDir;
    QList<AudioCacheEntry *> m_held;
    Project *m_project = nullptr;
};

QTEST_MAIN(TestDeployEdits)
#include "tst_deployedits.moc"

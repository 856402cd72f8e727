#pragma once

#include "audio/audiocache.h"
#include "audio/audiocacheentry.h"
#include "audio/wavfile.h"
#include "controller/pluginloader.h"
#include "controller/testplugin/testpluginfolder.h"
#include "deploy/audiodecodewait.h"
#include "outputs/audiooutput.h"
#include "outputs/audiosyncthread.h"
#include "outputs/fakeaudioplayer.h"
#include "outputs/servooutput.h"
#include "outputs/slicedoutput.h"
#include "project/comment.h"
#include "project/project.h"
#include "project/timeline.h"
#include "projectfixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QList>
#include <QTemporaryDir>
#include <QTest>

// A small show for the undo tests, on the test plug-in's Halvorn: two timelines, the first one
// second long with a digital row, a relay, a servo (some slices selected) and a decoded sound;
// the second leads into both; a comment on the scene and one on the first timeline. Two tones
// are decoded once for the whole run, so that choosing a file takes effect at once.
class UndoFixture
{
public:
    bool setUp()
    {
        if (!m_folder.addPlugin(plugin()) || !m_folder.install() || !m_dir.isValid())
            return false;
        TestPluginFolder::configure(TestPluginFolder::halvorn());
        PluginLoader::instance()->refreshControllers();
        // Sync to audio writes its log into the working directory.
        m_previousDir = QDir::currentPath();
        QDir::setCurrent(m_dir.path());
        toneA = m_dir.filePath(QStringLiteral("a.wav"));
        toneB = m_dir.filePath(QStringLiteral("b.wav"));
        if (!WavFile::write(toneA, 8000, 1, WavFile::Int16, WavFile::blocks({{0.5f}}, 8000))
            || !WavFile::write(toneB,
                               8000,
                               1,
                               WavFile::Int16,
                               WavFile::blocks({{0.25f, -0.75f, 0.0f}}, 3000)))
            return false;
        for (const QString &file : {toneA, toneB}) {
            AudioCacheEntry *entry = AudioCache::instance()->getEntry(file);
            m_held << entry;
            if (!QTest::qWaitFor([entry] { return entry->isLoaded(); }, 10000))
                return false;
        }
        return true;
    }

    void tearDown()
    {
        for (AudioCacheEntry *entry : qAsConst(m_held))
            AudioCache::instance()->releaseEntry(entry);
        m_held.clear();
        QDir::setCurrent(m_previousDir);
    }

    QString filePath(const QString &name) const { return m_dir.filePath(name); }
    // The test plug-in's library, which can hold a deployment.
    const TestPluginFolder &plugins() const { return m_folder; }
    static QString plugin() { return QStringLiteral("plugin.so"); }

    // The show, with an empty history and every flag clear.
    Project *build()
    {
        Project *project = ProjectFixture::reset();
        PluginLoader::instance()->refreshControllers();
        project->addTimeline();
        project->addTimeline();
        Timeline *first = timeline();
        first->setRightRange(1000);
        for (int connector : {1, 7, 9, 0})
            first->addOutput(connector);
        digital()->setValue(0, 1, 3);
        digital()->setValue(10, 1, 4);
        servo()->setValue(0, 30, 10);
        servo()->setValue(12, -45, 3);
        servo()->setSelected(0, true, 5);
        audio()->setPlayer(new FakeAudioPlayer());
        audio()->setFile(toneA);
        project->timelineList().at(1)->transition()->setDestinationIndices({0, 1});
        project->addComment(5, 5);
        first->addComment(3, 3);
        settle();
        project->history()->clear();
        project->setSaveDirty(false);
        project->setDeployDirty(false);
        project->setAudioDirty(false);
        return project;
    }

    // Until no sync worker runs and no file decodes.
    static bool settle()
    {
        return QTest::qWaitFor(
                [] {
                    return AudioSyncThread::liveCount() == 0
                           && AudioDecodeWait::decoding(*Project::instance()).isEmpty();
                },
                10000);
    }

    static Timeline *timeline(int at = 0) { return Project::instance()->timelineList().at(at); }
    static SlicedOutput *digital()
    {
        return static_cast<SlicedOutput *>(timeline()->outputList().at(0));
    }
    static SlicedOutput *relay()
    {
        return static_cast<SlicedOutput *>(timeline()->outputList().at(1));
    }
    static ServoOutput *servo()
    {
        return static_cast<ServoOutput *>(timeline()->outputList().at(2));
    }
    static AudioOutput *audio()
    {
        return static_cast<AudioOutput *>(timeline()->outputList().at(3));
    }

    QString toneA;
    QString toneB;

private:
    TestPluginFolder m_folder;
    QTemporaryDir m_dir;
    QString m_previousDir;
    QList<AudioCacheEntry *> m_held;
};

#include "project/project.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

// One process, one project: every test leaves the singleton as it found it.
class TestProject : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_project = Project::instance(); }
    void cleanup()
    {
        m_project->setLocalFilename(QString());
        m_project->setState(Project::READY);
        m_project->progressSink()->reset();
    }

    void instanceIsOneObjectWithDefaults()
    {
        QCOMPARE(Project::instance(), m_project);
        QCOMPARE(m_project->version(), QStringLiteral("1.3.27"));
        QCOMPARE(m_project->state(), Project::READY);
        QCOMPARE(m_project->progressMax(), 100);
        QCOMPARE(m_project->progress(), 0);
        QVERIFY(m_project->canPlay());
        QVERIFY(m_project->aboutPage().contains(QStringLiteral("Zantiro Scene Builder")));
    }

    void filenameFromQml_data()
    {
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("stored");
        QTest::newRow("file url") << QUrl::fromLocalFile("/home/me/Gruft \u00fc.zpr").toString()
                                  << "/home/me/Gruft \u00fc.zpr";
        QTest::newRow("drive letter path") << "C:\\shows\\a.zpr"
                                           << "";
        QTest::newRow("plain path") << "/home/me/a.zpr"
                                    << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void filenameFromQml()
    {
        QFETCH(QString, written);
        QFETCH(QString, stored);
        m_project->setLocalFilename(QStringLiteral("old"));
        QSignalSpy spy(m_project, &Project::filenameChanged);
        m_project->setProperty("filename", written);
        QCOMPARE(m_project->filename(), stored);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toString(), stored);
    }

    void settersEmitEvenWhenUnchanged()
    {
        QSignalSpy save(m_project, &Project::saveDirtyChanged);
        QSignalSpy deploy(m_project, &Project::deployDirtyChanged);
        QSignalSpy audio(m_project, &Project::audioDirtyChanged);
        const bool wasAudio = m_project->audioDirty();
        m_project->setSaveDirty(true);
        m_project->setSaveDirty(true);
        m_project->setDeployDirty(false);
        m_project->setAudioDirty(wasAudio);
        QCOMPARE(save.count(), 2);
        QCOMPARE(deploy.count(), 1);
        QCOMPARE(audio.count(), 1);
    }

    void timelinesChangedMarksBothFlags()
    {
        m_project->setSaveDirty(false);
        m_project->setDeployDirty(false);
        emit m_project->timelinesChanged({});
        QVERIFY(m_project->saveDirty());
        QVERIFY(m_project->deployDirty());
    }

    void saveWritesAndClearsTheFlag()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("show.zpr"));
        m_project->setLocalFilename(path);
        m_project->setSaveDirty(true);
        QSignalSpy failed(m_project, &Project::saveFailed);
        m_project->saveProject();
        QVERIFY(!m_project->saveDirty());
        QCOMPARE(failed.count(), 0);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project>"));
    }

    void failedSaveKeepsFileAndFlagAndSaysWhy_data()
    {
        QTest::addColumn<bool>("readOnlyFolder");
        QTest::newRow("no file name") << false;
        QTest::newRow("read-only folder") << true;
    }
    void failedSaveKeepsFileAndFlagAndSaysWhy()
    {
        QFETCH(bool, readOnlyFolder);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("show.zpr"));
        {
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("the old show");
        }
        if (readOnlyFolder) {
            QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
            QFile probe(dir.filePath(QStringLiteral("probe")));
            if (probe.open(QIODevice::WriteOnly)) // root ignores permissions
                QSKIP("This user can write into read-only folders");
            m_project->setLocalFilename(path);
        } else {
            m_project->setLocalFilename(QString());
        }
        m_project->setSaveDirty(true);
        QSignalSpy failed(m_project, &Project::saveFailed);
        m_project->saveProject();
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        QVERIFY(m_project->saveDirty());
        QCOMPARE(failed.count(), 1);
        QVERIFY(!failed.at(0).at(0).toString().isEmpty());
        QFile old(path);
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("the old show"));
    }

    void cancelDeployOnlyWhileDeploying()
    {
        QSignalSpy completed(m_project, &Project::deployCompleted);
        m_project->cancelDeploy();
        QCOMPARE(completed.count(), 0);
        QVERIFY(!m_project->progressSink()->isCancelled());

        m_project->setState(Project::DEPLOYING);
        m_project->cancelDeploy();
        QCOMPARE(completed.count(), 1);
        QCOMPARE(completed.at(0).at(0).toBool(), true);
        QCOMPARE(m_project->state(), Project::DEPLOYING);
        QVERIFY(m_project->progressSink()->isCancelled());

        QSignalSpy state(m_project, &Project::stateChanged);
        m_project->progressSink()->finish();
        QCOMPARE(state.count(), 1);
        QCOMPARE(m_project->state(), Project::READY);
        QCOMPARE(completed.count(), 2);
        QCOMPARE(completed.at(1).at(0).toBool(), false);
        QVERIFY(!m_project->progressSink()->isCancelled());
    }

    void progressSinkValueRules()
    {
        ProjectProgress *sink = m_project->progressSink();
        QSignalSpy value(m_project, &Project::progressChanged);
        QSignalSpy max(m_project, &Project::progressMaxChanged);
        QSignalSpy text(m_project, &Project::progressTextChanged);
        sink->setMaximum(3);
        QCOMPARE(m_project->progressMax(), 3);
        QCOMPARE(sink->increment(), 1);
        sink->setValue(3);
        QCOMPARE(sink->increment(), 3); // would pass the maximum: unchanged
        sink->setValue(7);
        QCOMPARE(m_project->progress(), 3);
        QCOMPARE(value.count(), 2);
        sink->setText("Writing \xe9v\xe9nements"); // Latin-1 bytes
        QCOMPARE(m_project->progressText(), QStringLiteral("Writing \u00e9v\u00e9nements"));
        sink->reset();
        QCOMPARE(m_project->progress(), 0);
        QCOMPARE(m_project->progressText(), QString());
        QCOMPARE(max.count(), 1);
        QCOMPARE(text.count(), 2);
        sink->setMaximum(100);
    }

private:
    Project *m_project = nullptr;
};

QTEST_MAIN(TestProject)
#include "tst_project.moc"

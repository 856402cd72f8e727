/*
 * Checks the Project singleton: its defaults, file name handling, saving, deploy state, progress
 * values, and the adding, removing and clearing of timelines. Tests act through the public methods
 * and watch signals with QSignalSpy, since the number, order and arguments of the signals are part
 * of what is promised. The save and deploy flags are shared state, so a test clears them just
 * before the step that should set them. Removed timelines are destroyed at once, cleared ones only
 * when deferred deletes run, which flushDeletes() forces.
 */
#include "project/comment.h"
#include "project/project.h"
#include "project/timeline.h"
#include "projectfixture.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

// One process, one project: every test leaves the singleton as it found it.
class TestProject : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_project = ProjectFixture::reset(); }
    void cleanup() { ProjectFixture::reset(); }

    void instanceIsOneObjectWithDefaults()
    {
        QCOMPARE(Project::instance(), m_project);
        // Written out as a literal, so this line has to change together with the version.
        QCOMPARE(m_project->version(), QStringLiteral("1.3.27"));
        QCOMPARE(m_project->state(), Project::READY);
        QCOMPARE(m_project->progressMax(), 100);
        QCOMPARE(m_project->progress(), 0);
        QVERIFY(m_project->canPlay());
        QVERIFY(m_project->aboutPage().contains(QStringLiteral("Zantiro Scene Builder")));
    }

    // Writing the property expects a file URL. A bare path, with or without a drive letter, is not
    // one and ends up as an empty file name. Code that holds a plain path uses setLocalFilename()
    // instead.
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
        // Starts from a name that differs from every expected value, so a row that expects an
        // empty string cannot pass by finding nothing changed.
        m_project->setLocalFilename(QStringLiteral("old"));
        QSignalSpy spy(m_project, &Project::filenameChanged);
        // Goes through the meta-object, the way a QML binding writes the property.
        m_project->setProperty("filename", written);
        QCOMPARE(m_project->filename(), stored);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toString(), stored);
    }

    // The setters do not compare with the old value. Two calls with true give two signals, and
    // writing audioDirty back as it was gives one, so listeners must cope with repeats.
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
        // Emitted by hand with an empty list: the flags hang on the signal itself, not on the
        // method that changed the list.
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
        // The file must begin with the XML declaration and go straight on to the root element on
        // the next line.
        QVERIFY(file.readAll().startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project>"));
    }

    // The extension is appended unless the name already ends in it, whatever the case. Another
    // ending is not replaced, because it may be part of the name: "show.v2" becomes "show.v2.zpr"
    // and "show1.ZPR" stays.
    void saveAsGivesTheExtension_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("saved");
        QTest::newRow("no extension") << "show1"
                                      << "show1.zpr";
        QTest::newRow("with extension") << "show1.zpr"
                                        << "show1.zpr";
        QTest::newRow("other case") << "show1.ZPR"
                                    << "show1.ZPR";
        QTest::newRow("another extension") << "show1.txt"
                                           << "show1.txt.zpr";
        QTest::newRow("dotted name") << "show.v2"
                                     << "show.v2.zpr";
    }
    void saveAsGivesTheExtension()
    {
        QFETCH(QString, typed);
        QFETCH(QString, saved);
        QTemporaryDir dir;
        QSignalSpy done(m_project, &Project::projectSaved);
        m_project->saveProjectAs(QUrl::fromLocalFile(dir.filePath(typed)).toString());
        QCOMPARE(m_project->filename(), dir.filePath(saved));
        QVERIFY(QFile::exists(dir.filePath(saved)));
        // The folder holds this one file, so nothing was written under the typed name and no
        // temporary file is left.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{saved});
        QCOMPARE(done.count(), 1);
    }

    // A reset adds a timeline of its own, which would mark the project as unsaved. The flag has to
    // be clear all the same, or the user would be asked to save an empty project.
    void newProjectHasNothingToLose()
    {
        m_project->addTimeline();
        QVERIFY(m_project->saveDirty());
        m_project->resetProject();
        QVERIFY(!m_project->saveDirty());
        QCOMPARE(m_project->timelines().size(), 1);
    }

    void failedSaveKeepsFileAndFlagAndSaysWhy_data()
    {
        QTest::addColumn<bool>("readOnlyFolder");
        QTest::newRow("no file name") << false;
        QTest::newRow("read-only folder") << true;
    }
    // Saves once without a file name and once into a folder that takes no new files. In both cases
    // the flag stays set, a reason is given and the old file keeps its bytes.
    void failedSaveKeepsFileAndFlagAndSaysWhy()
    {
        QFETCH(bool, readOnlyFolder);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("show.zpr"));
        {
            // The inner block closes the file before permissions change and before the project
            // saves.
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("the old show");
        }
        if (readOnlyFolder) {
            // Only the folder becomes read-only. The old file could still be written in place, so
            // the failure shows that a save needs to create a file beside it.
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
        // Given back before the checks, because a failing QVERIFY returns at once and
        // QTemporaryDir could not then empty the folder.
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        QVERIFY(m_project->saveDirty());
        QCOMPARE(failed.count(), 1);
        QVERIFY(!failed.at(0).at(0).toString().isEmpty());
        QFile old(path);
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("the old show"));
    }

    // Cancelling is a request, not the end. It announces deployCompleted(true) and sets the sink's
    // cancelled mark, but the state stays DEPLOYING until the sink's finish() is called. Without a
    // running deploy it does nothing.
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
        // Still deploying: the work itself has to notice isCancelled() and stop.
        QCOMPARE(m_project->state(), Project::DEPLOYING);
        QVERIFY(m_project->progressSink()->isCancelled());

        QSignalSpy state(m_project, &Project::stateChanged);
        // Ends the deploy: the state goes back to READY, deployCompleted comes a second time, now
        // with false, and the cancelled mark is cleared so that the next deploy does not start out
        // cancelled.
        m_project->progressSink()->finish();
        QCOMPARE(state.count(), 1);
        QCOMPARE(m_project->state(), Project::READY);
        QCOMPARE(completed.count(), 2);
        QCOMPARE(completed.at(1).at(0).toBool(), false);
        QVERIFY(!m_project->progressSink()->isCancelled());
    }

    // The value never passes the maximum. With a maximum of 3, increment() goes from 0 to 1 and
    // setValue(3) to 3, which makes two signals. The next increment() and setValue(7) would go
    // beyond and are ignored without a signal.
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
        // Still one signal, so reset() clears value and text but leaves the maximum alone.
        QCOMPARE(max.count(), 1);
        QCOMPARE(text.count(), 2);
        // Put back by hand to the default that instanceIsOneObjectWithDefaults() expects.
        sink->setMaximum(100);
    }

    void addTimelineNamesAndLeadsIntoItself()
    {
        QSignalSpy changed(m_project, &Project::timelinesChanged);
        m_project->setSaveDirty(false);
        m_project->setDeployDirty(false);
        m_project->addTimeline();
        m_project->addTimeline();
        QCOMPARE(changed.count(), 2);
        // The signal carries the list as it is after the change.
        QCOMPARE(changed.at(1).at(0).value<QList<QObject *>>(), m_project->timelines());
        QCOMPARE(m_project->timelineList().size(), 2);
        Timeline *second = m_project->timelineList().at(1);
        QCOMPARE(second->name(), QStringLiteral("Timeline 2"));
        // Timelines have no QObject parent, so the project must destroy them itself and nothing
        // else will.
        QCOMPARE(second->parent(), nullptr);
        QCOMPARE(second->rightRange(), 10000);
        // A new timeline leads into itself: the second one stands at position 1 and has 1 as its
        // only destination.
        QCOMPARE(second->transition()->destinationIndices(), QList<int>{1});
        QCOMPARE(second->transition()->type(), Transition::RUNTOEND);
        QVERIFY(m_project->saveDirty());
        QVERIFY(m_project->deployDirty());
    }

    void addTimelineStopsAtSixteen()
    {
        for (int i = 0; i < Project::maxTimelines; ++i)
            m_project->addTimeline();
        // The number is spelled out rather than taken from maxTimelines, so a change of the limit
        // is noticed here.
        QCOMPARE(m_project->timelineList().size(), 16);
        m_project->setSaveDirty(false);
        m_project->setDeployDirty(false);
        QSignalSpy changed(m_project, &Project::timelinesChanged);
        QSignalSpy save(m_project, &Project::saveDirtyChanged);
        QSignalSpy deploy(m_project, &Project::deployDirtyChanged);
        // The seventeenth call must be silent. Neither the list signal nor a flag signal may come,
        // or a refused click would mark the project as unsaved.
        m_project->addTimeline();
        QCOMPARE(m_project->timelineList().size(), 16);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(save.count(), 0);
        QCOMPARE(deploy.count(), 0);
        QVERIFY(!m_project->saveDirty());
        QCOMPARE(m_project->timelineList().last()->name(), QStringLiteral("Timeline 16"));
    }

    // The number tried first is the count of timelines plus one, and it goes up until the name is
    // free. With only "Timeline 2" present it starts at 2, which is taken, and gives 3. With
    // "Timeline 2" and "Timeline 3" it starts at 3 and gives 4. Renamed timelines still count, so
    // "Intro" and "Crypt" lead to 3.
    void defaultNameSkipsTakenNames_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("expected");
        QTest::newRow("none") << QStringList() << "Timeline 1";
        QTest::newRow("two of the rule") << QStringList{"Timeline 1", "Timeline 2"} << "Timeline 3";
        QTest::newRow("first removed") << QStringList{"Timeline 2"} << "Timeline 3";
        QTest::newRow("renamed") << QStringList{"Intro", "Crypt"} << "Timeline 3";
        QTest::newRow("taken twice") << QStringList{"Timeline 2", "Timeline 3"} << "Timeline 4";
        QTest::newRow("near miss") << QStringList{"timeline 2", "Timeline 2 "} << "Timeline 3";
    }
    void defaultNameSkipsTakenNames()
    {
        QFETCH(QStringList, names);
        QFETCH(QString, expected);
        for (const QString &name : names) {
            m_project->addTimeline();
            m_project->timelineList().last()->setName(name);
        }
        m_project->addTimeline();
        QCOMPARE(m_project->timelineList().last()->name(), expected);
    }

    // Removal shifts the later timelines down, and destinations have to follow. The new one would
    // be "Timeline 3" by count, but that name is still in use, so it becomes "Timeline 4".
    void removeSecondOfThreeThenAdd()
    {
        for (int i = 0; i < 3; ++i)
            m_project->addTimeline();
        QPointer<Timeline> removed = m_project->timelineList().at(1);
        m_project->removeTimeline(1);
        // Destroyed inside removeTimeline(), without waiting for the event loop.
        QVERIFY(removed.isNull());
        m_project->addTimeline();
        QCOMPARE(m_project->timelineList().size(), 3);
        QCOMPARE(m_project->timelineList().at(2)->name(), QStringLiteral("Timeline 4"));
        QCOMPARE(m_project->timelineList().at(2)->transition()->destinationIndices(),
                 QList<int>{2});
        // The third moved to position 1 and leads to where it now is.
        QCOMPARE(m_project->timelineList().at(1)->name(), QStringLiteral("Timeline 3"));
        QCOMPARE(m_project->timelineList().at(1)->transition()->destinationIndices(),
                 QList<int>{1});
    }

    // Listeners hear of the removal only after the object is gone, first with its old index and
    // then with the shortened list, so they must not reach for the timeline by pointer.
    void removeTimelineDestroysThenAnnounces()
    {
        for (int i = 0; i < 3; ++i)
            m_project->addTimeline();
        Timeline *victim = m_project->timelineList().at(0);
        victim->addComment();
        QPointer<QObject> comment = victim->commentList().first();
        QStringList events;
        connect(victim, &QObject::destroyed, this, [&] { events << "destroyed"; });
        connect(m_project, &Project::timelineRemoved, this, [&](int index) {
            events << QStringLiteral("removed %1").arg(index);
        });
        connect(m_project, &Project::timelinesChanged, this, [&](const QList<QObject *> &list) {
            events << QStringLiteral("list %1").arg(list.size());
        });
        m_project->setSaveDirty(false);
        m_project->removeTimeline(0);
        // The project outlives this test and the lambdas write to a local list, so the connections
        // must go before cleanup() changes the timelines again.
        disconnect(m_project, nullptr, this, nullptr);
        QCOMPARE(events, (QStringList{"destroyed", "removed 0", "list 2"}));
        // The comment was a child of the timeline and went with it.
        QVERIFY(comment.isNull());
        QVERIFY(m_project->saveDirty());
        // Only the address is compared here; the object no longer exists.
        QVERIFY(!m_project->timelines().contains(victim));
    }

    void removeTimelineOutsideTheListDoesNothing_data()
    {
        QTest::addColumn<int>("index");
        QTest::newRow("-1") << -1;
        // With two timelines, 2 is the first index past the end.
        QTest::newRow("count") << 2;
        QTest::newRow("far") << 1000;
    }
    void removeTimelineOutsideTheListDoesNothing()
    {
        QFETCH(int, index);
        m_project->addTimeline();
        m_project->addTimeline();
        QSignalSpy removed(m_project, &Project::timelineRemoved);
        QSignalSpy changed(m_project, &Project::timelinesChanged);
        m_project->removeTimeline(index);
        QCOMPARE(removed.count(), 0);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(m_project->timelineList().size(), 2);
    }

    // Looks for the object, not for an equal one: a stranger with the same name is not found, and
    // neither is null. The index is looked up anew each time, so it follows when an earlier
    // timeline is removed.
    void getTimelineIndexByIdentity()
    {
        m_project->addTimeline();
        m_project->addTimeline();
        Timeline *second = m_project->timelineList().at(1);
        QCOMPARE(m_project->getTimelineIndex(second), 1);
        QCOMPARE(m_project->getTimelineIndex(m_project->timelineList().at(0)), 0);
        Timeline stranger;
        stranger.setName(second->name());
        QCOMPARE(m_project->getTimelineIndex(&stranger), -1);
        QCOMPARE(m_project->getTimelineIndex(nullptr), -1);
        m_project->removeTimeline(0);
        QCOMPARE(m_project->getTimelineIndex(second), 0);
        m_project->removeTimeline(0);
        QCOMPARE(m_project->getTimelineIndex(second), -1);
    }

    // Clearing empties the list at once with a single timelinesChanged and no timelineRemoved, but
    // the objects live on until deferred deletes run. That way a caller that belongs to a cleared
    // timeline can still return.
    void clearTimelinesDropsAndLaterDestroys()
    {
        m_project->addTimeline();
        m_project->addTimeline();
        QPointer<Timeline> first = m_project->timelineList().at(0);
        QPointer<Timeline> second = m_project->timelineList().at(1);
        m_project->setSaveDirty(false);
        m_project->setDeployDirty(false);
        QSignalSpy changed(m_project, &Project::timelinesChanged);
        QSignalSpy removed(m_project, &Project::timelineRemoved);
        QSignalSpy destroyed(first.data(), &QObject::destroyed);
        m_project->clearTimelines();
        QCOMPARE(changed.count(), 1);
        QVERIFY(changed.at(0).at(0).value<QList<QObject *>>().isEmpty());
        QCOMPARE(removed.count(), 0);
        QVERIFY(m_project->timelines().isEmpty());
        QVERIFY(m_project->saveDirty());
        QVERIFY(m_project->deployDirty());
        // Still alive for whoever is up the call stack.
        QVERIFY(first);
        QCOMPARE(destroyed.count(), 0);
        flushDeletes();
        QVERIFY(first.isNull());
        QVERIFY(second.isNull());
        QCOMPARE(destroyed.count(), 1);
    }

    // A timeline that has left the list but is not yet destroyed still hears of removals. When
    // index 0 goes, its destinations {0, 1, 2} lose the 0 and the others move down by one, which
    // gives {0, 1}.
    void droppedTimelineStillRenumbersUntilDestroyed()
    {
        m_project->addTimeline();
        m_project->addTimeline();
        QPointer<Timeline> dropped = m_project->timelineList().at(1);
        dropped->transition()->setDestinationIndices({0, 1, 2});
        m_project->clearTimelines();
        m_project->addTimeline();
        m_project->addTimeline();
        m_project->removeTimeline(0);
        QVERIFY(dropped);
        QCOMPARE(dropped->transition()->destinationIndices(), (QList<int>{0, 1}));
        flushDeletes();
        QVERIFY(dropped.isNull());
        // Another removal after the destruction shows that the dead timeline is no longer
        // notified.
        m_project->removeTimeline(0);
    }

    void resetProjectStartsANewProject()
    {
        for (int i = 0; i < 3; ++i)
            m_project->addTimeline();
        m_project->timelineList().at(0)->setName(QStringLiteral("Crypt"));
        m_project->setLocalFilename(QStringLiteral("/tmp/old.zpr"));
        m_project->addComment(5, 6);
        // Counted rather than assumed, because the check below is only that a reset leaves the
        // number as it was.
        const int comments = m_project->commentList().size();
        m_project->setCanPlay(false);
        m_project->setSaveDirty(false);
        m_project->setDeployDirty(false);
        QPointer<Timeline> old = m_project->timelineList().at(0);
        QSignalSpy changed(m_project, &Project::timelinesChanged);
        QSignalSpy filename(m_project, &Project::filenameChanged);

        m_project->resetProject();

        // Two changes: first the emptied list, then the list with the one fresh timeline.
        QCOMPARE(changed.count(), 2);
        QVERIFY(changed.at(0).at(0).value<QList<QObject *>>().isEmpty());
        QCOMPARE(m_project->timelineList().size(), 1);
        Timeline *only = m_project->timelineList().first();
        QCOMPARE(only->name(), QStringLiteral("Timeline 1"));
        // The destination is 0 because the old timelines left the list before the new one was
        // added.
        QCOMPARE(only->transition()->destinationIndices(), QList<int>{0});
        QCOMPARE(m_project->filename(), QString());
        QCOMPARE(filename.count(), 1);
        QCOMPARE(filename.at(0).at(0).toString(), QString());
        // Nothing the user could lose, but nothing on the controller either.
        QVERIFY(!m_project->saveDirty());
        QVERIFY(m_project->deployDirty());
        // Scene comments and the play permission are not part of a reset.
        QCOMPARE(m_project->commentList().size(), comments);
        QVERIFY(!m_project->canPlay());
        flushDeletes();
        QVERIFY(old.isNull());
        // A reset does not cover these two, so the test clears up after itself.
        m_project->setCanPlay(true);
        m_project->clearComments();
    }

    // Both adding and editing a scene comment have to be saved, but neither changes what the
    // controller plays, so the deploy flag stays clear.
    void sceneCommentsMarkOnlySaveDirty()
    {
        m_project->setSaveDirty(false);
        m_project->setDeployDirty(false);
        QSignalSpy comments(m_project, &Project::commentsChanged);
        m_project->addComment();
        QCOMPARE(comments.count(), 1);
        Comment *comment = m_project->commentList().first();
        QCOMPARE(comment->parent(), m_project);
        QVERIFY(m_project->saveDirty());
        // Cleared again so that the next check can only be met by setText().
        m_project->setSaveDirty(false);
        comment->setText(QStringLiteral("Fog on"));
        QVERIFY(m_project->saveDirty());
        QVERIFY(!m_project->deployDirty());
        m_project->removeComment(comment);
        QVERIFY(m_project->commentList().isEmpty());
    }

private:
    static void flushDeletes()
    {
        // Destroys everything waiting from deleteLater(). Test functions do not return to an event
        // loop, so these events would otherwise stay queued during the test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Set by init() to the singleton. The test does not own it and must not delete it.
    Project *m_project = nullptr;
};

QTEST_MAIN(TestProject)
#include "tst_project.moc"

#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class AudioCacheEntry;
class Project;

// Holds a deployment back while an audio output of the project is still decoding its file: the
// output learns its end time from the decoded file, and a snapshot taken before that would leave
// the track out. Lives on the GUI thread with the project.
class AudioDecodeWait : public QObject
{
    Q_OBJECT

public:
    explicit AudioDecodeWait(Project *project);

    // The cache entries of the project's audio outputs that are neither decoded nor failed.
    static QList<AudioCacheEntry *> decoding(const Project &project);

    // Waits for the entries decoding now and for any that an edit starts meanwhile; done() comes
    // from the event loop, once none is left.
    void start();
    // Ends the wait at once (a cancelled deployment), with done().
    void stop();

signals:
    void done();

private:
    void check();
    void finish();

    Project *m_project;
    QList<QPointer<AudioCacheEntry>> m_watched;
    bool m_finished = false;
};

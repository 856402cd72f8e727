#include "controller/pluginloader.h"
#include "projectfiletest.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <sched.h>
#include <sys/mount.h>

#include <cstdio>

namespace {

// In a mount namespace of its own, a tiny file system is filled up and the project saved into
// it. Prints the reason the save gave, or "no mount" where the machine allows none.
int fullDiskChild(const char *folder, int projectBytes)
{
    if (unshare(CLONE_NEWNS) != 0 && unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) {
        std::puts("no mount");
        return 0;
    }
    // Nothing mounted here may reach the machine's own namespace.
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
        || mount("zantiro-full", folder, "tmpfs", 0, "size=16k") != 0) {
        std::puts("no mount");
        return 0;
    }
    const QString dir = QFile::decodeName(folder);
    const QString path = dir + QStringLiteral("/show.zpr");
    {
        QFile old(path);
        if (!old.open(QIODevice::WriteOnly) || old.write("old show") != 8)
            return 1;
    }
    {
        // Not a byte is left.
        QFile filler(dir + QStringLiteral("/filler"));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return 1;
        while (filler.write(QByteArray(512, 'f')) == 512) {
        }
    }
    QCoreApplication::setApplicationName(QStringLiteral("diskfull"));
    Project *project = Project::instance();
    project->addTimeline();
    project->timelineList().first()->setName(QString(projectBytes, QLatin1Char('n')));
    project->setLocalFilename(path);
    QString reason = QStringLiteral("saved");
    QObject::connect(project, &Project::saveFailed, [&](const QString &r) { reason = r; });
    project->saveProject();
    std::puts(qPrintable(reason));
    QFile kept(path);
    kept.open(QIODevice::ReadOnly);
    std::printf("kept %s\n", kept.readAll().constData());
    std::printf("dirty %d\n", int(project->saveDirty()));
    return 0;
}

} // namespace

// A save onto a full disk says so, leaves the old file as it was and keeps the project marked
// unsaved.
class TestProjectFileDiskFull : public QObject
{
    Q_OBJECT

private slots:
    void fullDiskIsNamed_data()
    {
        QTest::addColumn<int>("projectBytes");
        // Qt reports the first as a short write, the second when the file is closed.
        QTest::newRow("fails while writing") << 30000;
        QTest::newRow("fails when closing") << 100;
    }
    void fullDiskIsNamed()
    {
        QFETCH(int, projectBytes);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--full-disk-child"),
                     dir.path(),
                     QString::number(projectBytes)});
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        const QList<QByteArray> lines = child.readAllStandardOutput().trimmed().split('\n');
        if (lines.first() == "no mount")
            QSKIP("this machine lets no test mount a small file system");
        QCOMPARE(lines.size(), 3);
        QCOMPARE(QString::fromUtf8(lines.at(0)),
                 QStringLiteral("Could not write %1/show.zpr: The disk is full.").arg(dir.path()));
        QCOMPARE(lines.at(1), QByteArray("kept old show"));
        QCOMPARE(lines.at(2), QByteArray("dirty 1"));
    }
};

int main(int argc, char *argv[])
{
    if (argc > 3 && qstrcmp(argv[1], "--full-disk-child") == 0) {
        QCoreApplication app(argc, argv);
        PluginLoader::setPluginFolder(QStringLiteral("/nonexistent/controllerPlugins"));
        return fullDiskChild(argv[2], QByteArray(argv[3]).toInt());
    }
    QCoreApplication app(argc, argv);
    TestProjectFileDiskFull test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_projectfilediskfull.moc"

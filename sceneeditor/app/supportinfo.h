#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class QIODevice;

// What the help windows show that QML cannot find out itself: the Qt version, the diagnostic
// log, the built-in guide page, and the clipboard.
class SupportInfo : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString qtVersion READ qtVersion CONSTANT)
    Q_PROPERTY(QString gettingStartedPage READ gettingStartedPage CONSTANT)

public:
    static SupportInfo *instance();

    QString qtVersion() const;
    QString gettingStartedPage() const;

    // The absolute path of the debugLog.txt the log writes to.
    Q_INVOKABLE QString logFilePath() const;
    // The last lines of a log file: {"lines": [...], "error": ""}, or an error text the user
    // can read when the file cannot be opened.
    Q_INVOKABLE QVariantMap logTail(const QString &path, int maxLines) const;
    Q_INVOKABLE bool copyToClipboard(const QString &text) const;

    // At most maxLines complete lines from the end of device, oldest first, without their line
    // ends. Reads no more than readLimit bytes from the end, so a huge log stays quick.
    static QStringList lastLines(QIODevice &device, int maxLines, qint64 readLimit = 1 << 20);

private:
    SupportInfo() = default;
};

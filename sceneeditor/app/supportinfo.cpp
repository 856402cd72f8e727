#include "supportinfo.h"

#include "debuglog.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <algorithm>

SupportInfo *SupportInfo::instance()
{
    static SupportInfo *info = new SupportInfo();
    return info;
}

QString SupportInfo::qtVersion() const
{
    return QString::fromLatin1(qVersion());
}

QString SupportInfo::gettingStartedPage() const
{
    QFile file(QStringLiteral(":/docs/gettingstarted.html"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    return QString::fromUtf8(file.readAll());
}

QString SupportInfo::logFilePath() const
{
    return debugLogPath();
}

QVariantMap SupportInfo::logTail(const QString &path, int maxLines) const
{
    // The newest lines may still wait in the log's buffer.
    flushDebugLog();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {{QStringLiteral("lines"), QStringList()},
                {QStringLiteral("error"), file.errorString()}};
    }
    return {{QStringLiteral("lines"), lastLines(file, maxLines)},
            {QStringLiteral("error"), QString()}};
}

bool SupportInfo::copyToClipboard(const QString &text) const
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return false;
    clipboard->setText(text);
    return clipboard->text() == text;
}

QStringList SupportInfo::lastLines(QIODevice &device, int maxLines, qint64 readLimit)
{
    if (maxLines <= 0)
        return {};
    const qint64 size = device.size();
    const qint64 start = std::max<qint64>(0, size - std::max<qint64>(readLimit, 0));
    constexpr qint64 chunkSize = 8192;

    // Read backwards until one line end more than needed is seen (the end of the line before
    // the first one kept), the start of the file, or the read limit.
    QByteArray tail;
    qint64 position = size;
    while (position > start && tail.count('\n') <= maxLines) {
        const qint64 from = std::max(start, position - chunkSize);
        if (!device.seek(from))
            break;
        const QByteArray chunk = device.read(position - from);
        if (chunk.size() != position - from)
            break;
        tail.prepend(chunk);
        position = from;
    }

    QList<QByteArray> pieces = tail.split('\n');
    if (!pieces.isEmpty() && pieces.last().isEmpty())
        pieces.removeLast();
    // A line cut by the read limit is not shown half.
    if (position > 0 && !pieces.isEmpty())
        pieces.removeFirst();

    QStringList lines;
    const int first = std::max(0, int(pieces.size()) - maxLines);
    for (int i = first; i < pieces.size(); ++i) {
        QByteArray line = pieces.at(i);
        if (line.endsWith('\r'))
            line.chop(1);
        lines << QString::fromLocal8Bit(line);
    }
    return lines;
}

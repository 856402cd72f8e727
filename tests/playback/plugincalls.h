/*
 * Reads the call log a test plug-in library exports and hands out only what was added since the
 * last read.
 */
#pragma once

#include <QLibrary>
#include <QString>

// What the test plug-in was asked to do since the last look.
class PluginCalls
{
public:
    explicit PluginCalls(const QString &libraryPath)
        : m_path(libraryPath)
    {
        m_seen = all();
    }

    QString take()
    {
        const QString now = all();
        // Works because the log only grows: the old length marks where new text begins.
        const QString added = now.mid(m_seen.size());
        m_seen = now;
        return added;
    }

private:
    QString all() const
    {
        // Destroying a QLibrary does not unload the library.
        QLibrary library(m_path);
        auto calls = reinterpret_cast<const char *(*) ()>(
                library.resolve("zantiroTestPluginCalls"));
        return calls ? QString::fromLatin1(calls()) : QStringLiteral("<no such library>");
    }

    QString m_path;
    QString m_seen;
};

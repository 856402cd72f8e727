#pragma once

#include "controller/pluginloader.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QLibrary>
#include <QString>
#include <QTemporaryDir>

// A real controllerPlugins folder for a test, filled with copies of the test plug-in library.
// Controllers come from ZANTIRO_TEST_CONTROLLERS (see testplugin.cpp); change it and call
// PluginLoader::instance()->refreshControllers() to rediscover. The loader reads its folder
// once per process, so point it here before anything asks for PluginLoader::instance().
class TestPluginFolder
{
public:
    TestPluginFolder() { m_dir.setAutoRemove(true); }

    QString path() const { return m_dir.path(); }
    bool isValid() const { return m_dir.isValid(); }

    bool addPlugin(const QString &fileName) { return copy(ZANTIRO_TEST_PLUGIN, fileName); }
    bool addLibraryWithoutEntry(const QString &fileName)
    {
        return copy(ZANTIRO_TEST_NOENTRY_PLUGIN, fileName);
    }
    bool addLibraryWithNullEntry(const QString &fileName)
    {
        return copy(ZANTIRO_TEST_NULLENTRY_PLUGIN, fileName);
    }
    // A library whose entry throws, one whose discovery throws, one that lacks a symbol.
    bool addLibraryWithThrowingEntry(const QString &fileName)
    {
        return copy(ZANTIRO_TEST_THROWINGENTRY_PLUGIN, fileName);
    }
    bool addLibraryWithThrowingControllers(const QString &fileName)
    {
        return copy(ZANTIRO_TEST_THROWINGCONTROLLERS_PLUGIN, fileName);
    }
    bool addLibraryWithUnresolvedSymbol(const QString &fileName)
    {
        return copy(ZANTIRO_TEST_UNRESOLVED_PLUGIN, fileName);
    }
    bool addFile(const QString &fileName, const QByteArray &content)
    {
        QFile file(m_dir.filePath(fileName));
        return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
    }

    bool install() const { return PluginLoader::setPluginFolder(path()); }

    static void configure(const QByteArray &controllers)
    {
        qputenv("ZANTIRO_TEST_CONTROLLERS", controllers);
    }

    // A controller with the Halvorn's connectors: audio, six digital outputs, two relays and
    // three servos, one trigger input.
    static QByteArray halvorn(const QByteArray &id = "Halvorn", bool online = true)
    {
        return id + (online ? "|1" : "|0") + "|4194304|halvorn.png|A,D,D,D,D,D,D,R,R,S,S,S|i";
    }

    // The test hooks of the copy loaded from fileName (see testplugin.cpp).
    QString calls(const QString &fileName) const
    {
        auto fn = reinterpret_cast<const char *(*) ()>(hook(fileName, "zantiroTestPluginCalls"));
        return fn ? QString::fromLatin1(fn()) : QStringLiteral("<no such library>");
    }
    QString memory(const QString &fileName) const
    {
        auto fn = reinterpret_cast<const char *(*) ()>(hook(fileName, "zantiroTestPluginMemory"));
        return fn ? QString::fromLatin1(fn()) : QStringLiteral("<no such library>");
    }
    bool holdNextScene(const QString &fileName) const
    {
        auto fn = reinterpret_cast<void (*)()>(hook(fileName, "zantiroTestPluginHoldNextScene"));
        if (fn)
            fn();
        return fn != nullptr;
    }
    bool waitHeld(const QString &fileName, int milliseconds) const
    {
        auto fn = reinterpret_cast<bool (*)(int)>(hook(fileName, "zantiroTestPluginWaitHeld"));
        return fn && fn(milliseconds);
    }
    void release(const QString &fileName) const
    {
        if (auto fn = reinterpret_cast<void (*)()>(hook(fileName, "zantiroTestPluginRelease")))
            fn();
    }

private:
    QFunctionPointer hook(const QString &fileName, const char *symbol) const
    {
        return QLibrary(m_dir.filePath(fileName)).resolve(symbol);
    }

    bool copy(const char *library, const QString &fileName)
    {
        const QString target = m_dir.filePath(fileName);
        QDir().mkpath(QFileInfo(target).path());
        return QFile::copy(QString::fromUtf8(library), target);
    }

    QTemporaryDir m_dir;
};

#pragma once

#include "controller/testplugin/testpluginfolder.h"

#include <QObject>
#include <QTemporaryDir>
#include <QUrl>

// What a Qt Quick test needs from outside QML: a scratch folder and the test plug-in's
// controllers, reached as the context property TestSupport.
class QmlTestSupport : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString tempDir READ tempDir CONSTANT)

public:
    explicit QmlTestSupport(QObject *parent = nullptr);

    // Must run before anything asks for the plug-in loader.
    bool installPlugins();
    QString tempDir() const { return m_temp.path(); }

    // Replaces the controllers of the test plug-in, in its configuration syntax, and rediscovers.
    Q_INVOKABLE void setControllers(const QString &configuration);
    // The Halvorn's connectors: audio, six digital outputs, two relays, three servos, one trigger.
    Q_INVOKABLE QString halvorn(const QString &id, bool online) const;
    // What the test controller's sendScene answers (a PluginError code); -1 for success.
    Q_INVOKABLE void setSendSceneResult(int pluginError);
    Q_INVOKABLE QUrl fileUrl(const QString &name) const;
    Q_INVOKABLE QUrl writeFile(const QString &name, const QString &content) const;
    Q_INVOKABLE QString readFile(const QString &name) const;

private:
    QTemporaryDir m_temp;
    TestPluginFolder m_plugins;
};

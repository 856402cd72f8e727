#pragma once

#include "controller/testplugin/testpluginfolder.h"

#include <QObject>
#include <QTemporaryDir>
#include <QUrl>
#include <QVariant>

// What a Qt Quick test needs from outside QML, reached as the context property TestSupport: a
// scratch folder, a data folder with a short tone (tone.wav) and an empty file (empty.mp3), and
// the test plug-in's controllers. Until a test says otherwise the loader finds one Halvorn with a
// wireless trigger output and two trigger inputs.
class QmlTestSupport : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString tempDir READ tempDir CONSTANT)

public:
    explicit QmlTestSupport(QObject *parent = nullptr);

    // Must run before anything asks for the plug-in loader.
    bool install();
    QString tempDir() const { return m_temp.path(); }
    QString dataFolder() const { return m_data.path(); }

    // Replaces the controllers of the test plug-in, in its configuration syntax, and rediscovers.
    Q_INVOKABLE void setControllers(const QString &configuration);
    // Back to the one Halvorn, selected, with a fresh discovery (which also undoes renamed
    // connectors).
    Q_INVOKABLE void restoreControllers();
    // The Halvorn's connectors: audio, six digital outputs, two relays, three servos, one trigger.
    Q_INVOKABLE QString halvorn(const QString &id, bool online) const;
    // What the test controller's sendScene answers (a PluginError code); -1 for success.
    Q_INVOKABLE void setSendSceneResult(int pluginError);
    // As after a deployment: the controller holds the project as it is.
    Q_INVOKABLE void markDeployed();
    // What a virtual test controller plays: one '0' or '1' per output; null for stopped.
    Q_INVOKABLE void setVirtualPlayback(const QVariant &activeOutputs);
    // What a virtual test controller reports as its outputs' values: "500,1,-1"; null for none.
    Q_INVOKABLE void setVirtualValues(const QVariant &values);
    // What the program asked of the test plug-in so far.
    Q_INVOKABLE QString pluginCalls() const;
    Q_INVOKABLE QUrl fileUrl(const QString &name) const;
    Q_INVOKABLE QUrl writeFile(const QString &name, const QString &content) const;
    Q_INVOKABLE QString readFile(const QString &name) const;
    // A sound in the scratch folder whose 50 ms slices each hold one level (8 kHz mono float).
    Q_INVOKABLE QString writeEnvelope(const QString &name, const QVariantList &levels) const;

private:
    QTemporaryDir m_temp;
    QTemporaryDir m_data;
    TestPluginFolder m_plugins;
};

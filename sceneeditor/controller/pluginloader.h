#pragma once

#include "controller.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <vector>

namespace VxOutputPluginInterface {
class Plugin;
}

// Loads the controller plug-ins beside the program and keeps the list of their controllers,
// one of which is selected for the project.
class PluginLoader : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QList<QObject *> Controllers READ controllers NOTIFY controllersChanged)
    Q_PROPERTY(Controller *Selected READ selected NOTIFY selectedChanged)
    Q_PROPERTY(
            int SelectedIndex READ selectedIndex WRITE setSelectedIndex NOTIFY selectedIndexChanged)

public:
    // Created, and so loaded, on the first call.
    static PluginLoader *instance();

    // The folder the loader reads on its first use: controllerPlugins beside the program unless
    // set here first. Returns false, changing nothing, once the loader exists.
    static bool setPluginFolder(const QString &folder);
    static QString pluginFolder();

    QList<QObject *> controllers() const { return m_controllers; }
    Controller *selected() const;
    int selectedIndex() const { return m_selectedIndex; }
    void setSelectedIndex(int index);
    // Selects by names, as a loaded project asks; no match selects the default.
    void selectController(const QString &pluginName, const QString &name);

    Q_INVOKABLE void refreshControllers();

signals:
    void controllersChanged(QList<QObject *> controllers);
    void selectedChanged(Controller *selected);
    void selectedIndexChanged(int selectedIndex);

public slots:
    void onSelectedChanged(Controller *selected);

private:
    PluginLoader();
    ~PluginLoader() override;

    void loadPlugins();
    // Wraps the plug-in's controllers; false, with nothing added, when the plug-in threw.
    bool appendControllers(VxOutputPluginInterface::Plugin *plugin,
                           const QString &folder,
                           const QString &path);
    int defaultIndex() const;

    // Loaded in order and never released: their libraries stay for the life of the process.
    std::vector<VxOutputPluginInterface::Plugin *> m_plugins;
    // The library each plug-in came from, for the log.
    QStringList m_pluginPaths;
    QList<QObject *> m_controllers;
    int m_selectedIndex = -1;
};

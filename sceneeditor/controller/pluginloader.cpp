/*
 * Loads the controller plug-ins from one folder and keeps the list of wrappers around their
 * controllers, along with the selected index. The constructor loads the libraries once;
 * refreshControllers can then be repeated, and each time replaces the wrappers and drops plug-ins
 * that fail. The folder has to be set before instance() is first called. While a deployment runs,
 * both a refresh and a change of selection are refused, since the worker thread is using the
 * selected controller.
 */
#include "pluginloader.h"

#include "project/project.h"

#include <vxoutputplugininterface/plugin.h>

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QLibrary>

#include <algorithm>
#include <cstddef>
#include <exception>

namespace {

QString g_pluginFolder;
bool g_loaderCreated = false;

} // namespace

// Created on first use. The static holds only a pointer, so the loader is not destroyed at program
// exit.
PluginLoader *PluginLoader::instance()
{
    static PluginLoader *loader = new PluginLoader();
    return loader;
}

// Returns false once the loader exists, because the libraries are loaded in its constructor and a
// new folder would have no effect on them.
bool PluginLoader::setPluginFolder(const QString &folder)
{
    if (g_loaderCreated)
        return false;
    g_pluginFolder = folder;
    return true;
}

QString PluginLoader::pluginFolder()
{
    if (!g_pluginFolder.isEmpty())
        return g_pluginFolder;
    return QCoreApplication::applicationDirPath() + QStringLiteral("/controllerPlugins");
}

PluginLoader::PluginLoader()
{
    g_loaderCreated = true;
    loadPlugins();
    refreshControllers();
}

PluginLoader::~PluginLoader()
{
    qDeleteAll(m_controllers);
}

void PluginLoader::loadPlugins()
{
    const QDir folder(pluginFolder());
    // Sorted by name, so plug-ins, and with them their controllers, come in the same order at each
    // start.
    const QFileInfoList files = folder.entryInfoList(QDir::Files | QDir::Readable,
                                                     QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &file : files) {
        const QString path = file.absoluteFilePath();
        // Destroying a QLibrary does not unload it, so the plug-in's code stays in place after
        // this local object is gone.
        QLibrary library(path);
        // Bound at once, a library that lacks a symbol fails here instead of killing the
        // program at its first call.
        library.setLoadHints(QLibrary::ResolveAllSymbolsHint);
        if (!library.load()) {
            // The folder holds the controllers' pictures too: only a library that fails to
            // load is worth a warning.
            const QString line = QStringLiteral("Skipping %1: not a library (%2)")
                                         .arg(path, library.errorString());
            if (QLibrary::isLibrary(path))
                qWarning().noquote() << line;
            else
                qDebug().noquote() << line;
            continue;
        }
        auto entry = reinterpret_cast<VxOutputPluginInterface::GetPluginInstanceFunction>(
                library.resolve(VX_PLUGIN_ENTRY_NAME));
        if (!entry) {
            qWarning().noquote()
                    << QStringLiteral("Skipping %1: no %2 entry").arg(path, VX_PLUGIN_ENTRY_NAME);
            library.unload();
            continue;
        }
        VxOutputPluginInterface::Plugin *plugin = nullptr;
        try {
            plugin = entry();
        } catch (const std::exception &error) {
            qWarning().noquote() << QStringLiteral("Skipping %1: its %2 failed (%3)")
                                            .arg(path,
                                                 VX_PLUGIN_ENTRY_NAME,
                                                 QString::fromLocal8Bit(error.what()));
            // The library is not unloaded here: the exception being handled may be of a type whose
            // code lives in it.
            continue;
        } catch (...) {
            qWarning().noquote()
                    << QStringLiteral("Skipping %1: its %2 failed").arg(path, VX_PLUGIN_ENTRY_NAME);
            continue;
        }
        if (!plugin) {
            qWarning().noquote() << QStringLiteral("Skipping %1: it made no plug-in").arg(path);
            library.unload();
            continue;
        }
        qDebug().noquote() << QStringLiteral("Loaded controller plug-in %1").arg(path);
        // Both lists must stay in step, as refreshControllers finds a plug-in's path by its index.
        m_plugins.push_back(plugin);
        m_pluginPaths.append(path);
    }
}

Controller *PluginLoader::selected() const
{
    if (m_selectedIndex < 0 || m_selectedIndex >= m_controllers.size())
        return nullptr;
    return static_cast<Controller *>(m_controllers.at(m_selectedIndex));
}

// The first controller that is online, else the first of all, else -1 for an empty list.
int PluginLoader::defaultIndex() const
{
    for (int i = 0; i < m_controllers.size(); ++i) {
        if (static_cast<Controller *>(m_controllers.at(i))->online())
            return i;
    }
    return m_controllers.isEmpty() ? -1 : 0;
}

void PluginLoader::refreshControllers()
{
    // The deployment thread is using the selected plug-in controller, which a refresh destroys.
    if (Project::instance()->state() == Project::DEPLOYING) {
        qWarning("Controller refresh refused while a deployment is running");
        return;
    }

    // The plug-ins destroy their previous controllers when asked again: no wrapper may outlive
    // its controller.
    const QList<QObject *> old = m_controllers;
    // Emptied before the deletion, so selected() gives null meanwhile instead of a wrapper being
    // destroyed.
    m_controllers.clear();
    qDeleteAll(old);

    const QString folder = pluginFolder();
    // The index advances only on success. When plug-in 1 of 3 is erased, the former plug-in 2
    // moves to index 1 and is asked next.
    for (std::size_t i = 0; i < m_plugins.size();) {
        if (appendControllers(m_plugins[i], folder, m_pluginPaths.at(int(i)))) {
            ++i;
            continue;
        }
        // A plug-in that failed once is asked no more: its state is unknown.
        m_plugins.erase(m_plugins.begin() + std::ptrdiff_t(i));
        m_pluginPaths.removeAt(int(i));
    }
    // Controllers without hardware come after every real one, so the default below prefers
    // an online real controller.
    std::stable_partition(m_controllers.begin(), m_controllers.end(), [](QObject *controller) {
        return !static_cast<Controller *>(controller)->isVirtual();
    });

    // Chosen only after the partition, since moving the wrappers afterwards would make the index
    // point to another one.
    if (m_selectedIndex == -1)
        m_selectedIndex = defaultIndex();
    // With index 3 selected and two controllers left, the last one, index 1, is taken. With none
    // left this gives -1, so a later refresh picks the default again.
    if (m_selectedIndex >= m_controllers.size()) {
        m_selectedIndex = m_controllers.size() - 1;
        emit selectedIndexChanged(m_selectedIndex);
        emit selectedChanged(selected());
    }

    qDebug() << "Controllers found:" << m_controllers.size()
             << "first:" << (m_controllers.isEmpty() ? nullptr : m_controllers.first());
    emit controllersChanged(m_controllers);
    // Needed even if the index did not move, because the wrapper behind it is a new object.
    emit selectedChanged(selected());
}

// Wrappers gather in a local list and join m_controllers only once all are made, so a plug-in adds
// either its full set or nothing. They have no parent; this loader deletes them. Returns false
// when the plug-in threw, which makes the caller drop it.
bool PluginLoader::appendControllers(VxOutputPluginInterface::Plugin *plugin,
                                     const QString &folder,
                                     const QString &path)
{
    // Nothing the plug-in throws may end the program; its half-made wrappers go with it.
    QList<QObject *> made;
    const auto failed = [&](const QString &reason) {
        qDeleteAll(made);
        qWarning().noquote() << QStringLiteral("Skipping %1: asking it for controllers failed%2")
                                        .arg(path, reason);
        return false;
    };
    try {
        const std::string &pluginName = plugin->getName();
        const QString name = QString::fromLatin1(pluginName.c_str(), int(pluginName.size()));
        const std::vector<VxOutputPluginInterface::Controller *> found = plugin->getControllers();
        for (VxOutputPluginInterface::Controller *controller : found) {
            // Null entries are skipped, as the wrapper's constructor dereferences its controller
            // at once.
            if (controller)
                made.append(new Controller(controller, name, folder));
        }
    } catch (const std::exception &error) {
        return failed(QStringLiteral(" (%1)").arg(QString::fromLocal8Bit(error.what())));
    } catch (...) {
        return failed(QString());
    }
    m_controllers.append(made);
    return true;
}

void PluginLoader::setSelectedIndex(int index)
{
    // Any negative value means none; keeping it at -1 lets the next refresh pick the default.
    index = std::max(index, -1);
    if (index == m_selectedIndex || index >= m_controllers.size())
        return;
    // The running deployment writes to the controller it was given; the choice must wait.
    if (Project::instance()->state() == Project::DEPLOYING) {
        qWarning("Controller change refused while a deployment is running");
        // Sends the unchanged index, so a view that has already moved to the new choice can go
        // back.
        emit selectedIndexChanged(m_selectedIndex);
        return;
    }
    m_selectedIndex = index;
    emit selectedIndexChanged(index);
    emit selectedChanged(selected());
}

// Both names must match, and the first match wins. Without one the default is selected. The change
// still goes through setSelectedIndex, so a running deployment refuses it here too.
void PluginLoader::selectController(const QString &pluginName, const QString &name)
{
    for (int i = 0; i < m_controllers.size(); ++i) {
        const auto *controller = static_cast<Controller *>(m_controllers.at(i));
        if (controller->pluginName() == pluginName && controller->name() == name) {
            setSelectedIndex(i);
            return;
        }
    }
    setSelectedIndex(defaultIndex());
}

// The argument is not used: whichever controller is now selected, the project counts as unsaved,
// and both its scene and its audio as not yet deployed.
void PluginLoader::onSelectedChanged(Controller *)
{
    Project *project = Project::instance();
    project->setSaveDirty(true);
    project->setDeployDirty(true);
    project->setAudioDirty(true);
}

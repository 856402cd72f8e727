#pragma once

#include "controller/pluginloader.h"

#include <QCoreApplication>
#include <QString>

#include <cstdlib>

// What the fuzzers of the program's readers start with: no log (a fatal message still ends the
// run as a crash) and, where the model is used, a window-less application that finds no
// controller plug-ins.
namespace FuzzApplication {

inline void discard(QtMsgType type, const QMessageLogContext &, const QString &)
{
    if (type == QtFatalMsg)
        std::abort();
}

inline void start(const char *name)
{
    qInstallMessageHandler(discard);
    static int argc = 1;
    static char *argv[] = {const_cast<char *>(name), nullptr};
    static QCoreApplication app(argc, argv);
    PluginLoader::setPluginFolder(QStringLiteral("/nonexistent/controllerPlugins"));
    PluginLoader::instance();
}

} // namespace FuzzApplication

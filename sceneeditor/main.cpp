#include "app/commandline.h"
#include "app/debuglog.h"
#include "app/engine.h"
#include "app/translations.h"
#include "project/project.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QFont>
#include <QIcon>
#include <QLocale>
#include <QQmlContext>
#include <QUrl>

#include <optional>

int main(int argc, char *argv[])
{
    qInstallMessageHandler(logMessageHandler);
    if (CommandLine::asksForCommand(argc, argv))
        return CommandLine::run(argc, argv);
    // Sharp on dense screens: logical sizes scale with the screen, images come at @2x.
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    QApplication app(argc, argv);
    app.setFont(QFont(QStringLiteral("Segoe UI"), 9));
    // Docks and task bars find the desktop entry, and with it the program's icon and name.
    app.setWindowIcon(QIcon::fromTheme(QStringLiteral("zantiro"),
                                       QIcon(QStringLiteral(":/img/zantiro.png"))));
    QGuiApplication::setDesktopFileName(QStringLiteral("com.zantiro.SceneBuilder"));
    startDebugLogFlushTimer(&app);
    // Before any window: QML's qsTr reads the translators installed when it runs.
    Translations::install(&app, QLocale(), Translations::folders());

    // QApplication has taken its own options out of argv by now.
    std::optional<QString> projectFile;
    if (argc > 1)
        projectFile = QFile::decodeName(argv[1]);

    int result;
    {
        Engine engine(nullptr, projectFile);
        engine.rootContext()->setContextProperty(QStringLiteral("appDir"),
                                                 QUrl(QCoreApplication::applicationDirPath(),
                                                      QUrl::TolerantMode));
        // Only the program keeps copies in the user's data folder; tests and commands never do.
        RecoveryFile *recovery = Project::instance()->recovery();
        recovery->setInterval(RecoveryFile::intervalFromEnvironment());
        // The first timeline and the file named on the command line are no changes of the user.
        recovery->markUnchanged();
        recovery->setEnabled(true);
        recovery->findPending();
        result = app.exec();
        // A clean exit: the user has saved or given up the changes.
        recovery->setEnabled(false);
        recovery->remove();
    }
    return result;
}

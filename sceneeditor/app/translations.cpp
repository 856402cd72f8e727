/*
 * Tries the given folders in order and installs the first translation that loads.
 */
#include "translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QTranslator>

QStringList Translations::folders()
{
    const QString program = QCoreApplication::applicationDirPath();
    // Two levels up from the program's folder: /opt/lib/app gives /opt/share/zantiro/translations.
    return {program + QStringLiteral("/translations"),
            QDir::cleanPath(program + QStringLiteral("/../../share/zantiro/translations"))};
}

bool Translations::install(QCoreApplication *app, const QLocale &locale, const QStringList &folders)
{
    for (const QString &folder : folders) {
        auto *translator = new QTranslator(app);
        // For de_DE, load() tries sceneeditor_de_DE.qm before falling back to sceneeditor_de.qm.
        if (translator->load(locale, QStringLiteral("sceneeditor"), QStringLiteral("_"), folder)) {
            app->installTranslator(translator);
            return true;
        }
        delete translator;
    }
    return false;
}

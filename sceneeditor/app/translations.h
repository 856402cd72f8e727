#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

class QCoreApplication;

// The program's texts in the user's language: sceneeditor_<language>.qm from the first folder
// that has one for the locale. Without one the texts stay as written, in English.
class Translations
{
public:
    // Beside the program (a build) and in <prefix>/share/zantiro/translations (an install).
    static QStringList folders();
    // True when a translation for locale was found and installed into app.
    static bool install(QCoreApplication *app, const QLocale &locale, const QStringList &folders);
};

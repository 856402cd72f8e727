#include "app/engine.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTimer>

#include <cstdio>

// Shows the component gallery; with --screenshot it saves the rendered page and quits, failing
// when the page cannot be loaded or QML reported warnings.
namespace {

int g_warnings = 0;
QtMessageHandler g_previous = nullptr;

// Only what the QML engine and the components say counts, not the platform's notes.
void countWarnings(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    const bool fromQml = message.contains(QLatin1String(".qml"))
                         || message.contains(QLatin1String(".js"))
                         || qstrcmp(context.category, "qml") == 0
                         || qstrcmp(context.category, "js") == 0;
    if (type != QtDebugMsg && type != QtInfoMsg && fromQml)
        ++g_warnings;
    g_previous(type, context, message);
}

} // namespace

int main(int argc, char *argv[])
{
    g_previous = qInstallMessageHandler(countWarnings);
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    QCommandLineOption screenshot(QStringLiteral("screenshot"),
                                  QStringLiteral("Save the page to <file> and quit."),
                                  QStringLiteral("file"));
    QCommandLineOption source(QStringLiteral("source"),
                              QStringLiteral("The gallery QML file."),
                              QStringLiteral("file"),
                              QStringLiteral(ZANTIRO_GALLERY_QML));
    parser.addOption(screenshot);
    parser.addOption(source);
    parser.process(app);

    // The components import the program's modules, as in the window.
    Engine::registerQmlTypes();
    QQuickView view;
    // The about page as the program's About box shows it.
    QFile about(QStringLiteral(":/docs/about.html"));
    const QString aboutPage = about.open(QIODevice::ReadOnly | QIODevice::Text)
                                      ? QString::fromUtf8(about.readAll())
                                      : QString();
    view.rootContext()->setContextProperty(QStringLiteral("aboutPage"), aboutPage);
    view.setResizeMode(QQuickView::SizeViewToRootObject);
    view.setColor(Qt::white);
    view.setSource(QUrl::fromLocalFile(QDir::current().absoluteFilePath(parser.value(source))));
    if (view.status() != QQuickView::Ready || !view.rootObject()) {
        std::fprintf(stderr, "The gallery could not be loaded\n");
        return 1;
    }
    view.show();
    view.requestActivate();

    if (!parser.isSet(screenshot))
        return app.exec();

    const QString file = parser.value(screenshot);
    int result = 1;
    // Give timers and animations of the components a moment to settle.
    QTimer::singleShot(800, &view, [&] {
        const QImage image = view.grabWindow();
        if (image.isNull() || !image.save(file)) {
            std::fprintf(stderr, "Could not save %s\n", qPrintable(file));
        } else if (g_warnings > 0) {
            std::fprintf(stderr, "%d warnings while showing the gallery\n", g_warnings);
        } else {
            std::printf("%s: %dx%d\n", qPrintable(file), image.width(), image.height());
            result = 0;
        }
        app.quit();
    });
    app.exec();
    return result;
}

/*
 * Checks the QML, script and image references compiled into the program's resources. The data
 * functions walk the resource folder, so a newly added file gets its own row without a change
 * here. The load tests create each file in a fresh engine while a message handler gathers
 * warnings, and one warning is enough to fail the row. The image test instead reads the source as
 * text, picks out the literal image names and looks each one up. A last table of small samples
 * holds the rules of that text check in place.
 */
#include "app/engine.h"

#include <QDirIterator>
#include <QFile>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QRegularExpression>
#include <QtTest>

#include <memory>

namespace {

const QString kQmlRoot = QStringLiteral(":/qml/qml/Kelvora");

QStringList resourceFiles(const QStringList &suffixes)
{
    QStringList files;
    QDirIterator it(kQmlRoot, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        for (const QString &suffix : suffixes) {
            if (path.endsWith(suffix))
                files << path;
        }
    }
    // Sorting gives the test rows a fixed order, whatever order the iterator meets the files in.
    files.sort();
    return files;
}

QUrl qrcUrl(const QString &resourcePath)
{
    // Turns the file form ":/qml/x.qml" into the URL form "qrc:/qml/x.qml"; the argument has to
    // begin with the colon.
    return QUrl(QStringLiteral("qrc") + resourcePath);
}

// A control style (ButtonStyle, ScrollViewStyle, ...) exists only on its control, so a style
// file is loaded as the style of that control; other files are loaded as they are.
QString styledControl(const QString &qml)
{
    // With the multiline option ^ matches at the start of any line, so a root type is found below
    // the imports while an indented, nested style is not. "ButtonStyle {" yields "Button"; a file
    // without such a line yields an empty string.
    static const QRegularExpression rootType(QStringLiteral("^(\\w+)Style\\s*\\{"),
                                             QRegularExpression::MultilineOption);
    const auto match = rootType.match(qml);
    return match.hasMatch() ? match.captured(1) : QString();
}

// Everything the QML engine and the components say while a file loads.
QStringList g_messages;

void collectMessages(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    // Nothing is passed on to the previous handler, so a warning shows up only in the failure text
    // of the test.
    if (type != QtDebugMsg && type != QtInfoMsg)
        g_messages << message;
}

// Gathers warnings for as long as it lives and puts the former handler back at the end, also when
// a failed QVERIFY2 leaves the scope early. The list is shared and cleared on construction, so two
// collectors must not overlap.
class MessageCollector
{
public:
    MessageCollector()
    {
        g_messages.clear();
        m_previous = qInstallMessageHandler(collectMessages);
    }
    ~MessageCollector() { qInstallMessageHandler(m_previous); }
    QStringList messages() const { return g_messages; }

private:
    QtMessageHandler m_previous = nullptr;
};

// An image name is a whole string literal ending in .png; pieces of a name built by
// concatenation ("-" + look + ".png") cannot be checked and are left out.
QStringList imageLiterals(const QString &text)
{
    // The back reference asks for the same quote at both ends, and white space inside the literal
    // rules it out.
    static const QRegularExpression literal(QStringLiteral("([\"'])([^\"'\\s]*\\.png)\\1"));
    QStringList names;
    auto it = literal.globalMatch(text);
    while (it.hasNext()) {
        const auto match = it.next();
        // Trimming also removes line breaks, so a plus sign on the neighbouring line still marks
        // the literal as a piece of a longer name.
        const QString before = text.left(match.capturedStart()).trimmed();
        const QString after = text.mid(match.capturedEnd()).trimmed();
        if (before.endsWith(QLatin1Char('+')) || after.startsWith(QLatin1Char('+')))
            continue;
        names << match.captured(2);
    }
    return names;
}

// Where an image named in a file lives: "qrc:/img/x.png" and ":/img/x.png" as they are, a
// relative name next to the file or, as the menus take it, in the skin.
bool imageExists(const QString &name, const QString &filePath)
{
    // Dropping the three letters "qrc" leaves ":/img/x.png", the form QFile understands.
    if (name.startsWith(QLatin1String("qrc:/")))
        return QFile::exists(name.mid(3));
    if (name.startsWith(QLatin1String(":/")))
        return QFile::exists(name);
    // Any other name with a colon, such as a file URL, points outside the resources and counts as
    // missing.
    if (name.contains(QLatin1Char(':')))
        return false;
    // From Components/Comment.qml, "../../../../img/icons/delete.png" climbs four folders to the
    // resource root and becomes ":/img/icons/delete.png". A bare "buttons/open-normal.png" is
    // first sought beside the file, then under ":/img/".
    const QUrl resolved = qrcUrl(filePath).resolved(QUrl(name));
    return QFile::exists(QLatin1Char(':') + resolved.path())
           || QFile::exists(QStringLiteral(":/img/") + name);
}

} // namespace

class TestQmlResources : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Windows that come and go with the loaded files must not end the application while later
        // rows still need its event loop.
        qApp->setQuitOnLastWindowClosed(false);
        Engine::registerQmlTypes();
        QVERIFY2(QFile::exists(kQmlRoot + QStringLiteral("/main.qml")), "no QML in the resources");
        // The load test takes its rows from this same list, so an empty one would leave it with
        // nothing to check.
        QVERIFY(!resourceFiles({QStringLiteral(".qml")}).isEmpty());
    }

    void everyQmlFileLoadsCleanly_data()
    {
        QTest::addColumn<QString>("path");
        // The row name is the path below the root: the extra 1 skips the slash, so
        // ":/qml/qml/Kelvora/main.qml" shows as "main.qml".
        for (const QString &path : resourceFiles({QStringLiteral(".qml")}))
            QTest::newRow(qPrintable(path.mid(kQmlRoot.size() + 1))) << path;
    }
    void everyQmlFileLoadsCleanly()
    {
        QFETCH(QString, path);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
        const QString control = styledControl(QString::fromUtf8(file.readAll()));
        QQmlEngine engine;
        QQuickItem host;
        // Items are given this parent so that bindings to the parent's size meet real numbers.
        host.setSize(QSizeF(1024, 768));
        QStringList messages;
        {
            MessageCollector collector;
            QQmlComponent component(&engine);
            if (control.isEmpty()) {
                component.loadUrl(qrcUrl(path));
            } else {
                const QString name = QFileInfo(path).completeBaseName();
                // For a file Foo.qml whose root is ButtonStyle this builds "Button { style: Foo {}
                // }". The made-up URL lies in the folder of the style file, which lets the engine
                // find Foo by its bare name.
                component.setData(QStringLiteral(
                                          "import QtQuick.Controls 1.2\n%1 { style: %2 {} }\n")
                                          .arg(control, name)
                                          .toUtf8(),
                                  qrcUrl(path).resolved(QUrl(QStringLiteral("stylecheck.qml"))));
            }
            QVERIFY2(component.isReady(), qPrintable(component.errorString()));
            // Creation is split in two so the item can receive its visual parent before completion
            // handlers run.
            std::unique_ptr<QObject> object(component.beginCreate(engine.rootContext()));
            QVERIFY2(object, qPrintable(component.errorString()));
            if (auto *item = qobject_cast<QQuickItem *>(object.get()))
                item->setParentItem(&host);
            component.completeCreate();
            // Let start-up timers and deferred bindings run.
            QTest::qWait(20);
            // Destroying the object before the messages are copied makes warnings from its
            // destruction count too.
            object.reset();
            messages = collector.messages();
        }
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join(QLatin1Char('\n'))));
    }

    void everyJsLibraryLoads_data()
    {
        QTest::addColumn<QString>("path");
        for (const QString &path : resourceFiles({QStringLiteral(".js")}))
            QTest::newRow(qPrintable(path.mid(kQmlRoot.size() + 1))) << path;
    }
    void everyJsLibraryLoads()
    {
        QFETCH(QString, path);
        QQmlEngine engine;
        QStringList messages;
        {
            MessageCollector collector;
            QQmlComponent component(&engine);
            // A script library has no object of its own to create, so a minimal document imports
            // it by its full URL; a script that fails to parse makes the creation fail.
            component.setData(QStringLiteral(
                                      "import QtQml 2.0\nimport \"%1\" as Library\nQtObject {}\n")
                                      .arg(qrcUrl(path).toString())
                                      .toUtf8(),
                              qrcUrl(kQmlRoot + QStringLiteral("/jscheck.qml")));
            std::unique_ptr<QObject> object(component.create());
            QVERIFY2(object, qPrintable(component.errorString()));
            messages = collector.messages();
        }
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join(QLatin1Char('\n'))));
    }

    void everyNamedImageIsInTheResources_data()
    {
        QTest::addColumn<QString>("path");
        for (const QString &path : resourceFiles({QStringLiteral(".qml"), QStringLiteral(".js")}))
            QTest::newRow(qPrintable(path.mid(kQmlRoot.size() + 1))) << path;
    }
    void everyNamedImageIsInTheResources()
    {
        QFETCH(QString, path);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
        const QString text = QString::fromUtf8(file.readAll());
        QStringList missing;
        for (const QString &name : imageLiterals(text)) {
            // Names are gathered first, so a single failure lists all the missing images of the
            // file.
            if (!imageExists(name, path))
                missing << name;
        }
        QVERIFY2(missing.isEmpty(),
                 qPrintable(QStringLiteral("missing images: ") + missing.join(", ")));
    }

    // The checker itself: what counts as a named image and where it is looked for.
    void imageCheckRules_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<bool>("allExist");
        QTest::newRow("qrc url") << "source: \"qrc:/img/app-bg.png\""
                                 << QStringList{"qrc:/img/app-bg.png"} << true;
        QTest::newRow("resource path")
                << "x(':/img/white.png')" << QStringList{":/img/white.png"} << true;
        QTest::newRow("bare skin name") << "[\"buttons/open-normal.png\", \"\"]"
                                        << QStringList{"buttons/open-normal.png"} << true;
        QTest::newRow("relative path") << "source: \"../../../../img/icons/delete.png\""
                                       << QStringList{"../../../../img/icons/delete.png"} << true;
        QTest::newRow("missing") << "source: \"qrc:/img/nothing-here.png\""
                                 << QStringList{"qrc:/img/nothing-here.png"} << false;
        // This row relies on the skin having no such picture; adding one under that name would
        // make it fail.
        QTest::newRow("missing variant")
                << "source: \"qrc:/img/buttons/open-active.png\""
                << QStringList{"qrc:/img/buttons/open-active.png"} << false;
        // No literal qualifies here, and with an empty list of names the result stays true.
        QTest::newRow("concatenated pieces")
                << "source: \"qrc:/img/\" + name + \"-hover.png\"" << QStringList{} << true;
        QTest::newRow("file url") << "source: \"file:///tmp/x.png\""
                                  << QStringList{"file:///tmp/x.png"} << false;
    }
    void imageCheckRules()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, names);
        QFETCH(bool, allExist);
        QCOMPARE(imageLiterals(text), names);
        bool all = true;
        // The path serves just as the base for relative names, and its depth below the resource
        // root is what the "relative path" row counts on.
        for (const QString &name : names)
            all = all && imageExists(name, kQmlRoot + QStringLiteral("/Components/Comment.qml"));
        QCOMPARE(all, allExist);
    }
};

QTEST_MAIN(TestQmlResources)
#include "tst_qmlresources.moc"

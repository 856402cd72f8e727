// A translation for the user's language is found and used, in C++ and in QML; without one the
// texts stay as written.
#include "app/translations.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QtTest>

class TestTranslations : public QObject
{
    Q_OBJECT

private slots:
    // Runs after each data row. Without it the German translator would still answer in the French
    // row. The translators are found as children of the application, and findChildren returns its
    // own list, so deleting them inside the loop doesn't disturb it.
    void cleanup()
    {
        for (QTranslator *translator :
             QCoreApplication::instance()->findChildren<QTranslator *>()) {
            QCoreApplication::removeTranslator(translator);
            delete translator;
        }
    }

    void theLocalesTranslationIsUsed_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("label");
        QTest::newRow("German") << "de_DE" << true << "Die Steuerung ist nicht verbunden."
                                << "Projekt übertragen";
        // Austrian German expects the same texts as de_DE.
        QTest::newRow("Austrian German") << "de_AT" << true << "Die Steuerung ist nicht verbunden."
                                         << "Projekt übertragen";
        QTest::newRow("French, none") << "fr_FR" << false << "The controller is not connected."
                                      << "Deploy Project";
    }
    void theLocalesTranslationIsUsed()
    {
        QFETCH(QString, locale);
        QFETCH(bool, found);
        QFETCH(QString, message);
        QFETCH(QString, label);
        // The first folder does not exist, so install has to go on to the second.
        const QStringList folders{QStringLiteral("/nonexistent"),
                                  QStringLiteral(TEST_TRANSLATIONS_DIR)};
        QCOMPARE(Translations::install(QCoreApplication::instance(), QLocale(locale), folders),
                 found);
        QCOMPARE(QCoreApplication::translate("DeployThread", "The controller is not connected."),
                 message);

        // qsTr in a file named as the tool bar's.
        QQmlEngine engine;
        QQmlComponent component(&engine);
        // qsTr takes its context from the base name of the file, here BottomToolBar. The URL only
        // supplies that name; the source is the text given here.
        component.setData("import QtQuick 2.0\nQtObject { property string text: "
                          "qsTr(\"Deploy Project\") }",
                          QUrl(QStringLiteral("qrc:/qml/BottomToolBar.qml")));
        // create returns null when the QML has errors. The object is declared last, so it is
        // deleted before its component and engine.
        QScopedPointer<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        QCOMPARE(object->property("text").toString(), label);
    }
};

QTEST_MAIN(TestTranslations)
#include "tst_translations.moc"

#include "app/engine.h"
#include "project/project.h"
#include "qmltestsupport.h"

#include <QCoreApplication>
#include <QObject>
#include <QQmlContext>
#include <QQmlEngine>
#include <QStandardPaths>
#include <QtQuickTest>

// Registers the program's own types, so every tst_*.qml of this folder meets the real models and
// reads its components from the compiled-in resources, as the program does.
class QmlTestSetup : public QObject
{
    Q_OBJECT

public slots:
    void applicationAvailable()
    {
        if (!m_support.install())
            qFatal("The QML test plug-in folder or data could not be made");
        // Copies of unsaved changes are looked for in the scratch folder, never the user's.
        QStandardPaths::setTestModeEnabled(true);
        // Without widgets a file dialog is Qt's QML one, which keeps its settings under a name.
        QCoreApplication::setOrganizationName(QStringLiteral("Zantiro"));
        Project::instance()->recovery()->setFolder(m_support.tempDir());
        Engine::registerQmlTypes();
    }

    void qmlEngineAvailable(QQmlEngine *engine)
    {
        engine->rootContext()->setContextProperty(QStringLiteral("TestSupport"), &m_support);
        engine->rootContext()->setContextProperty(QStringLiteral("testDataFolder"),
                                                  m_support.dataFolder());
    }

private:
    QmlTestSupport m_support;
};

QUICK_TEST_MAIN_WITH_SETUP(qml, QmlTestSetup)

#include "tst_qml.moc"

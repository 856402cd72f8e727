#include "app/engine.h"

#include <QObject>
#include <QtQuickTest>

// Registers the program's own types, so every tst_*.qml of this folder meets the real models and
// reads its components from the compiled-in resources, as the program does.
class QmlTestSetup : public QObject
{
    Q_OBJECT

public slots:
    void applicationAvailable() { Engine::registerQmlTypes(); }
};

QUICK_TEST_MAIN_WITH_SETUP(qml, QmlTestSetup)

#include "tst_qml.moc"

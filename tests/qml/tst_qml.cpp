#include "app/engine.h"
#include "audio/wavfile.h"
#include "controller/testplugin/testpluginfolder.h"

#include <QFile>
#include <QObject>
#include <QQmlContext>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QtQuickTest>

// Registers the program's own types, so every tst_*.qml of this folder meets the real models and
// reads its components from the compiled-in resources, as the program does. Through the test
// plug-in the controller list finds one Halvorn with a wireless trigger output and two trigger
// inputs; testDataFolder holds a short tone (tone.wav) and an empty file (empty.mp3).
class QmlTestSetup : public QObject
{
    Q_OBJECT

public slots:
    void applicationAvailable()
    {
        if (!m_plugins.addPlugin(QStringLiteral("plugin.so")) || !m_plugins.install())
            qFatal("The test controller plug-in could not be installed");
        TestPluginFolder::configure("Halvorn|1|4194304|halvorn.png|A,D,D,D,D,D,D,R,R,S,S,S,W|i,m");
        const QVector<float> tone = WavFile::blocks({{0.5f, -0.5f}}, 4410);
        QFile empty(m_data.filePath(QStringLiteral("empty.mp3")));
        if (!WavFile::write(m_data.filePath(QStringLiteral("tone.wav")),
                            44100,
                            1,
                            WavFile::Int16,
                            tone)
            || !empty.open(QIODevice::WriteOnly))
            qFatal("The QML test data could not be written");
        Engine::registerQmlTypes();
    }

    void qmlEngineAvailable(QQmlEngine *engine)
    {
        engine->rootContext()->setContextProperty(QStringLiteral("testDataFolder"), m_data.path());
    }

private:
    TestPluginFolder m_plugins;
    QTemporaryDir m_data;
};

QUICK_TEST_MAIN_WITH_SETUP(qml, QmlTestSetup)

#include "tst_qml.moc"

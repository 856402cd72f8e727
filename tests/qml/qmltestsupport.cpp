/*
 * Supplies what the QML tests need from C++: files in two temporary folders and a test plug-in
 * whose discovered controllers, answers and playback can be changed from a script. The plug-in is
 * steered through its configuration and through environment variables, which belong to the whole
 * process and so outlast a single test. A changed configuration shows only after the loader
 * refreshes, which is why each write of it is followed by a discovery.
 */
#include "qmltestsupport.h"

#include "audio/wavfile.h"
#include "controller/pluginloader.h"
#include "project/project.h"

#include <QFile>

namespace {

const QByteArray defaultControllers = "Halvorn|1|4194304|halvorn.png|A,D,D,D,D,D,D,R,R,S,S,S,W|i,m";

} // namespace

QmlTestSupport::QmlTestSupport(QObject *parent)
    : QObject(parent)
{}

bool QmlTestSupport::install()
{
    TestPluginFolder::configure(defaultControllers);
    const QVector<float> tone = WavFile::blocks({{0.5f, -0.5f}}, 4410);
    QFile empty(m_data.filePath(QStringLiteral("empty.mp3")));
    // The chain stops at the first failure, and opening the empty file for writing is what creates
    // it on disk.
    return m_plugins.addPlugin(QStringLiteral("libtestplugin.so")) && m_plugins.install()
           && WavFile::write(m_data.filePath(QStringLiteral("tone.wav")),
                             44100,
                             1,
                             WavFile::Int16,
                             tone)
           && empty.open(QIODevice::WriteOnly);
}

void QmlTestSupport::restoreControllers()
{
    // The configuration has to be in place before the refresh at the end, which reads the
    // controllers anew. An answer chosen with setSendSceneResult is not touched here; passing it
    // -1 removes it.
    TestPluginFolder::configure(defaultControllers);
    setVirtualPlayback(QVariant());
    setVirtualValues(QVariant());
    PluginLoader::instance()->setSelectedIndex(0);
    PluginLoader::instance()->refreshControllers();
}

void QmlTestSupport::setControllers(const QString &configuration)
{
    TestPluginFolder::configure(configuration.toUtf8());
    PluginLoader::instance()->refreshControllers();
}

QString QmlTestSupport::halvorn(const QString &id, bool online) const
{
    return QString::fromUtf8(TestPluginFolder::halvorn(id.toUtf8(), online));
}

void QmlTestSupport::setSendSceneResult(int pluginError)
{
    // Zero is stored as "0"; just negative values remove the variable.
    if (pluginError < 0)
        qunsetenv("ZANTIRO_TEST_SEND_RESULT");
    else
        qputenv("ZANTIRO_TEST_SEND_RESULT", QByteArray::number(pluginError));
}

void QmlTestSupport::markDeployed()
{
    Project::instance()->setDeployDirty(false);
    Project::instance()->setAudioDirty(false);
}

void QmlTestSupport::setVirtualPlayback(const QVariant &activeOutputs)
{
    if (activeOutputs.isNull())
        qunsetenv("ZANTIRO_TEST_ACTIVE_OUTPUTS");
    else
        qputenv("ZANTIRO_TEST_ACTIVE_OUTPUTS", activeOutputs.toString().toLatin1());
}

void QmlTestSupport::setVirtualValues(const QVariant &values)
{
    if (values.isNull())
        qunsetenv("ZANTIRO_TEST_OUTPUT_VALUES");
    else
        qputenv("ZANTIRO_TEST_OUTPUT_VALUES", values.toString().toLatin1());
}

QString QmlTestSupport::pluginCalls() const
{
    return m_plugins.calls(QStringLiteral("libtestplugin.so"));
}

QUrl QmlTestSupport::fileUrl(const QString &name) const
{
    return QUrl::fromLocalFile(m_temp.filePath(name));
}

QUrl QmlTestSupport::writeFile(const QString &name, const QString &content) const
{
    QFile file(m_temp.filePath(name));
    // An empty URL tells the caller that the file could not be opened.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QUrl();
    // The file is closed when this function returns, so the script finds the content written.
    file.write(content.toUtf8());
    return fileUrl(name);
}

QString QmlTestSupport::readFile(const QString &name) const
{
    QFile file(m_temp.filePath(name));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QString QmlTestSupport::writeEnvelope(const QString &name, const QVariantList &levels) const
{
    QVector<float> values;
    for (const QVariant &level : levels)
        values.append(level.toFloat());
    const QString path = m_temp.filePath(name);
    // At 8000 samples a second, 400 samples last 50 ms, so three levels make 1200 samples or 150
    // ms. A failed write gives an empty string.
    return WavFile::write(path, 8000, 1, WavFile::Float32, WavFile::blocks({values}, 400))
                   ? path
                   : QString();
}

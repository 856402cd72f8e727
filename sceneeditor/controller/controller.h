#pragma once

#include "outputs/output.h"

#include <vxoutputplugininterface/types.h>

#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QVariantList>

#include <cstddef>

namespace VxOutputPluginInterface {
class Controller;
class Progress;
struct Scene;
class VirtualController;
} // namespace VxOutputPluginInterface

// One controller of a plug-in: a copy of its description for the user interface, and the
// live queries and commands passed on to the plug-in.
class Controller : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Name READ name NOTIFY nameChanged)
    Q_PROPERTY(QString pluginName READ pluginName NOTIFY pluginNameChanged)
    Q_PROPERTY(QString image READ image NOTIFY imageChanged)
    Q_PROPERTY(bool online READ online NOTIFY onlineChanged)
    Q_PROPERTY(int audioSize READ audioSizeProperty NOTIFY audioSizeChanged)
    Q_PROPERTY(QList<QObject *> Triggers READ triggers NOTIFY triggersChanged)
    Q_PROPERTY(QList<QObject *> Outputs READ outputs NOTIFY outputsChanged)
    // A controller in software only; it tells what it plays and takes triggers from the user.
    Q_PROPERTY(bool isVirtual READ isVirtual CONSTANT)
    // For a virtual controller, one bool per entry of Outputs: driven by its show right now.
    Q_PROPERTY(QVariantList activeOutputs READ activeOutputs NOTIFY activeOutputsChanged)
    // Of a virtual controller, one per output: a servo's angle in its travel as the stored show
    // drives it (null before it does), 1 or 0 for the others.
    Q_PROPERTY(QVariantList outputValues READ outputValues NOTIFY outputValuesChanged)

public:
    // For the QML type registration only: no plug-in controller behind it.
    Q_INVOKABLE explicit Controller(QObject *parent = nullptr);
    // The plug-in keeps ownership of the controller, which must outlive this wrapper.
    Controller(VxOutputPluginInterface::Controller *controller,
               const QString &pluginName,
               const QString &pluginFolder,
               QObject *parent = nullptr);
    ~Controller() override;

    QString name() const { return m_name; }
    QString pluginName() const { return m_pluginName; }
    QString image() const { return m_image; }
    bool online() const;
    unsigned audioSize() const;
    QList<QObject *> triggers() const { return m_triggers; }
    QList<QObject *> outputs() const { return m_outputs; }
    VxOutputPluginInterface::Controller *pluginController() const { return m_controller; }
    bool isVirtual() const { return m_virtual != nullptr; }
    // Why a controller in software could not keep the last deployment.
    QString storeProblem() const;
    QVariantList activeOutputs() const { return m_activeOutputs; }
    QVariantList outputValues() const { return m_outputValues; }

    // Gives every output the name the plug-in gave it, as a new project shows them.
    void restoreOutputNames();

    // As if the controller's trigger input with this index had fired; false when the
    // controller takes no triggers from the program, or is being written to.
    Q_INVOKABLE bool fireTrigger(int index);

    // The n-th output of a type, counted from 0. When there are fewer: none if exact, else the
    // last of that type (none when there is no output of the type at all).
    Output *findOutput(Output::OutputType type, int n, bool exact) const;

    VxOutputPluginInterface::PluginError sendScene(VxOutputPluginInterface::Scene *scene,
                                                   bool sendAudio,
                                                   bool forPlayback,
                                                   VxOutputPluginInterface::Progress *progress);
    VxOutputPluginInterface::PluginError playTimeline(int index);
    VxOutputPluginInterface::PluginError pause();
    VxOutputPluginInterface::PluginError resume();
    VxOutputPluginInterface::PluginError stop();

signals:
    void nameChanged(const QString &name);
    void imageChanged(const QString &image);
    void pluginNameChanged(const QString &name);
    void triggersChanged(const QList<QObject *> &triggers);
    void outputsChanged(const QList<QObject *> &outputs);
    void onlineChanged(bool online);
    void audioSizeChanged(size_t audioSize);
    void activeOutputsChanged(const QVariantList &activeOutputs);
    void outputValuesChanged();

private:
    int audioSizeProperty() const { return int(audioSize()); }
    // A command of the plug-in's controller, then a look at what it now plays.
    template<class Call>
    VxOutputPluginInterface::PluginError command(Call call);
    // While a virtual controller plays, its outputs are read once a slice.
    void watchPlayback();
    void readActiveOutputs();

    QString m_name;
    QString m_pluginName;
    QString m_image;
    QList<QObject *> m_triggers;
    QList<QObject *> m_outputs;
    VxOutputPluginInterface::Controller *m_controller = nullptr;
    VxOutputPluginInterface::VirtualController *m_virtual = nullptr;
    // The plug-in's position of each entry of m_outputs.
    QList<int> m_outputPositions;
    QVariantList m_activeOutputs;
    QVariantList m_outputValues;
    QTimer m_watch;
};

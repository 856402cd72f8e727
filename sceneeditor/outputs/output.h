#pragma once

#include "controller/pinout.h"
#include "errorholder.h"
#include "namewrapper.h"
#include "undo/undotarget.h"

#include <QObject>
#include <QPointer>
#include <QSharedPointer>
#include <QString>

class Controller;
class Timeline;
class QXmlStreamReader;
class QXmlStreamWriter;

namespace VxOutputPluginInterface {
class Output;
struct Pinout;
} // namespace VxOutputPluginInterface

// One output channel: a connector of a controller, or its copy on a timeline. A timeline output
// shares its name with the controller connector it is bound to.
class Output : public QObject, public UndoTarget
{
    Q_OBJECT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(OutputType type READ type NOTIFY typeChanged)
    Q_PROPERTY(int index READ index NOTIFY indexChanged)
    Q_PROPERTY(bool isNew READ isNew WRITE setIsNew NOTIFY isNewChanged)
    Q_PROPERTY(QObject *error READ error NOTIFY errorChanged)
    Q_PROPERTY(bool isActive READ isActive NOTIFY isActiveChanged)
    Q_PROPERTY(QObject *parent READ parent)
    Q_PROPERTY(QObject *pinout READ pinout NOTIFY pinoutChanged)

public:
    enum OutputType { AUDIO = 0, DIGITAL = 1, RELAY = 2, RCSERVO = 3, WIRELESS = 4 };
    Q_ENUM(OutputType)

    // For the QML type registration only.
    Q_INVOKABLE explicit Output(QObject *parent = nullptr);
    Output(const QString &name,
           OutputType type,
           int index,
           Pinout *pinout,
           bool isNew,
           QObject *parent);
    ~Output() override;

    // An output with its own connector position and name; no record gives side 0, offset 0.
    // A type outside the enumeration gives none.
    static Output *create(const QString &name,
                          OutputType type,
                          int index,
                          const VxOutputPluginInterface::Pinout *pinout,
                          bool isNew,
                          QObject *parent);
    // A fresh output of the source's kind that shares its name and lights its connector.
    static Output *clone(const Output &source);
    // The output of a project file's Output element, with the reader on its start tag: bound to
    // the selected controller's output of its kind where there is one. None for an Index of -1
    // or a Type that names no kind.
    static Output *fromXml(QXmlStreamReader &reader, Timeline *timeline);

    QString name() const;
    void setName(const QString &name);
    OutputType type() const { return m_type; }
    int index() const { return m_index; }
    bool isNew() const { return m_isNew; }
    void setIsNew(bool isNew);
    ErrorHolder *errorHolder() { return &m_errorHolder; }
    QObject *error() { return &m_errorHolder; }
    bool isActive() const { return m_isActive; }
    QObject *pinout() const;
    Pinout *pinoutObject() const { return m_pinout.data(); }
    NameWrapper *nameHolder() const { return m_nameHolder.data(); }

    virtual void writeXml(QXmlStreamWriter &writer, bool closeElement);
    virtual void readXml(QXmlStreamReader &reader, bool toOutputEnd);
    virtual void playAt(int timeMs);
    virtual void pause();
    virtual void stop();
    // The record handed to the plug-in on deployment; the caller owns it. None by default.
    virtual VxOutputPluginInterface::Output *toPluginOutput() const;
    // The raw path of the name; the kinds add their settings.
    void applyProperty(PropertyId id, const QVariant &value) override;

signals:
    void nameChanged(QString name);
    void typeChanged(Output::OutputType type);
    void indexChanged(int index);
    void isNewChanged(bool isNew);
    void errorChanged(QObject *error);
    void isActiveChanged(bool isActive);
    void pinoutChanged(QObject *pinout);
    void outputChanged();
    void rangeChanged(int range);

public slots:
    // Re-binds to the selected controller's output of this type and index, or reports that
    // it has none.
    void onControllerChanged(Controller *controller);
    void onOutputChanged();

protected:
    void setActive(bool active);

private:
    static Output *make(const QString &name,
                        OutputType type,
                        int index,
                        Pinout *pinout,
                        bool isNew,
                        QObject *parent);
    void shareNameHolder(const QSharedPointer<NameWrapper> &holder);
    void bindPinout(Pinout *pinout);

    // Shared with every output bound to the same connector; it lives as long as one of them
    // does, so a controller that goes away leaves its timeline outputs their name.
    QSharedPointer<NameWrapper> m_nameHolder;
    OutputType m_type = DIGITAL;
    int m_index = 0;
    bool m_isNew = true;
    bool m_isActive = false;
    // Owned by the controller-side output; a timeline output only points at it.
    QPointer<Pinout> m_pinout;
    ErrorHolder m_errorHolder;
};

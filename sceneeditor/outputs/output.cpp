/*
 * Builds outputs of each kind, ties them to a name holder and a pinout, and reads and writes their
 * common XML attributes. create() gives an output a holder and pinout of its own, while clone()
 * makes one that shares both with its source; fromXml() clones the selected controller's match or
 * falls back to create(). A rename goes into the holder, whose signal reaches all outputs sharing
 * it. Clones also follow the controller selection and re-bind when it changes. outputChanged leads
 * back into the output itself, which marks the project edited.
 */
#include "output.h"

#include "audiooutput.h"
#include "controller/controller.h"
#include "controller/pluginloader.h"
#include "project/project.h"
#include "project/projectfile.h"
#include "servooutput.h"
#include "slicedoutput.h"
#include "undo/undorecorder.h"
#include "undo/undoscope.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>
#include <iterator>

namespace {

// The kind names of the project file, in the order of OutputType.
const char *const typeNames[] = {"Audio", "Digital", "Relay", "Servo", "Wireless"};

} // namespace

Output::Output(QObject *parent)
    : Output(QString(), DIGITAL, 0, nullptr, true, parent)
{}

Output::Output(const QString &name,
               OutputType type,
               int index,
               Pinout *pinout,
               bool isNew,
               QObject *parent)
    : QObject(parent)
    , m_type(type)
    , m_index(index)
    , m_isNew(isNew)
    , m_pinout(pinout)
{
    // A pinout given to the constructor is stored but not yet connected to isActiveChanged. That
    // is why create() and clone() pass null and call bindPinout() once the object exists.
    shareNameHolder(QSharedPointer<NameWrapper>::create(name));
    connect(this, &Output::outputChanged, this, &Output::onOutputChanged);
}

Output::~Output() = default;

Output *Output::make(const QString &name,
                     OutputType type,
                     int index,
                     Pinout *pinout,
                     bool isNew,
                     QObject *parent)
{
    switch (type) {
    case AUDIO:
        return new AudioOutput(name, index, pinout, isNew, parent);
    case DIGITAL:
    case RELAY:
    case WIRELESS:
        return new SlicedOutput(name, type, index, pinout, isNew, parent);
    case RCSERVO:
        return new ServoOutput(name, index, pinout, isNew, parent);
    }
    // Reached only by a value outside the enumeration; callers have to handle the null.
    return nullptr;
}

Output *Output::create(const QString &name,
                       OutputType type,
                       int index,
                       const VxOutputPluginInterface::Pinout *pinout,
                       bool isNew,
                       QObject *parent)
{
    Output *output = make(name, type, index, nullptr, isNew, parent);
    if (!output)
        return nullptr;
    output->bindPinout(new Pinout(pinout, output));
    return output;
}

Output *Output::clone(const Output &source)
{
    // Only name, type, index, isNew and parent are handed on here; settings of the derived kinds
    // are not copied. The holder made from the name is replaced by the shared one just below.
    Output *output = make(source.name(),
                          source.m_type,
                          source.m_index,
                          nullptr,
                          source.m_isNew,
                          source.parent());
    if (!output)
        return nullptr;
    output->shareNameHolder(source.m_nameHolder);
    output->bindPinout(source.m_pinout);
    connect(PluginLoader::instance(),
            &PluginLoader::selectedChanged,
            output,
            &Output::onControllerChanged);
    return output;
}

Output *Output::fromXml(QXmlStreamReader &reader, Timeline *timeline)
{
    const QXmlStreamAttributes attributes = reader.attributes();
    const QString name = ProjectFile::ownedText(attributes.value(QLatin1String("Name")));
    const QStringRef typeName = attributes.value(QLatin1String("Type"));
    // A missing or non-numeric Index reads as 0 and so passes the check for -1 below.
    const int index = attributes.value(QLatin1String("Index")).toInt();
    const auto type = std::find_if(std::begin(typeNames),
                                   std::end(typeNames),
                                   [&](const char *known) {
                                       return typeName == QLatin1String(known);
                                   });
    if (type == std::end(typeNames) || index == -1)
        return nullptr;
    // The position in typeNames is the enum value: "Servo" is found at 3, which is RCSERVO.
    // Reordering either list alone would load outputs as the wrong kind.
    const auto outputType = OutputType(type - std::begin(typeNames));

    const Controller *controller = PluginLoader::instance()->selected();
    Output *match = controller ? controller->findOutput(outputType, index, false) : nullptr;
    Output *output = nullptr;
    if (match) {
        output = clone(*match);
        if (!output)
            return nullptr;
        output->setIsNew(false);
        // The clone shares its holder with the controller's output, so the name from the file also
        // renames that connector and the other outputs bound to it. Going through applyProperty()
        // instead of setName() keeps loading out of the undo history.
        output->applyProperty(PropertyId::OutputName, name);
    } else {
        // Unbound until the project is loaded again; it keeps the file's index so that it
        // survives the next save and load.
        output = create(name, outputType, index, nullptr, false, nullptr);
        if (!output)
            return nullptr;
    }
    // A clone starts with the parent of the controller's output, so it has to be moved to the
    // timeline.
    output->setParent(timeline);
    output->readXml(reader, true);
    return output;
}

QString Output::name() const
{
    return m_nameHolder->name();
}

void Output::setName(const QString &name)
{
    const UndoScope step(tr("Rename Output"));
    // Recorded before the write, while the holder still has the old name.
    step.recorder()->recordProperty(this, PropertyId::OutputName, m_nameHolder->name(), name);
    applyProperty(PropertyId::OutputName, name);
}

void Output::applyProperty(PropertyId id, const QVariant &value)
{
    if (id == PropertyId::OutputName)
        m_nameHolder->setName(value.toString());
}

void Output::setIsNew(bool isNew)
{
    m_isNew = isNew;
    emit isNewChanged(isNew);
}

QObject *Output::pinout() const
{
    return m_pinout.data();
}

void Output::writeXml(QXmlStreamWriter &writer, bool)
{
    // The element is left open so that derived kinds can add their own attributes and content;
    // closeElement has no effect here.
    writer.writeStartElement(QStringLiteral("Output"));
    writer.writeAttribute(QStringLiteral("Name"), ProjectFile::xmlSafe(name()));
    // Guards the array access below against a type outside the enumeration.
    const bool known = m_type >= AUDIO && m_type <= WIRELESS;
    writer.writeAttribute(QStringLiteral("Type"),
                          known ? QString::fromLatin1(typeNames[m_type])
                                : QStringLiteral("Unknown type"));
    writer.writeAttribute(QStringLiteral("Index"), QString::number(m_index));
}

void Output::readXml(QXmlStreamReader &, bool) {}

void Output::playAt(int) {}

void Output::pause() {}

void Output::stop() {}

VxOutputPluginInterface::Output *Output::toPluginOutput() const
{
    return nullptr;
}

void Output::onControllerChanged(Controller *controller)
{
    // With no controller left there is nothing to compare with: keep the binding as it is.
    if (!controller)
        return;
    Output *match = controller->findOutput(m_type, m_index, true);
    if (!match) {
        // The old name and pinout stay bound. The error goes away when a later controller has a
        // match.
        m_errorHolder.addError(ErrorHolder::NO_MATCHING_OUTPUT,
                               tr("The controller %1 does not have an output that matches %2")
                                       .arg(controller->name(), name()));
        return;
    }
    m_errorHolder.clearError(ErrorHolder::NO_MATCHING_OUTPUT);
    shareNameHolder(match->m_nameHolder);
    bindPinout(match->m_pinout);
    // Swapping the holder emits nothing by itself, so the name is announced by hand, after both
    // bindings are in place.
    emit nameChanged(name());
    // Through onOutputChanged() this marks the project edited, even when the new name equals the
    // old one.
    emit outputChanged();
}

void Output::onOutputChanged()
{
    Project::instance()->markEdited();
}

void Output::setActive(bool active)
{
    m_isActive = active;
    // Also reaches the bound pinout, which bindPinout() connected to this signal.
    emit isActiveChanged(active);
}

void Output::shareNameHolder(const QSharedPointer<NameWrapper> &holder)
{
    if (holder == m_nameHolder)
        return;
    // A rename must arrive once, from the holder of the current binding only.
    if (m_nameHolder)
        disconnect(m_nameHolder.data(), nullptr, this, nullptr);
    // Releases the previous holder, which is destroyed here if no other output shares it; the
    // disconnect therefore has to come first.
    m_nameHolder = holder;
    connect(m_nameHolder.data(), &NameWrapper::nameChanged, this, &Output::nameChanged);
}

void Output::bindPinout(Pinout *pinout)
{
    // Done even when the same pinout is bound again, since the connect below would otherwise add a
    // second connection and deliver each change twice.
    if (m_pinout)
        disconnect(this, &Output::isActiveChanged, m_pinout.data(), nullptr);
    // Compared before the assignment. A pinout that has been destroyed already reads as null, so
    // binding null after that emits nothing.
    const bool moved = pinout != m_pinout;
    m_pinout = pinout;
    if (pinout)
        connect(this, &Output::isActiveChanged, pinout, &Pinout::onIsActiveChanged);
    if (moved)
        emit pinoutChanged(pinout);
}

/*
 * Guards the binary contract between the application and its output plug-ins. Both sides call each
 * other through virtual tables and exchange plain structures, so slot numbers, enumeration values
 * and ownership have to match even when they are built separately. slotOf turns a member pointer
 * into a slot number for the order test, and the remaining tests check values, copying and
 * release. A failure here usually means that the interface changed, not that the expected number
 * should be adjusted.
 */
#include <vxoutputplugininterface.h>

#include <QtTest>

#include <cstring>

using namespace VxOutputPluginInterface;

namespace {

// Contract slot of a virtual member, read from its Itanium ABI pointer representation
// (1 + byte offset into the vtable); the destructor takes two entries, counted as slot 0.
template<typename F>
int slotOf(F function)
{
    // The memcpy below copies exactly two words, so a differently sized member pointer must fail
    // to compile.
    static_assert(sizeof(F) == 2 * sizeof(std::ptrdiff_t), "Itanium member pointer expected");
    std::ptrdiff_t representation[2];
    std::memcpy(representation, &function, sizeof(function));
    // With 8-byte pointers, the first function after the destructor has byte offset 16 and is
    // stored as 17: (17 - 1) / 8 gives entry 2, and less 1 gives slot 1. Only virtual members work
    // here, as others store an address instead.
    const std::ptrdiff_t entry = (representation[0] - 1) / std::ptrdiff_t(sizeof(void *));
    return int(entry) - 1;
}

} // namespace

class TestContract : public QObject
{
    Q_OBJECT

private slots:
    void slotOrder()
    {
        // A virtual function inserted or moved shifts those after it, and a plug-in built earlier
        // would then call the wrong one without any error.
        QCOMPARE(slotOf(&Progress::setMaximum), 1);
        QCOMPARE(slotOf(&Progress::setValue), 2);
        QCOMPARE(slotOf(&Progress::setText), 3);
        QCOMPARE(slotOf(&Progress::finish), 4);
        QCOMPARE(slotOf(&Progress::isCancelled), 5);
        QCOMPARE(slotOf(&Progress::increment), 6);
        QCOMPARE(slotOf(&Progress::reset), 7);

        QCOMPARE(slotOf(&Controller::getId), 1);
        QCOMPARE(slotOf(&Controller::getOnline), 2);
        QCOMPARE(slotOf(&Controller::getAudioSize), 3);
        QCOMPARE(slotOf(&Controller::getTriggers), 4);
        QCOMPARE(slotOf(&Controller::getOutputs), 5);
        QCOMPARE(slotOf(&Controller::getImage), 6);
        QCOMPARE(slotOf(&Controller::sendScene), 7);
        QCOMPARE(slotOf(&Controller::playScene), 8);
        QCOMPARE(slotOf(&Controller::playTimeline), 9);
        QCOMPARE(slotOf(&Controller::pause), 10);
        QCOMPARE(slotOf(&Controller::resume), 11);
        QCOMPARE(slotOf(&Controller::stop), 12);
        QCOMPARE(slotOf(&Controller::sendSimpleConfig), 13);

        QCOMPARE(slotOf(&Plugin::free), 1);
        QCOMPARE(slotOf(&Plugin::getName), 2);
        QCOMPARE(slotOf(&Plugin::getControllers), 3);
    }

    void enumerationNumbering()
    {
        QCOMPARE(int(AUDIO), 0);
        QCOMPARE(int(WIRELESS), 4);
        // Not the same enumerator as WIRELESS above: the two differ only in case and have the
        // values 2 and 4.
        QCOMPARE(int(wireless), 2);
        QCOMPARE(int(ONTRIGGER), 1);
        QCOMPARE(int(Pinout::BOTTOM), 3);
        QCOMPARE(int(PLUGIN_AUDIO_FILE_UNREADABLE), 6);
        QCOMPARE(int(PLUGIN_TOO_MANY_TRANSITIONS), 8);
        QCOMPARE(int(PLUGIN_TIMELINE_TOO_LONG), 9);
        // The error type's size is part of the contract too, because it determines how the value
        // is passed and stored.
        QCOMPARE(sizeof(PluginError), size_t(4));
    }

    void copiesOwnTheirStrings()
    {
        auto *trigger = new Trigger(digitalInput, "Trigger 1", 300, Pinout(Pinout::TOP, 12));
        auto *output = new Output(DIGITAL, "Digital 1", 0, Pinout(Pinout::RIGHT, 40));
        const Trigger triggerCopy = *trigger;
        const Output outputCopy = *output;
        // The originals are deleted before the comparison, so a copy that shared their string
        // storage would read freed memory.
        delete trigger;
        delete output;
        QCOMPARE(triggerCopy.name, std::string("Trigger 1"));
        // The index holds 8 bits, so 300 is stored as 44.
        QCOMPARE(int(triggerCopy.index), 300 % 256);
        QCOMPARE(outputCopy.name, std::string("Digital 1"));
        QCOMPARE(int(outputCopy.pinout.side), int(Pinout::RIGHT));
        const Output record(AUDIO, std::string(), 0);
        QCOMPARE(int(record.pinout.side), int(Pinout::LEFT));
        QCOMPARE(record.pinout.offset, 0);
    }

    // The sanitizer build turns a leak or a double free here into a failure.
    void releasingASceneReleasesEverything()
    {
        auto *scene = new Scene;
        auto *timeline = new Timeline;
        // Each level is released by the one above: the scene deletes its timelines, a timeline its
        // outputs and transitions, and those their arrays. Everything handed over must therefore
        // come from new, and the arrays from new[].
        auto *digital = new DigitalOutput(RELAY, 1);
        digital->count = 3;
        digital->values = new uint8_t[3]{1, 0, 1};
        auto *servo = new RCServoOutput(2);
        servo->count = 2;
        servo->values = new int16_t[2]{-90, 90};
        timeline->outputs = {digital, servo, new AudioOutput};
        auto *transition = new Transition;
        transition->destinationCount = 2;
        transition->destinations = new uint8_t[2]{0, 1};
        // The second transition, like the second timeline below, stays empty, so release is also
        // run with nothing filled in.
        timeline->transitions = {transition, new Transition};
        scene->timelines = {timeline, new Timeline};
        QCOMPARE(timeline->outputs.front()->type, RELAY);
        delete scene;
    }
};

QTEST_APPLESS_MAIN(TestContract)
#include "tst_contract.moc"

/*
 * Builds a fixed show of two timelines in the global Project and checks a stored scene against it.
 * build has to run first, because the expected values are read back from Project::instance().
 * verify replays each timeline's stored events into one state per 50 ms slice, computes the same
 * states from the outputs and compares the two. It then checks the transitions against a fixed
 * table.
 */
#include "storedshow.h"

#include "outputs/audiooutput.h"
#include "outputs/fakeaudioplayer.h"
#include "outputs/servooutput.h"
#include "outputs/slicedoutput.h"
#include "project/project.h"
#include "project/timeline.h"

#include <QtTest>

#include <algorithm>

namespace {

// Connector positions of the Halvorn in the controller's output list.
enum Connector {
    Audio1 = 0,
    Digital1 = 1,
    Digital3 = 3,
    Relay1 = 7,
    Relay2 = 8,
    Servo2 = 10,
    Servo3 = 11
};

// The controller's state in every slice of one stored timeline, rebuilt from its events.
struct SliceState
{
    // Bit n belongs to the output with index n, in relays as well.
    int digitals = 0;
    int relays = 0;
    // Stays -1 until both bytes of the servo's pulse have been stored.
    int pulses[3] = {-1, -1, -1};
    QList<int> audio; // start (7) and stop (8) of a file in this slice, as code * 256 + file
};

// Makes one forward pass, so events must be sorted by slice. Levels carry over into later slices
// until an event changes them. Pulses come in two bytes: code 20 with 11 and code 4 with 184 give
// servo 1 the pulse 11 * 256 + 184 = 3000.
QVector<SliceState> replay(const Halvorn::StoredTimeline &stored)
{
    // One more than the length: a sound may stop at the very end.
    QVector<SliceState> slices(stored.lengthSlices + 1);
    SliceState state;
    int high[3] = {-1, -1, -1};
    int low[3] = {-1, -1, -1};
    auto next = stored.events.cbegin();
    for (int s = 0; s < slices.size(); ++s) {
        for (; next != stored.events.cend() && next->slice == s; ++next) {
            if (next->code == 1)
                state.digitals = next->value;
            else if (next->code == 2)
                state.relays = next->value;
            else if (next->code >= 19 && next->code <= 21)
                high[next->code - 19] = next->value;
            else if (next->code >= 3 && next->code <= 5)
                low[next->code - 3] = next->value;
            else if (next->code == 7 || next->code == 8)
                state.audio << next->code * 256 + next->value;
        }
        // Joined only after all events of the slice, so the order of the two bytes within it does
        // not matter.
        for (int i = 0; i < 3; ++i)
            state.pulses[i] = high[i] < 0 || low[i] < 0 ? -1 : high[i] * 256 + low[i];
        slices[s] = state;
        // A start or stop belongs to its own slice only, unlike the levels.
        state.audio.clear();
    }
    // An event out of slice order also stops the pass and ends up here. The empty result then
    // fails the size check in verifyTimelines.
    if (next != stored.events.cend())
        slices.clear(); // events past the end: nothing to compare with
    return slices;
}

// The Halvorn's pulse for a position within a travel.
int pulse(int position, int min, int max)
{
    const double f = double(position - min) / double(max - min);
    return std::clamp(1499 + int(f * 6008), 1499, 7507);
}

} // namespace

void StoredShow::build(const QString &audioFile)
{
    Project *project = Project::instance();
    project->clearTimelines();
    project->addTimeline();
    project->addTimeline();
    Timeline *first = project->timelineList().at(0);
    first->setRightRange(1000);
    for (int connector : {Digital1, Digital3, Relay2, Servo2, Servo3})
        first->addOutput(connector);
    // The casts below go by position, so they depend on the order in which the connectors were
    // added above.
    const QList<Output *> &outputs = first->outputList();
    static_cast<SlicedOutput *>(outputs.at(0))->setValue(2, 1, 3);
    static_cast<SlicedOutput *>(outputs.at(1))->setValue(0, 100, 2);
    static_cast<SlicedOutput *>(outputs.at(2))->setValue(5, 1, 5);
    auto *servo2 = static_cast<ServoOutput *>(outputs.at(3));
    servo2->setRange(0);
    servo2->setValue(4, 45, 16);
    auto *servo3 = static_cast<ServoOutput *>(outputs.at(4));
    servo3->setRange(1);
    servo3->setInverted(true);
    servo3->setValue(0, 30, 10);
    first->transition()->setDestinationIndices({1});
    // Two seconds of sound from 100 ms on, in a timeline of one: cut at its end.
    first->addOutput(Audio1);
    auto *audio = static_cast<AudioOutput *>(first->outputList().last());
    audio->setPlayer(new FakeAudioPlayer());
    audio->setFile(audioFile);
    // Waits for the player to report the duration. On failure the macro returns from build with
    // the second timeline not set up, so callers have to check for a failed test.
    QTRY_COMPARE(audio->duration(), 2000);
    audio->setStartTime(100);
    audio->setEndTime(2100);
    audio->setVolume(70);

    Timeline *second = project->timelineList().at(1);
    second->setRightRange(750);
    second->addOutput(Relay1);
    static_cast<SlicedOutput *>(second->outputList().first())->setValue(0, 1);
    second->transition()->setType(Transition::ONTRIGGER);
    second->transition()->setDestinationIndices({0, 1});
    second->transition()->setTriggerDelay(1234);
}

// The QVERIFY and QCOMPARE macros leave only this function, so the counts are checked before
// anything is indexed by them.
void StoredShow::verifyTimelines(const Halvorn::StoredScene &stored, bool withAudio)
{
    QVERIFY(stored.missing.empty());
    const QList<Timeline *> &timelines = Project::instance()->timelineList();
    QCOMPARE(stored.timelineCount, timelines.size());
    for (int k = 0; k < timelines.size(); ++k) {
        const Timeline *timeline = timelines.at(k);
        QVERIFY(stored.timelines[size_t(k)].terminated);
        QCOMPARE(int(stored.timelines[size_t(k)].lengthSlices), timeline->rightRange() / 50);
        const QVector<SliceState> slices = replay(stored.timelines[size_t(k)]);
        const int length = timeline->rightRange() / 50;
        QCOMPARE(slices.size(), length + 1);
        int volumeWord = 0;
        // Goes one slice past the last: only a sound's stop is compared there.
        for (int s = 0; s <= length; ++s) {
            SliceState expected;
            for (const Output *output : timeline->outputList()) {
                if (const auto *audio = qobject_cast<const AudioOutput *>(output)) {
                    // The sound of build ends at 2100 ms in a timeline of 1000 ms, so its stop is
                    // expected in slice 1000 / 50 = 20, the extra one.
                    const int end = std::min(audio->endTime(), timeline->rightRange());
                    if (withAudio && s == audio->startTime() / 50)
                        expected.audio << 7 * 256 + 0;
                    if (withAudio && s == end / 50)
                        expected.audio << 8 * 256 + 0;
                    // Puts the volume into both bytes: 70 gives 17990, which is 0x4646.
                    volumeWord = withAudio ? audio->volume() * 257 : 0;
                    continue;
                }
                if (s == length)
                    continue;
                const auto *row = static_cast<const SlicedOutput *>(output);
                const bool on = row->getValue(s) != 0;
                if (output->type() == Output::DIGITAL)
                    expected.digitals |= on << output->index();
                else if (output->type() == Output::RELAY)
                    expected.relays |= on << output->index();
                else if (const auto *servo = qobject_cast<const ServoOutput *>(output)) {
                    // The two travels of the servo dialog: -90 to 90, and 0 to 90.
                    const int min = servo->range() == 1 ? 0 : -90;
                    const int middle = min + (90 - min) / 2;
                    const int value = row->getValue(s);
                    // Inverting mirrors the value about the middle of the travel: 30 between 0 and
                    // 90 becomes 2 * 45 - 30 = 60, a pulse of 5504.
                    const int position = servo->inverted() ? 2 * middle - value : value;
                    expected.pulses[output->index()] = pulse(position, min, 90);
                }
            }
            QCOMPARE(slices[s].audio, expected.audio);
            if (s == length)
                continue;
            QCOMPARE(slices[s].digitals, expected.digitals);
            QCOMPARE(slices[s].relays, expected.relays);
            // A servo row expects a pulse in every slice from 0 on; a servo without a row expects
            // -1 throughout.
            for (int i = 0; i < 3; ++i)
                QCOMPARE(slices[s].pulses[i], expected.pulses[i]);
        }
        QCOMPARE(int(stored.timelines[size_t(k)].volumeWord), volumeWord);
    }
}

void StoredShow::verify(const Halvorn::StoredScene &stored, bool withAudio)
{
    verifyTimelines(stored, withAudio);
    if (QTest::currentTestFailed())
        return;
    // Table start, then timeline 0 runs to its end into 1, and timeline 1 waits for the
    // trigger, 24 units of 50 ms, before going to 0 or 1.
    const uint32_t table[4][4] = {{5, 0, 0, 0},
                                  {1, 0, 1, 0},
                                  {9, 1, 0, 0x00180004},
                                  {9, 1, 1, 0x00180004}};
    // The trigger delay of 1234 ms holds 24 whole units of 50 ms, the 0x18 in the upper half of
    // the data word.
    QCOMPARE(stored.transitions.size(), size_t(4));
    for (int e = 0; e < 4; ++e) {
        QCOMPARE(uint32_t(stored.transitions[size_t(e)].code), table[e][0]);
        QCOMPARE(uint32_t(stored.transitions[size_t(e)].source), table[e][1]);
        QCOMPARE(uint32_t(stored.transitions[size_t(e)].destination), table[e][2]);
        QCOMPARE(stored.transitions[size_t(e)].data, table[e][3]);
    }
}

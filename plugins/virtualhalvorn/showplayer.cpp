/*
 * Steps through the timelines of a stored scene and keeps the state of the outputs that their
 * events set. start enters a timeline and applies slice 0; each tick then moves on one slice and
 * either applies its events or, at the end, looks in the transition table for what follows. A
 * trigger jumps at once or arms a countdown that tick runs down.
 */
#include "showplayer.h"

#include <halvornprotocol/controllermodel.h>
#include <halvornprotocol/reportwriter.h>
#include <halvornprotocol/scenepass.h>

#include <algorithm>

using namespace VxOutputPluginInterface;
using Halvorn::ScenePass;
using Halvorn::StoredTransition;

void ShowPlayer::setScene(const Halvorn::StoredScene &scene)
{
    // Stopped first, so that no timeline number from the old scene is used as an index into the
    // new one.
    stop();
    m_scene = scene;
}

void ShowPlayer::playScene()
{
    playTimeline(0);
}

bool ShowPlayer::playTimeline(int index)
{
    if (index < 0 || index >= int(m_scene.timelines.size())) {
        stop();
        return false;
    }
    start(index, false);
    return true;
}

void ShowPlayer::pause()
{
    // The slice, the outputs and an armed countdown stay as they are, and resume carries on from
    // there.
    if (m_state == PLAYING)
        m_state = PAUSED;
}

void ShowPlayer::resume()
{
    if (m_state == PAUSED)
        m_state = PLAYING;
}

void ShowPlayer::stop()
{
    m_state = STOPPED;
    m_timeline = -1;
    m_slice = 0;
    m_triggerCountdown = -1;
    clearOutputs();
}

void ShowPlayer::trigger(int index)
{
    if (index != 0)
        return;
    if (m_state == STOPPED) {
        playScene();
        return;
    }
    // A trigger is ignored while paused, and while an earlier one is still counting down.
    if (m_state != PLAYING || m_triggerCountdown >= 0)
        return;
    const StoredTransition *next = choose(entries(m_timeline, true));
    if (!next)
        return;
    // The upper 16 bits of data hold the delay in ticks: 0x00140000 gives 20, one second at 50 ms
    // a tick.
    const int delay = int(next->data >> 16);
    if (delay == 0) {
        start(next->destination, false);
        return;
    }
    m_triggerCountdown = delay;
    m_triggerDestination = next->destination;
}

void ShowPlayer::tick()
{
    if (m_state != PLAYING)
        return;
    // Tested before the slice advances, so a trigger that falls due on the timeline's last tick
    // wins over the end transition. start has already applied slice 0, so this tick does no more.
    if (m_triggerCountdown > 0 && --m_triggerCountdown == 0) {
        start(m_triggerDestination, false);
        return;
    }
    ++m_slice;
    // With a length of 3, slices 0, 1 and 2 play and the third tick ends the timeline.
    if (m_slice >= m_scene.timelines[size_t(m_timeline)].lengthSlices)
        endOfTimeline();
    else
        applySlice();
}

std::vector<uint8_t> ShowPlayer::activeOutputs() const
{
    static const std::vector<Output> outputs = Halvorn::ControllerModel::outputs();
    std::vector<uint8_t> active;
    for (const Output &output : outputs) {
        bool on = false;
        switch (output.type) {
        case AUDIO:
            on = !m_audio.empty();
            break;
        case DIGITAL:
            // Bit n stands for output n: a value of 5 turns on 0 and 2. The index test keeps the
            // shift within the byte.
            on = output.index < 8 && (m_digital >> output.index & 1);
            break;
        case RELAY:
            on = output.index < 8 && (m_relay >> output.index & 1);
            break;
        case RCSERVO:
            // Away from the shortest pulse: the servo has left its minimum position.
            on = output.index < 3 && m_servo[output.index] > Halvorn::ReportWriter::MinPulse;
            break;
        default:
            break;
        }
        active.push_back(on ? 1 : 0);
    }
    return active;
}

std::vector<int32_t> ShowPlayer::outputValues() const
{
    static const std::vector<Output> outputs = Halvorn::ControllerModel::outputs();
    const std::vector<uint8_t> active = activeOutputs();
    std::vector<int32_t> values;
    for (size_t i = 0; i < outputs.size(); ++i) {
        const Output &output = outputs[i];
        // Everything but the three servos reports plain 0 or 1.
        if (output.type != RCSERVO || output.index >= 3) {
            values.push_back(active[i]);
            continue;
        }
        const int pulse = m_servo[output.index];
        constexpr int low = Halvorn::ReportWriter::MinPulse;
        constexpr int high = Halvorn::ReportWriter::MaxPulse;
        if (pulse < low) {
            values.push_back(-1);
            continue;
        }
        // Half the band is added so that the division rounds to nearest: 100 above low in a band
        // 600 wide gives (100000 + 300) / 600 = 167. Pulses above high count as 1000.
        values.push_back(
                int32_t(((std::min(pulse, high) - low) * 1000 + (high - low) / 2) / (high - low)));
    }
    return values;
}

void ShowPlayer::start(int timeline, bool keepTrigger)
{
    // Destinations come from the stored table and may name a timeline the scene lacks; the show
    // then stops.
    if (timeline < 0 || timeline >= int(m_scene.timelines.size())) {
        stop();
        return;
    }
    m_state = PLAYING;
    m_timeline = timeline;
    m_slice = 0;
    m_nextEvent = 0;
    // Only a replay of the same timeline keeps the countdown running.
    if (!keepTrigger)
        m_triggerCountdown = -1;
    // No output carries over from the timeline before; slice 0 must set what is to be on.
    clearOutputs();
    applySlice();
}

void ShowPlayer::applySlice()
{
    const std::vector<Halvorn::Event> &events = m_scene.timelines[size_t(m_timeline)].events;
    // m_nextEvent only moves forward, so events must be sorted by slice: a later one holds back
    // those behind it.
    for (; m_nextEvent < events.size() && events[m_nextEvent].slice <= m_slice; ++m_nextEvent) {
        // A servo pulse arrives as two events, each replacing one byte and keeping the other: high
        // 0x05 and low 0xDC make 0x05DC, or 1500.
        const Halvorn::Event &event = events[m_nextEvent];
        if (event.code == ScenePass::EV_DIGITAL)
            m_digital = event.value;
        else if (event.code == ScenePass::EV_RELAY)
            m_relay = event.value;
        else if (event.code == ScenePass::EV_AUDIO_START)
            m_audio.insert(event.value);
        else if (event.code == ScenePass::EV_AUDIO_STOP)
            m_audio.erase(event.value);
        else if (event.code >= ScenePass::EV_SERVO_HIGH
                 && event.code < ScenePass::EV_SERVO_HIGH + 3)
            m_servo[event.code - ScenePass::EV_SERVO_HIGH] = uint16_t(
                    event.value << 8 | (m_servo[event.code - ScenePass::EV_SERVO_HIGH] & 0xFF));
        else if (event.code >= ScenePass::EV_SERVO_LOW && event.code < ScenePass::EV_SERVO_LOW + 3)
            m_servo[event.code - ScenePass::EV_SERVO_LOW] = uint16_t(
                    (m_servo[event.code - ScenePass::EV_SERVO_LOW] & 0xFF00) | event.value);
    }
}

void ShowPlayer::endOfTimeline()
{
    // End transitions come first and drop an armed trigger. Without one, a timeline that has
    // trigger transitions repeats, and any other ends the show.
    if (const StoredTransition *next = choose(entries(m_timeline, false)))
        start(next->destination, false);
    else if (!entries(m_timeline, true).empty())
        start(m_timeline, true); // plays again until the trigger fires
    else
        stop();
}

void ShowPlayer::clearOutputs()
{
    m_digital = 0;
    m_relay = 0;
    // Zero marks a servo that has had no pulse yet.
    for (uint16_t &pulse : m_servo)
        pulse = 0;
    m_audio.clear();
}

// The pointers refer into m_scene and hold only until setScene replaces it.
std::vector<const StoredTransition *> ShowPlayer::entries(int source, bool onTrigger) const
{
    std::vector<const StoredTransition *> found;
    for (const StoredTransition &entry : m_scene.transitions) {
        if (entry.source != source)
            continue;
        const bool triggered = entry.code == ScenePass::NEXT_ON_TRIGGER
                               || entry.code == ScenePass::CHOICE_ON_TRIGGER;
        const bool atEnd = entry.code == ScenePass::NEXT_AT_END
                           || entry.code == ScenePass::CHOICE_AT_END;
        if (onTrigger ? triggered : atEnd)
            found.push_back(&entry);
    }
    return found;
}

// Null when there is no choice. A single entry is taken without drawing a random number; several
// have about equal chances.
const StoredTransition *ShowPlayer::choose(const std::vector<const StoredTransition *> &choices)
{
    if (choices.empty())
        return nullptr;
    if (choices.size() == 1)
        return choices.front();
    return choices[m_random() % choices.size()];
}

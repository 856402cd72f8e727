#pragma once

#include <halvornprotocol/storedscene.h>

#include <cstdint>
#include <random>
#include <set>
#include <vector>

// Plays a stored scene as a Halvorn does, one 50 ms slice per tick: the events of each slice,
// then the transition table when a timeline ends or the trigger fires. Not thread-safe.
class ShowPlayer
{
public:
    enum State { STOPPED, PLAYING, PAUSED };

    // Stops whatever plays.
    void setScene(const Halvorn::StoredScene &scene);

    void playScene();
    // False, stopping, when the controller holds no such timeline.
    bool playTimeline(int index);
    void pause();
    void resume();
    void stop();
    // The Halvorn's only trigger input is 0. It starts the scene when nothing plays.
    void trigger(int index);
    // One slice later.
    void tick();

    State state() const { return m_state; }
    int timeline() const { return m_timeline; }
    int slice() const { return m_slice; }
    // One entry per connector of the Halvorn, in its order: 1 while the show drives it.
    std::vector<uint8_t> activeOutputs() const;
    // The same, with a servo's pulse as thousandths of the pulse band (-1 before its first).
    std::vector<int32_t> outputValues() const;

private:
    void start(int timeline, bool keepTrigger);
    void applySlice();
    void endOfTimeline();
    void clearOutputs();
    std::vector<const Halvorn::StoredTransition *> entries(int source, bool onTrigger) const;
    const Halvorn::StoredTransition *choose(
            const std::vector<const Halvorn::StoredTransition *> &choices);

    Halvorn::StoredScene m_scene;
    State m_state = STOPPED;
    int m_timeline = -1;
    int m_slice = 0;
    size_t m_nextEvent = 0;
    uint8_t m_digital = 0;
    uint8_t m_relay = 0;
    uint16_t m_servo[3] = {};
    std::set<uint8_t> m_audio; // files playing
    int m_triggerCountdown = -1;
    int m_triggerDestination = -1;
    std::minstd_rand m_random;
};

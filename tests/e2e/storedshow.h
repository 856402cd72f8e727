#pragma once

#include <halvornprotocol/storedscene.h>

#include <QString>

// The small show the end-to-end tests put onto the emulated Halvorn, and the check that what
// the controller stores is exactly that show. Both report through QTest: call them from a test
// function and check QTest::currentTestFailed() afterwards.
namespace StoredShow {

// Two timelines on the selected Halvorn: digital outputs, a relay, two servos (one inverted)
// and a sound cut at the timeline's end, then a relay and an on-trigger transition.
void build(const QString &audioFile);

// Every slice the controller stores against the project's timelines; the sound only when it
// was sent.
void verifyTimelines(const Halvorn::StoredScene &stored, bool withAudio);

// verifyTimelines, and the transition table of the show build() makes.
void verify(const Halvorn::StoredScene &stored, bool withAudio);

} // namespace StoredShow

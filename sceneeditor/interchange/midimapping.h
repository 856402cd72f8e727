#pragma once

#include "midifile.h"

#include <QList>
#include <QString>
#include <QVector>

class SlicedOutput;
class Timeline;

// MIDI notes onto a timeline's outputs and back. A note switches the cells it sounds over on; on
// a servo its velocity, or the changes of a chosen controller on its channel, set the angle
// between min and max.
class MidiMapping
{
public:
    // The first note number of an export; output i of the timeline gets firstKey + i.
    static constexpr int firstKey = 36;
    // Servos are exported as controller changes from this number on.
    static constexpr int firstController = 20;

    struct Rule
    {
        int channel = 0;
        int key = 0;
        SlicedOutput *output = nullptr;
        // A servo follows this controller instead of the note's velocity; -1 for the velocity.
        int controller = -1;
    };

    // One undo step; grow makes the timeline as long as the song first. note tells what was
    // left out; nothing changes when it fails.
    static bool apply(const MidiFile &song,
                      const QList<Rule> &rules,
                      Timeline *timeline,
                      bool grow,
                      QString *note,
                      QString *error);
    // The sliced outputs as tracks, named by their CSV header.
    static QVector<MidiFile::Track> tracks(const Timeline &timeline);
};

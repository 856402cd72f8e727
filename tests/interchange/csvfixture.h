/*
 * Builds one known timeline in a freshly reset project and gives typed access to its outputs. A
 * test calls timeline() first, then reads or changes rows through sliced(), and compares whole
 * contents with rows(). The project is the shared one, so each call to timeline() starts over from
 * a reset project.
 */
#pragma once

#include "outputs/servooutput.h"
#include "outputs/slicedoutput.h"
#include "project/project.h"
#include "projectfixture.h"

// A timeline of the project, 500 ms long, with a relay, a servo (-90..90) and a digital output
// whose name needs quoting, holding a pattern every column can tell apart.
struct CsvFixture
{
    static Timeline *timeline()
    {
        Project *project = ProjectFixture::reset();
        project->addTimeline();
        Timeline *timeline = project->timelineList().last();
        timeline->setName(QStringLiteral("Show"));
        timeline->setRightRange(500);
        timeline->appendOutput(
                Output::create(QStringLiteral("Lamp"), Output::RELAY, 0, nullptr, false, nullptr));
        timeline->appendOutput(Output::create(QStringLiteral("Head"),
                                              Output::RCSERVO,
                                              1,
                                              nullptr,
                                              false,
                                              nullptr));
        // The name holds both a comma and double quotes, the two characters that would break a
        // plain CSV field.
        timeline->appendOutput(Output::create(QStringLiteral("Fog, \"left\""),
                                              Output::DIGITAL,
                                              2,
                                              nullptr,
                                              false,
                                              nullptr));
        // Index 1 is the RCSERVO appended second, so the order of the appends matters. The range
        // is set before the row below is written, which reaches both ends, -90 and 90.
        auto *servo = static_cast<ServoOutput *>(timeline->outputList().at(1));
        servo->setMin(-90);
        servo->setMax(90);
        sliced(timeline, 0)->writeValues(0, {1, 0, 1, 1, 0, 0, 0, 1, 0, 1});
        sliced(timeline, 1)->writeValues(0, {0, -90, 45, 90, 12, 0, -3, 7, 8, 9});
        sliced(timeline, 2)->writeValues(0, {0, 0, 0, 1, 1, 1, 0, 0, 0, 0});
        project->history()->clear();
        return timeline;
    }

    // The cast is unchecked: index must be within outputList() and name a sliced output.
    static SlicedOutput *sliced(Timeline *timeline, int index)
    {
        return static_cast<SlicedOutput *>(timeline->outputList().at(index));
    }

    static QVector<QVector<qint16>> rows(Timeline *timeline)
    {
        QVector<QVector<qint16>> all;
        for (int i = 0; i < timeline->outputList().size(); ++i)
            all.append(sliced(timeline, i)->row().values());
        return all;
    }
};

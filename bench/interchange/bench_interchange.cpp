// Prints what the largest CSV table costs: a timeline of 65535 slices and 32 outputs written,
// parsed and applied, and a MIDI song of 100000 notes read. Goals: parse under 1 s (it runs off
// the window's thread, but the user waits for it); apply, on the window's thread, under 200 ms.
#include "interchange/midifile.h"
#include "interchange/timelinecsv.h"
#include "outputs/slicedoutput.h"
#include "project/project.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

// The timeline is written to CSV, parsed into a table and applied back to the same timeline, so
// each step feeds the next. A failing step prints its error and ends with exit code 1.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    Project *project = Project::instance();
    project->addTimeline();
    Timeline *timeline = project->timelineList().last();
    const int slices = 65535;
    // The range is a length of time, so the slice count is multiplied by the length of one slice.
    timeline->setRightRange(slices * SlicedOutput::sliceLength);
    for (int i = 0; i < 32; ++i) {
        timeline->appendOutput(Output::create(QStringLiteral("Out %1").arg(i),
                                              Output::RELAY,
                                              i,
                                              nullptr,
                                              false,
                                              nullptr));
        QVector<int> values(slices);
        // Output i flips every i + 1 slices: the first on every slice, the last every 32, so the
        // columns of the table differ.
        for (int s = 0; s < slices; ++s)
            values[s] = (s / (i + 1)) % 2;
        // The output just appended is the last in the list. The cast is unchecked and relies on
        // RELAY creating a SlicedOutput.
        static_cast<SlicedOutput *>(timeline->outputList().last())->writeValues(0, values);
    }

    QElapsedTimer timer;
    timer.start();
    const QByteArray csv = TimelineCsv::write(*timeline);
    // restart returns the elapsed time and starts again from zero, so each figure covers only the
    // step since the previous one.
    const qint64 written = timer.restart();
    TimelineCsv::Table table;
    QString error;
    if (!TimelineCsv::parse(csv, &table, &error)) {
        std::fprintf(stderr, "parse failed: %s\n", qPrintable(error));
        return 1;
    }
    const qint64 parsed = timer.restart();
    QString note;
    if (!TimelineCsv::apply(table, timeline, &note, &error)) {
        std::fprintf(stderr, "apply failed: %s\n", qPrintable(error));
        return 1;
    }
    const qint64 applied = timer.restart();
    std::printf("CSV of %d rows x 32 outputs (%.1f MB): write %lld ms, parse %lld ms, apply %lld "
                "ms\n",
                slices,
                double(csv.size()) / 1e6,
                written,
                parsed,
                applied);

    MidiFile::Track track;
    // The first two fields cycle through 0 to 15 and 0 to 127, the ranges of MIDI channels and
    // note numbers. A note starts every 30 and ends 20 later: note 1 runs from 30 to 50 and note 2
    // starts at 60. The product is taken in 64 bits.
    for (int n = 0; n < 100000; ++n)
        track.notes.append({n % 16, n % 128, 100, qint64(n) * 30, qint64(n) * 30 + 20});
    const QByteArray song = MidiFile::write({track});
    // Starts again here so that generating and writing the song is not counted.
    timer.restart();
    MidiFile file;
    if (!MidiFile::read(song, &file, &error)) {
        std::fprintf(stderr, "MIDI read failed: %s\n", qPrintable(error));
        return 1;
    }
    // Counts the notes that were read back, so a loss on the way would show in the output.
    std::printf("MIDI of %d notes (%.1f MB): read %lld ms\n",
                int(file.notes.size()),
                double(song.size()) / 1e6,
                timer.elapsed());
    return 0;
}

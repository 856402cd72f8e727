// Feeds any bytes to the CSV table reader as if they were a file chosen for "Import CSV into
// Timeline...". What it accepts goes into a timeline, whose own table must read back to the
// same cells.
#include "fuzzapplication.h"
#include "interchange/timelinecsv.h"
#include "outputs/servooutput.h"
#include "project/project.h"
#include "project/projectfile.h"

#include <QCoreApplication>

#include <cstdint>
#include <cstdlib>

namespace {

Timeline *g_timeline = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzApplication::start("fuzz_timelinecsv");
    ProjectFile::limits().slicesPerRow = 2000;
    Project *project = Project::instance();
    project->addTimeline();
    g_timeline = project->timelineList().last();
    g_timeline->setRightRange(1000);
    g_timeline->appendOutput(
            Output::create(QStringLiteral("a"), Output::RELAY, 0, nullptr, false, nullptr));
    g_timeline->appendOutput(
            Output::create(QStringLiteral("b"), Output::RCSERVO, 1, nullptr, false, nullptr));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    TimelineCsv::Table table;
    QString error;
    QString note;
    if (!TimelineCsv::parse(QByteArray(reinterpret_cast<const char *>(data), int(size)),
                            &table,
                            &error)) {
        if (error.isEmpty())
            std::abort();
        return 0;
    }
    if (table.rows < 1 || table.columns.size() != table.headers.size())
        std::abort();
    if (!TimelineCsv::apply(table, g_timeline, &note, &error))
        return 0;
    const QByteArray written = TimelineCsv::write(*g_timeline);
    TimelineCsv::Table again;
    if (!TimelineCsv::parse(written, &again, &error)
        || !TimelineCsv::apply(again, g_timeline, &note, &error)
        || TimelineCsv::write(*g_timeline) != written || !note.isEmpty())
        std::abort();
    Project::instance()->history()->clear();
    return 0;
}

// Feeds any bytes to the project file reader as if they were a .zpr file. Whatever it reads
// must save as a file that reads back to the same project: saving that again gives the same
// bytes.
#include "controller/pluginloader.h"
#include "fuzzapplication.h"
#include "project/project.h"
#include "project/projectfile.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QEvent>

#include <cstdint>
#include <cstdlib>

namespace {

bool load(QByteArray bytes)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    const bool loaded = Project::instance()->load(buffer);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return loaded;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzApplication::start("fuzz_projectfile");
    // The same cuts as shipped, at sizes that keep thousands of inputs a second.
    ProjectFile::Limits &limits = ProjectFile::limits();
    limits.outputsPerTimeline = 64;
    limits.slicesPerRow = 2000;
    limits.slicesPerTimeline = 8000;
    limits.slicesPerProject = 16000;
    limits.commentsPerHolder = 32;
    limits.commentLength = 256;
    // Small enough for the seeds to cross; what the reader saves stays well inside.
    limits.depth = 16;
    limits.attributesPerElement = 16;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!load(QByteArray(reinterpret_cast<const char *>(data), int(size))))
        return 0;
    const QByteArray saved = Project::instance()->toXml();
    if (!load(saved))
        std::abort();
    if (Project::instance()->toXml() != saved)
        std::abort();
    return 0;
}

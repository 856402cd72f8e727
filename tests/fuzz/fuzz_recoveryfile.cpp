// Feeds any bytes to the reader of recovery copies as if a crashed session had left them, at the
// limits the program ships with. A copy that reads must reopen as the project it holds: the copy
// written of that project reads back to the same document.
#include "controller/pluginloader.h"
#include "fuzzapplication.h"
#include "project/project.h"
#include "project/recoveryfile.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QEvent>

#include <cstdint>
#include <cstdlib>

namespace {

// As Recover does, without the disk: the header names the project, the rest is its document.
bool recover(const QByteArray &bytes, RecoveryFile::Header *header)
{
    QByteArray document;
    if (!RecoveryFile::parse(bytes, header, &document))
        return false;
    QBuffer buffer(&document);
    buffer.open(QIODevice::ReadOnly);
    const bool loaded = Project::instance()->loadUnder(header->project, &buffer);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return loaded;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzApplication::start("fuzz_recoveryfile");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    RecoveryFile::Header header;
    if (!recover(QByteArray(reinterpret_cast<const char *>(data), int(size)), &header))
        return 0;
    const QByteArray document = Project::instance()->toXml();
    const QByteArray copy = RecoveryFile::compose(header, document);
    RecoveryFile::Header again;
    if (!recover(copy, &again) || again.project != header.project
        || again.written != header.written)
        std::abort();
    if (Project::instance()->toXml() != document)
        std::abort();
    return 0;
}

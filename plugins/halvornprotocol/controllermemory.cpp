/*
 * Replays a deployment in memory: apply() checks the length of a report, picks a decoder by byte
 * 1, and the decoder updates the public containers. Irregularities are collected in protocolErrors
 * rather than thrown; some of these reports are still applied, others are dropped. Audio and
 * events are appended between clears, so the size stored so far is the position of the next
 * report. Reports must therefore be applied in the order they were sent.
 */
#include "controllermemory.h"

namespace Halvorn {

void ControllerMemory::apply(const ReportBytes &report, size_t length)
{
    if (length != report.size()) {
        error("report of " + std::to_string(length) + " bytes");
        return;
    }
    // A wrong report number is noted, but the report is still decoded.
    if (report[0] != 0)
        error("report number " + std::to_string(report[0]));
    switch (report[1]) {
    case 1:
        applyCell(report);
        break;
    case 2:
        applyAudio(report);
        break;
    case 3:
        applyEvents(report);
        break;
    case 4:
        applyCommand(report);
        break;
    default:
        error("unknown report kind " + std::to_string(report[1]));
    }
}

void ControllerMemory::error(const std::string &what)
{
    protocolErrors.push_back(what);
}

bool ControllerMemory::unusedBytesAreZero(const ReportBytes &report, size_t from)
{
    for (size_t i = from; i < report.size(); ++i) {
        if (report[i] != 0) {
            error("byte " + std::to_string(i) + " of an unused field is not 0");
            return false;
        }
    }
    return true;
}

void ControllerMemory::applyCell(const ReportBytes &report)
{
    CellWrite write;
    // Big-endian: bytes 1 and 2 give cell 258.
    write.cell = uint16_t(report[2] << 8 | report[3]);
    write.sizeField = report[4];
    write.value = uint32_t(report[5]) << 24 | uint32_t(report[6]) << 16 | uint32_t(report[7]) << 8
                  | report[8];
    // Noted only; the value is stored all the same.
    if (write.sizeField != 4)
        error("cell write with size field " + std::to_string(write.sizeField));
    unusedBytesAreZero(report, 9);
    cells[write.cell] = write.value;
    cellWrites.push_back(write);
}

std::vector<uint8_t> ControllerMemory::audioStream() const
{
    std::vector<uint8_t> stream;
    stream.reserve(audioStreamSize());
    for (const std::vector<uint8_t> &file : audioFiles)
        stream.insert(stream.end(), file.begin(), file.end());
    return stream;
}

size_t ControllerMemory::audioStreamSize() const
{
    size_t size = 0;
    for (const std::vector<uint8_t> &file : audioFiles)
        size += file.size();
    return size;
}

void ControllerMemory::applyAudio(const ReportBytes &report)
{
    const size_t count = report[2];
    const size_t position = audioStreamSize();
    // A report carries up to 62 bytes but must stop at a 256-byte page. At position 248, (248 +
    // 62) % 256 is 54, so 62 - 54 = 8 bytes remain; at position 194 the remainder is 0 and all 62
    // fit.
    size_t expected = 62;
    if ((position + 62) % 256 < 62)
        expected = 62 - (position + 62) % 256;
    if (count > expected) {
        error("audio report of " + std::to_string(count) + " bytes at stream position "
              + std::to_string(position));
        return;
    }
    unusedBytesAreZero(report, 3 + count);
    // The first report after a short one, or after an audio clear, begins a new file.
    if (!m_fileOpen) {
        audioFiles.emplace_back();
        m_fileOpen = true;
    }
    audioFiles.back().insert(audioFiles.back().end(),
                             report.begin() + 3,
                             report.begin() + 3 + count);
    // A report below the possible size marks the end of the file. When a file ends exactly on a
    // full report, a report with count 0 does this.
    if (count < expected)
        m_fileOpen = false;
}

void ControllerMemory::applyEvents(const ReportBytes &report)
{
    const size_t count = report[2];
    const size_t position = eventStream.size();
    // Records are 4 bytes long and at most 15 fit in a report. At position 240 a count of 16 just
    // fills the page, while 20 would cross it and is refused.
    if (count % 4 != 0 || count > 60 || count == 0 || position % 256 + count > 256) {
        error("event report of " + std::to_string(count) + " bytes at stream position "
              + std::to_string(position));
        return;
    }
    unusedBytesAreZero(report, 3 + count);
    eventStream.insert(eventStream.end(), report.begin() + 3, report.begin() + 3 + count);
}

void ControllerMemory::applyCommand(const ReportBytes &report)
{
    const Command command{report[2], report[3]};
    if (command.code != 5 && command.argument != 0)
        error("argument " + std::to_string(command.argument) + " for command "
              + std::to_string(command.code));
    unusedBytesAreZero(report, 4);
    // Recorded before the clears below, which leave this list alone.
    commands.push_back(command);
    if (command.code == 2) {
        cells.clear();
        cellWrites.clear();
        eventStream.clear();
    } else if (command.code == 1) {
        audioFiles.clear();
        m_fileOpen = false;
    }
}

} // namespace Halvorn

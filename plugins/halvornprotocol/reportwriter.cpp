/*
 * Turns commands, cell values, event records and audio files into reports of one fixed size and
 * passes them to a ReportLink. When a report does not leave, the writing function warns and
 * returns PLUGIN_NOT_CONNECTED at once, so the rest of its data is not sent. The lengthy
 * operations take calcProgress: with it set they run the same loops without writing or sleeping
 * and only count steps, which yields a progress maximum matching the real run. The remaining
 * functions examine scene data and need no link.
 */
#include "reportwriter.h"

#include <algorithm>
#include <cstring>
#include <fstream>

using namespace VxOutputPluginInterface;

namespace Halvorn {

ReportWriter::ReportWriter(ReportLink &link)
    : m_link(link)
{}

PluginError ReportWriter::sendImmediateCommand(Command command, int8_t timeline)
{
    unsigned char report[ReportSize] = {};
    report[1] = IMMEDIATE;
    report[2] = command;
    // For other commands byte 3 stays 0; ControllerMemory records a nonzero argument there as an
    // error.
    if (command == PLAY_TIMELINE)
        report[3] = static_cast<uint8_t>(timeline);
    // The controller cannot answer, but a report that did not leave is known here.
    if (m_link.writeReport(report, ReportSize) < 0) {
        m_link.warn("Sending command " + std::to_string(int(command))
                    + " to the controller failed");
        return PLUGIN_NOT_CONNECTED;
    }
    return PLUGIN_OK;
}

// Writes the low dataSize bytes of data, at most four, to one cell, and blocks for a second
// beforehand.
PluginError ReportWriter::writeConfig(uint16_t offset, uint32_t data, uint8_t dataSize)
{
    // The controller needs this long to store a cell.
    m_link.sleepMilliseconds(1000);
    unsigned char report[ReportSize] = {};
    report[1] = CELL_WRITE;
    report[2] = static_cast<uint8_t>(offset >> 8);
    report[3] = static_cast<uint8_t>(offset);
    // The size field is 4 whatever dataSize is, as ControllerMemory expects. dataSize only limits
    // the bytes copied, right-aligned and big-endian: 0x1234 with size 2 puts 0x34 in byte 8 and
    // 0x12 in byte 7, leaving bytes 5 and 6 at 0.
    report[4] = 4;
    for (int i = 0; i < dataSize && i < 4; ++i)
        report[8 - i] = static_cast<uint8_t>(data >> (8 * i));
    if (m_link.writeReport(report, ReportSize) < 0) {
        m_link.warn("Writing cell " + std::to_string(int(offset)) + " to the controller failed");
        return PLUGIN_NOT_CONNECTED;
    }
    return PLUGIN_OK;
}

// Fills four consecutive cells, which takes at least four seconds. offset moves along with them:
// starting at 100 it ends at 104, and after a failure it still names the cell that was not
// written.
PluginError ReportWriter::writeSequence(
        int &offset, uint8_t cmd, uint8_t src, uint8_t dest, uint32_t data)
{
    const uint32_t values[] = {cmd, src, dest, data};
    const uint8_t sizes[] = {1, 1, 1, 4};
    for (int i = 0; i < 4; ++i) {
        const PluginError result = writeConfig(static_cast<uint16_t>(offset), values[i], sizes[i]);
        if (result != PLUGIN_OK)
            return result;
        ++offset;
    }
    return PLUGIN_OK;
}

PluginError ReportWriter::bumpProgress(Progress *progress)
{
    // Without a progress object there is nobody to cancel, so work goes on.
    if (!progress)
        return PLUGIN_OK;
    progress->increment();
    return progress->isCancelled() ? PLUGIN_CANCELLED : PLUGIN_OK;
}

// Waits in pieces of at most a second so that a cancel or a pulled cable is noticed soon. 2500 ms
// become 1000, 1000 and 500 and add 3 to *chunks, which must not be null; it is added to, not
// reset. A wait of 0 or less does nothing.
PluginError ReportWriter::sleepWithProgress(int ms,
                                            Progress *progress,
                                            bool calcProgress,
                                            int *chunks)
{
    while (ms > 0) {
        const int chunk = std::min(ms, 1000);
        ms -= chunk;
        ++*chunks;
        if (!calcProgress) {
            m_link.sleepMilliseconds(chunk);
            if (!m_link.present()) {
                m_link.warn("The controller was disconnected while it stored the scene");
                return PLUGIN_NOT_CONNECTED;
            }
            const PluginError result = bumpProgress(progress);
            if (result != PLUGIN_OK)
                return result;
        }
    }
    return PLUGIN_OK;
}

PluginError ReportWriter::writeEvents(const std::vector<uint8_t> &records)
{
    const size_t recordCount = records.size() / 4;
    size_t p = 0;
    while (p < recordCount) {
        unsigned char report[ReportSize] = {};
        report[1] = EVENT_DATA;
        // Takes up to 15 records but stops at a page boundary. 70 records leave as 15, 15, 15, 15
        // and 4, which completes the first 64, and then 6. The test for taken == 0 lets a report
        // start on a boundary; without it the loop would never advance.
        size_t taken = 0;
        // No report may cross a 256-byte page of the stream.
        while (taken < 15 && p + taken < recordCount
               && (taken == 0 || ((p + taken) * 4) % 256 != 0))
            ++taken;
        std::memcpy(report + 3, records.data() + p * 4, taken * 4);
        report[2] = static_cast<uint8_t>(taken * 4);
        p += taken;
        if (m_link.writeReport(report, ReportSize) < 0) {
            m_link.warn("Writing the event stream to the controller failed");
            return PLUGIN_NOT_CONNECTED;
        }
    }
    return PLUGIN_OK;
}

PluginError ReportWriter::writeFiles(uint8_t identifier,
                                     const std::vector<std::string> &fileNames,
                                     Progress *progress,
                                     int *progressMax,
                                     bool calcProgress)
{
    // Runs on across files because the controller stores them back to back: page boundaries depend
    // on the whole stream, not on the single file.
    uint64_t streamPosition = 0;
    uint64_t reports = 0;
    for (const std::string &fileName : fileNames) {
        // Opened in the counting pass too, so that pass finds an unreadable file without sending
        // anything.
        std::ifstream file(fileName, std::ios::binary);
        if (!file) {
            m_link.warn("Cannot open audio file " + fileName);
            return PLUGIN_AUDIO_FILE_UNREADABLE;
        }
        int got = 0;
        int requested = 0;
        do {
            // Shortens the read so that the report ends at the page: at position 248 the remainder
            // is 54 and 8 bytes are requested. ControllerMemory uses the same rule to recognize a
            // short report, so the two must stay in step.
            requested = 62;
            const int remainder = static_cast<int>((streamPosition + 62) % 256);
            if (remainder < 62)
                requested = 62 - remainder;
            unsigned char report[ReportSize] = {};
            report[1] = identifier;
            file.read(reinterpret_cast<char *>(report + 3), requested);
            got = static_cast<int>(file.gcount());
            // May be 0: a 62-byte file at position 0 gives one full report and then an empty one,
            // which marks its end.
            report[2] = static_cast<uint8_t>(got);
            streamPosition += static_cast<uint64_t>(got);
            // After a lost report the controller's stream is out of step: sending the rest
            // would only store it at the wrong addresses.
            if (!calcProgress && m_link.writeReport(report, ReportSize) < 0) {
                m_link.warn("Writing audio file " + fileName + " to the controller failed");
                return PLUGIN_NOT_CONNECTED;
            }
            ++reports;
            // One progress step per four reports, counted across files and alike in both passes,
            // so the maximum and the steps agree.
            if (reports % 4 == 0) {
                if (!calcProgress) {
                    const PluginError result = bumpProgress(progress);
                    if (result != PLUGIN_OK)
                        return result;
                } else if (progressMax)
                    ++*progressMax;
            }
        } while (got == requested);
    }
    return PLUGIN_OK;
}

// Finds the first slice from startTime on at which an output changes, and collects the outputs
// that change there. For a row 0, 0, 1, 1 a search from 1 returns 2, and one from 3 returns -1
// because the row ends. startTime must not be negative, as it indexes the rows. Each record's type
// must match its class, since the casts rely on it.
int ReportWriter::getNextChangeIndex(const std::vector<Output *> &outputs,
                                     int startTime,
                                     std::vector<Output *> &changedItems)
{
    changedItems.clear();
    for (int t = startTime;; ++t) {
        bool active = false;
        for (Output *output : outputs) {
            bool changed = false;
            switch (output->type) {
            case AUDIO: {
                const auto *audio = static_cast<AudioOutput *>(output);
                // Finished sounds are skipped, but one yet to start keeps the search going. With
                // slices 10 to 20, a search from 0 returns 10, from 11 returns 20 and from 21
                // returns -1.
                if (audio->endSlice < t)
                    continue;
                active = true;
                changed = audio->startSlice == t || audio->endSlice == t;
                break;
            }
            case RCSERVO: {
                const auto *servo = static_cast<RCServoOutput *>(output);
                if (!servo->values || servo->count <= t)
                    continue;
                active = true;
                // Slice 0 counts as a change, which reports the starting position and keeps the
                // index t - 1 from going below 0.
                changed = t == 0 || servo->values[t] != servo->values[t - 1];
                break;
            }
            case DIGITAL:
            case RELAY: {
                const auto *row = static_cast<DigitalOutput *>(output);
                if (!row->values || row->count <= t)
                    continue;
                active = true;
                changed = t == 0 || row->values[t] != row->values[t - 1];
                break;
            }
            // Other types neither change nor keep the search alive.
            default:
                continue;
            }
            if (changed)
                changedItems.push_back(output);
        }
        if (!changedItems.empty())
            return t;
        // Ends the search once no row or sound reaches this slice; without it the loop would run
        // on forever.
        if (!active)
            return -1;
    }
}

// The set holds a file used in several timelines once and yields the names in sorted order, not
// scene order.
std::set<std::string> ReportWriter::getAudioFilenames(Scene *scene)
{
    std::set<std::string> files;
    for (const Timeline *timeline : scene->timelines) {
        for (const Output *output : timeline->outputs) {
            if (output->type == AUDIO)
                files.insert(static_cast<const AudioOutput *>(output)->file);
        }
    }
    return files;
}

uint16_t ReportWriter::servoPulse(int16_t value, int16_t min, int16_t max)
{
    // An empty travel would divide by zero below.
    if (max == min)
        return MinPulse;
    // Also works with reversed limits: min 180, max 0 and value 45 give -135 / -180 = 0.75 of the
    // pulse range.
    const float f = float(value - min) / float(max - min);
    // A position outside the travel would drive the servo against its stops.
    const float span = std::clamp(f * float(MaxPulse - MinPulse), 0.0f, float(MaxPulse - MinPulse));
    return static_cast<uint16_t>(MinPulse + static_cast<int>(span));
}

} // namespace Halvorn

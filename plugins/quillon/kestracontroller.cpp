#include "kestracontroller.h"

#include "scenepass.h"
#include "sleephook.h"

#include <QtGlobal>

#include <algorithm>
#include <cstring>
#include <fstream>

using namespace VxOutputPluginInterface;

KestraController::KestraController()
    : ControllerBase("Halvorn", "quillonKestra.png")
{
    describeConnectors();
}

KestraController::KestraController(std::wstring serial)
    : KestraController()
{
    m_serial = std::move(serial);
    // A device that cannot be opened leaves the controller offline.
    m_device = hid_open(VendorId, ProductId, m_serial.c_str());
}

KestraController::~KestraController()
{
    if (m_device)
        hid_close(m_device);
}

void KestraController::describeConnectors()
{
    m_triggers.emplace_back(digitalInput, "Digital Input 1", 0, Pinout(Pinout::LEFT, 307));

    m_outputs.emplace_back(AUDIO, "Audio", 0, Pinout(Pinout::TOP, 406));
    const int digitalOffsets[] = {818, 774, 731, 685, 641, 596};
    for (int i = 0; i < 6; ++i)
        m_outputs.emplace_back(DIGITAL,
                               "Digital " + std::to_string(i + 1),
                               i,
                               Pinout(Pinout::RIGHT, digitalOffsets[i]));
    m_outputs.emplace_back(RELAY, "Relay 1", 0, Pinout(Pinout::RIGHT, 416));
    m_outputs.emplace_back(RELAY, "Relay 2", 1, Pinout(Pinout::RIGHT, 328));
    const int servoOffsets[] = {180, 215, 250};
    for (int i = 0; i < 3; ++i)
        m_outputs.emplace_back(RCSERVO,
                               "Servo " + std::to_string(i + 1),
                               i,
                               Pinout(Pinout::RIGHT, servoOffsets[i]));
}

bool KestraController::getOnline()
{
    if (!m_device)
        return false;
    wchar_t buffer[32];
    return hid_get_serial_number_string(m_device, buffer, 32) != -1;
}

unsigned int KestraController::getAudioSize()
{
    return AudioMemorySize;
}

PluginError KestraController::sendScene(Scene *scene,
                                        bool sendAudio,
                                        bool forPlayback,
                                        Progress *progress)
{
    progress->reset();
    progress->setText("Calculating deployment time");
    // The counting pass meets the same errors; the writing pass reports them.
    sendSceneLow(scene, sendAudio, forPlayback, true, progress);
    return sendSceneLow(scene, sendAudio, forPlayback, false, progress);
}

PluginError KestraController::sendSceneLow(
        Scene *scene, bool sendAudio, bool forPlayback, bool calcProgress, Progress *progress)
{
    return ScenePass(*this, scene, sendAudio, forPlayback, calcProgress, progress).run();
}

int KestraController::getNextChangeIndex(const std::vector<Output *> &outputs,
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
            default:
                continue;
            }
            if (changed)
                changedItems.push_back(output);
        }
        if (!changedItems.empty())
            return t;
        if (!active)
            return -1;
    }
}

std::set<std::string> KestraController::getAudioFilenames(Scene *scene)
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

uint16_t KestraController::servoPulse(int16_t value, int16_t min, int16_t max)
{
    if (max == min)
        return MinPulse;
    const float f = float(value - min) / float(max - min);
    // A position outside the travel would drive the servo against its stops.
    const float span = std::clamp(f * float(MaxPulse - MinPulse), 0.0f, float(MaxPulse - MinPulse));
    return static_cast<uint16_t>(MinPulse + static_cast<int>(span));
}

PluginError KestraController::playScene()
{
    return PLUGIN_OK;
}

PluginError KestraController::playTimeline(int index)
{
    return immediateCommandWrapper(PLAY_TIMELINE, index, "Playing timeline");
}

PluginError KestraController::pause()
{
    return immediateCommandWrapper(PAUSE, -1, "Pausing playback");
}

PluginError KestraController::resume()
{
    return immediateCommandWrapper(RESUME, -1, nullptr);
}

PluginError KestraController::stop()
{
    return immediateCommandWrapper(STOP, -1, "Stopping playback");
}

PluginError KestraController::sendSimpleConfig(const std::string &,
                                               const std::string &,
                                               int,
                                               Progress *)
{
    return PLUGIN_OK;
}

PluginError KestraController::sendImmediateCommand(Command command, int8_t timeline)
{
    unsigned char report[ReportSize] = {};
    report[1] = IMMEDIATE;
    report[2] = command;
    if (command == PLAY_TIMELINE)
        report[3] = static_cast<uint8_t>(timeline);
    // The controller cannot answer, but a report that did not leave is known here.
    if (hidWrite(report, ReportSize) < 0) {
        qWarning("Sending command %d to the controller failed", int(command));
        return PLUGIN_NOT_CONNECTED;
    }
    return PLUGIN_OK;
}

PluginError KestraController::immediateCommandWrapper(Command command,
                                                      int index,
                                                      const char *message)
{
    if (!m_device)
        return PLUGIN_NOT_CONNECTED;
    if (message)
        qDebug("%s", message);
    return sendImmediateCommand(command, static_cast<int8_t>(index & 0xFF));
}

PluginError KestraController::writeConfig(uint16_t offset, uint32_t data, uint8_t dataSize)
{
    // The controller needs this long to store a cell.
    Quillon::sleepMilliseconds(1000);
    unsigned char report[ReportSize] = {};
    report[1] = CELL_WRITE;
    report[2] = static_cast<uint8_t>(offset >> 8);
    report[3] = static_cast<uint8_t>(offset);
    report[4] = 4;
    for (int i = 0; i < dataSize && i < 4; ++i)
        report[8 - i] = static_cast<uint8_t>(data >> (8 * i));
    if (hidWrite(report, ReportSize) < 0) {
        qWarning("Writing cell %d to the controller failed", int(offset));
        return PLUGIN_NOT_CONNECTED;
    }
    return PLUGIN_OK;
}

PluginError KestraController::writeSequence(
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

int KestraController::hidWrite(const unsigned char *buf, int size)
{
    if (!m_device)
        return -1;
    return hid_write(m_device, buf, static_cast<size_t>(size));
}

PluginError KestraController::bumpProgress(Progress *progress)
{
    if (!progress)
        return PLUGIN_OK;
    progress->increment();
    return progress->isCancelled() ? PLUGIN_CANCELLED : PLUGIN_OK;
}

PluginError KestraController::sleepWithProgress(int ms,
                                                Progress *progress,
                                                bool calcProgress,
                                                int *chunks)
{
    while (ms > 0) {
        const int chunk = std::min(ms, 1000);
        ms -= chunk;
        ++*chunks;
        if (!calcProgress) {
            Quillon::sleepMilliseconds(chunk);
            const PluginError result = bumpProgress(progress);
            if (result != PLUGIN_OK)
                return result;
        }
    }
    return PLUGIN_OK;
}

PluginError KestraController::writeEvents(const std::vector<uint8_t> &records)
{
    const size_t recordCount = records.size() / 4;
    size_t p = 0;
    while (p < recordCount) {
        unsigned char report[ReportSize] = {};
        report[1] = EVENT_DATA;
        size_t taken = 0;
        // No report may cross a 256-byte page of the stream.
        while (taken < 15 && p + taken < recordCount
               && (taken == 0 || ((p + taken) * 4) % 256 != 0))
            ++taken;
        std::memcpy(report + 3, records.data() + p * 4, taken * 4);
        report[2] = static_cast<uint8_t>(taken * 4);
        p += taken;
        if (hidWrite(report, ReportSize) < 0) {
            qWarning("Writing the event stream to the controller failed");
            return PLUGIN_NOT_CONNECTED;
        }
    }
    return PLUGIN_OK;
}

PluginError KestraController::writeFiles(uint8_t identifier,
                                         const std::vector<std::string> &fileNames,
                                         Progress *progress,
                                         int *progressMax,
                                         bool calcProgress)
{
    uint64_t streamPosition = 0;
    uint64_t reports = 0;
    for (const std::string &fileName : fileNames) {
        std::ifstream file(fileName, std::ios::binary);
        if (!file) {
            qWarning("Cannot open audio file %s", fileName.c_str());
            return PLUGIN_AUDIO_FILE_UNREADABLE;
        }
        int got = 0;
        int requested = 0;
        do {
            requested = 62;
            const int remainder = static_cast<int>((streamPosition + 62) % 256);
            if (remainder < 62)
                requested = 62 - remainder;
            unsigned char report[ReportSize] = {};
            report[1] = identifier;
            file.read(reinterpret_cast<char *>(report + 3), requested);
            got = static_cast<int>(file.gcount());
            report[2] = static_cast<uint8_t>(got);
            streamPosition += static_cast<uint64_t>(got);
            // After a lost report the controller's stream is out of step: sending the rest
            // would only store it at the wrong addresses.
            if (!calcProgress && hidWrite(report, ReportSize) < 0) {
                qWarning("Writing audio file %s to the controller failed", fileName.c_str());
                return PLUGIN_NOT_CONNECTED;
            }
            ++reports;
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

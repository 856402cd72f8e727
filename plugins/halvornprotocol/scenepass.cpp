/*
 * Turns a scene into the command, cell and event-stream reports that store it on the controller.
 * deploy() runs two separate passes over the same steps: the first counts progress and writes
 * nothing, the second writes. In runSteps the limits are checked, memory is cleared, the timelines
 * become one shared event stream plus table cells, and then come audio, transitions and the
 * header. m_nextCell is the shared write position, so the order of the steps fixes the cell layout
 * that StoredScene::decode reads back. Failures travel as DeploymentAbort and become a return
 * value in run().
 */
#include "scenepass.h"

#include "controllermodel.h"
#include "deploymentabort.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

using namespace VxOutputPluginInterface;

namespace Halvorn {

namespace {

// Both addTimelineEvents and warnUnrepresentable ask this, so the outputs that get no events are
// the ones the user is warned about.
bool representable(const Output &output)
{
    switch (output.type) {
    case DIGITAL:
    case RELAY:
        return output.index < 8; // a bit of the state byte
    case RCSERVO:
        return output.index <= 2; // higher codes would collide with the audio codes
    default:
        return true;
    }
}

const char *typeName(OutputType type)
{
    switch (type) {
    case DIGITAL:
        return "digital output";
    case RELAY:
        return "relay";
    case RCSERVO:
        return "servo";
    default:
        return "output";
    }
}

} // namespace

// An object serves one pass: m_nextCell, m_events, m_sizes and m_entries start fresh here and
// run() does not reset them. Writer, scene and progress are borrowed and must outlive the pass.
ScenePass::ScenePass(ReportWriter &writer,
                     Scene *scene,
                     bool sendAudio,
                     bool forPlayback,
                     bool calcProgress,
                     Progress *progress)
    : m_writer(writer)
    , m_scene(scene)
    , m_sendAudio(sendAudio)
    , m_forPlayback(forPlayback)
    , m_calcProgress(calcProgress)
    , m_progress(progress)
{}

PluginError ScenePass::run()
{
    PluginError result = PLUGIN_OK;
    try {
        runSteps();
    } catch (const DeploymentAbort &abort) {
        result = abort.error;
    } catch (const std::exception &e) {
        // A standard exception, such as a failed allocation, carries no plugin error, so it is
        // logged and answered with PLUGIN_NOT_CONNECTED.
        m_writer.link().warn(std::string("Deployment failed: ") + e.what());
        result = PLUGIN_NOT_CONNECTED;
    }
    if (m_calcProgress)
        m_progress->setMaximum(m_steps);
    else
        m_progress->finish();
    return result;
}

PluginError ScenePass::deploy(
        ReportWriter &writer, Scene *scene, bool sendAudio, bool forPlayback, Progress *progress)
{
    progress->reset();
    progress->setText("Calculating deployment time");
    // The counting pass meets the same errors; the writing pass reports them.
    ScenePass(writer, scene, sendAudio, forPlayback, true, progress).run();
    return ScenePass(writer, scene, sendAudio, forPlayback, false, progress).run();
}

void ScenePass::runSteps()
{
    if (!m_writer.link().connected())
        throw DeploymentAbort{PLUGIN_NOT_CONNECTED};
    checkCapacity();
    if (!m_forPlayback)
        checkAudio();
    // This step comes before clearMemory, so a cancel that is already pending stops the writing
    // pass while the controller still holds its old scene.
    step();
    clearMemory();

    text("Deploying timelines");
    const std::vector<Timeline *> &timelines = m_scene->timelines;
    for (size_t k = 0; k < timelines.size(); ++k) {
        // Has to run before writeTimelineTable, which reads the volume and the event start set
        // here.
        addTimelineEvents(static_cast<int>(k), *timelines[k]);
        step();
        writeTimelineTable(*timelines[k]);
        step();
    }
    // The events of all timelines go out in one call after the loop. The single step below stands
    // for that whole write in both passes.
    if (!m_calcProgress) {
        const PluginError result = m_writer.writeEvents(m_events);
        if (result != PLUGIN_OK)
            throw DeploymentAbort{result};
    }
    step();

    if (m_sendAudio)
        writeAudio();
    // The audio cells are passed over even when audio is not sent, because the header still names
    // the files and the transition table is looked up behind them. With 2 timelines and 3 files,
    // the timelines fill cells 1 to 6, audio has 7 to 12 and the table starts at 13.
    m_nextCell += 2 * static_cast<int>(m_files.size());
    writeTransitions();
    // Written after all tables, so a pass that aborts earlier never writes cell 0 with counts for
    // tables that are incomplete.
    writeHeader();
    if (!m_forPlayback) {
        command(ReportWriter::DEPLOY_END_A);
        command(ReportWriter::DEPLOY_END_B);
    }
}

void ScenePass::checkCapacity() const
{
    // Starts at 1 for the TABLE_START entry, as m_entries does, so 149 destinations fit and a
    // 150th is refused.
    int entries = 1;
    for (size_t k = 0; k < m_scene->timelines.size(); ++k) {
        const Timeline &timeline = *m_scene->timelines[k];
        // Rows are 16-bit counts already; the length is not.
        const bool tooLong = timeline.length / 50 > MaxSlices;
        // The division rounds down: a length of 3276799 gives 65535 slices and passes, 3276800
        // gives 65536 and is refused. Only the writing pass warns, so the message appears once.
        if (tooLong) {
            if (!m_calcProgress)
                m_writer.link().warn("Timeline " + std::to_string(k + 1)
                                     + " is longer than the 65535 slices a Halvorn plays");
            throw DeploymentAbort{PLUGIN_TIMELINE_TOO_LONG};
        }
        for (const Transition *transition : timeline.transitions) {
            if (transition && transition->destinations)
                entries += transition->destinationCount;
        }
    }
    if (entries > MaxTableEntries) {
        if (!m_calcProgress)
            m_writer.link().warn("The scene needs " + std::to_string(entries)
                                 + " transition table entries; a Halvorn stores "
                                 + std::to_string(MaxTableEntries));
        throw DeploymentAbort{PLUGIN_TOO_MANY_TRANSITIONS};
    }
}

void ScenePass::checkAudio()
{
    text("Calculating audio size");
    const std::set<std::string> names = ReportWriter::getAudioFilenames(m_scene);
    // The set is sorted and has no duplicates, so each file is stored once and fileNumber can find
    // it by binary search.
    m_files.assign(names.begin(), names.end());
    uint64_t total = 0;
    for (size_t j = 0; j < m_files.size(); ++j) {
        const std::filesystem::path path(m_files[j]);
        std::error_code error;
        if (!std::filesystem::exists(path, error)) {
            m_writer.link().warn("Audio file " + m_files[j] + " does not exist");
            throw DeploymentAbort{PLUGIN_AUDIO_FILE_MISSING};
        }
        // Found before the controller is cleared rather than half way through the audio.
        const uintmax_t size = std::filesystem::file_size(path, error);
        // Opening the file as well catches one whose size is known but whose content cannot be
        // read.
        if (error || !std::ifstream(m_files[j], std::ios::binary)) {
            m_writer.link().warn("Audio file " + m_files[j] + " cannot be read");
            throw DeploymentAbort{PLUGIN_AUDIO_FILE_UNREADABLE};
        }
        // Every file but the last starts the next one on a 32-byte boundary.
        const uint64_t stored = j + 1 < m_files.size() ? (size + 31) / 32 * 32 : size;
        // A 100-byte file takes 128 bytes when another follows and 100 when it is last. The
        // rounded size goes into m_sizes, so the addresses in writeAudio include the padding.
        total += stored;
        if (total > ControllerModel::AudioMemorySize)
            throw DeploymentAbort{PLUGIN_AUDIO_TOO_BIG};
        m_sizes.push_back(static_cast<uint32_t>(stored));
    }
}

// Nothing is read back from the controller, so the fixed waits alone keep the next report away
// from a clear still in progress. They also make up a large part of the counted steps.
void ScenePass::clearMemory()
{
    text("Clearing controller memory. This may take a while");
    command(ReportWriter::CLEAR_MEMORY);
    wait(1000);
    command(ReportWriter::CLEAR_CONTINUE);
    step();
    if (m_sendAudio) {
        command(ReportWriter::CLEAR_WITH_AUDIO);
        wait(50000);
    } else {
        command(ReportWriter::CLEAR_WITHOUT_AUDIO);
        wait(8000);
    }
}

// Walks from one slice with changes to the next and appends four-byte events to m_events. The
// state bytes start at 0 for each timeline and carry over between its slices.
void ScenePass::addTimelineEvents(int number, const Timeline &timeline)
{
    uint8_t digital = 0;
    uint8_t relay = 0;
    m_timelineVolume = 0;
    m_timelineEventStart = m_events.size();
    if (!m_calcProgress)
        warnUnrepresentable(number, timeline);

    std::vector<Output *> changed;
    int s = 0;
    for (;;) {
        const int t = ReportWriter::getNextChangeIndex(timeline.outputs, s, changed);
        if (t < 0)
            break;
        bool digitalChanged = false;
        bool relayChanged = false;
        for (Output *output : changed) {
            if (!representable(*output))
                continue;
            switch (output->type) {
            case AUDIO: {
                // A playback deployment skips checkAudio, so the file list is empty and there is
                // no file number to refer to.
                if (m_forPlayback)
                    break;
                const auto *audio = static_cast<AudioOutput *>(output);
                // The timeline table has room for one volume, so the last audio change handled
                // decides it.
                m_timelineVolume = audio->volume;
                addEvent(t,
                         audio->startSlice == t ? EV_AUDIO_START : EV_AUDIO_STOP,
                         fileNumber(audio->file));
                break;
            }
            case RCSERVO: {
                const auto *servo = static_cast<RCServoOutput *>(output);
                const uint16_t pulse = ReportWriter::servoPulse(servo->values[t],
                                                                servo->min,
                                                                servo->max);
                // An event has one value byte, so the pulse is split over two events: 1499
                // (0x05DB) goes out as 5, then 219.
                addEvent(t, EV_SERVO_HIGH + servo->index, static_cast<uint8_t>(pulse >> 8));
                addEvent(t, EV_SERVO_LOW + servo->index, static_cast<uint8_t>(pulse));
                break;
            }
            case DIGITAL:
            case RELAY: {
                // The cast serves both types, so relay rows must be DigitalOutput objects too.
                const auto *row = static_cast<DigitalOutput *>(output);
                uint8_t &state = row->type == DIGITAL ? digital : relay;
                const uint8_t bit = static_cast<uint8_t>(1u << row->index);
                state = static_cast<uint8_t>(row->values[t] ? state | bit : state & ~bit);
                (row->type == DIGITAL ? digitalChanged : relayChanged) = true;
                break;
            }
            default:
                break;
            }
        }
        // The event carries the whole state byte, so one is enough however many rows changed in
        // this slice. If output 0 is on and output 2 switches on, the value is 1 | 4 = 5.
        if (digitalChanged)
            addEvent(t, EV_DIGITAL, digital);
        if (relayChanged)
            addEvent(t, EV_RELAY, relay);
        if (m_progress->isCancelled())
            throw DeploymentAbort{PLUGIN_CANCELLED};
        s = t + 1;
    }
    // End record, added even for a timeline without events. No event code is 0xFF, so a real event
    // cannot be mistaken for it.
    m_events.insert(m_events.end(), {0xFF, 0xFF, 0xFF, 0xFF});
}

void ScenePass::addEvent(int slice, uint8_t code, uint8_t value)
{
    // The slice goes high byte first: 300 (0x012C) is stored as 1, 44.
    m_events.insert(m_events.end(),
                    {static_cast<uint8_t>(slice >> 8), static_cast<uint8_t>(slice), code, value});
}

void ScenePass::writeTimelineTable(const Timeline &timeline)
{
    cell(m_nextCell, m_eventOffset, 4);
    cell(m_nextCell + 1, timeline.length / 50, 2);
    // Puts the volume into both bytes of the word: 100 becomes 25700, or 0x6464.
    cell(m_nextCell + 2, m_timelineVolume + 256u * m_timelineVolume, 2);
    m_nextCell += 3;
    // The end record counts too: after a timeline with two events the next one starts 12 bytes
    // further on.
    m_eventOffset += static_cast<uint32_t>(m_events.size() - m_timelineEventStart);
}

// Fills a start and an end cell per file without moving m_nextCell; runSteps does that. Files of
// 100 and 50 bytes get 0 to 128 and 128 to 178.
void ScenePass::writeAudio()
{
    text("Deploying audio files. This may take a while");
    uint32_t address = 0;
    for (size_t j = 0; j < m_files.size(); ++j) {
        const int number = m_nextCell + 2 * static_cast<int>(j);
        cell(number, address, 4);
        cell(number + 1, address + m_sizes[j], 4);
        address += m_sizes[j];
    }
    // The counting pass hands over m_steps so that the file steps are added to the same total.
    const PluginError result = m_writer.writeFiles(ReportWriter::AUDIO_DATA,
                                                   m_files,
                                                   m_progress,
                                                   m_calcProgress ? &m_steps : nullptr,
                                                   m_calcProgress);
    if (result != PLUGIN_OK)
        throw DeploymentAbort{result};
}

void ScenePass::writeTransitions()
{
    text("Deploying transitions");
    sequence(TABLE_START, 0, 0, 0);
    const std::vector<Timeline *> &timelines = m_scene->timelines;
    for (size_t k = 0; k < timelines.size(); ++k) {
        for (const Transition *transition : timelines[k]->transitions) {
            if (!transition || !transition->destinations)
                continue;
            const bool onTrigger = transition->type == ONTRIGGER;
            const bool choice = transition->destinationCount > 1;
            const uint8_t code = onTrigger ? (choice ? CHOICE_ON_TRIGGER : NEXT_ON_TRIGGER)
                                           : (choice ? CHOICE_AT_END : NEXT_AT_END);
            // The trigger delay sits in the upper 16 bits: a delay of 3 gives 0x00030004.
            const uint32_t data = onTrigger ? (uint32_t(transition->triggerDelay) << 16) | 4u : 0u;
            // Each destination is an entry of its own, so a choice of three gives three entries
            // with the same code and source.
            for (int d = 0; d < transition->destinationCount; ++d) {
                if (m_entries >= MaxTableEntries)
                    throw DeploymentAbort{PLUGIN_TOO_MANY_TRANSITIONS};
                sequence(code, static_cast<uint8_t>(k), transition->destinations[d], data);
                step();
                ++m_entries;
            }
        }
    }
}

void ScenePass::writeHeader()
{
    const uint32_t timelines = static_cast<uint8_t>(m_scene->timelines.size());
    const uint32_t files = static_cast<uint8_t>(m_files.size());
    const uint32_t entries = static_cast<uint8_t>(m_entries);
    // 2 timelines, 3 files and 5 entries give 0x02030500. The entry count includes TABLE_START.
    cell(0, timelines << 24 | files << 16 | entries << 8, 4);
    step();
}

void ScenePass::step()
{
    if (m_calcProgress)
        ++m_steps;
    else if (m_writer.bumpProgress(m_progress) != PLUGIN_OK)
        throw DeploymentAbort{PLUGIN_CANCELLED};
}

void ScenePass::wait(int ms)
{
    int chunks = 0;
    const PluginError result = m_writer.sleepWithProgress(ms, m_progress, m_calcProgress, &chunks);
    // The counting pass needs this sum for its maximum; in the writing pass sleepWithProgress has
    // already moved the progress itself.
    m_steps += chunks;
    if (result != PLUGIN_OK)
        throw DeploymentAbort{result};
}

void ScenePass::text(const char *text)
{
    if (!m_calcProgress)
        m_progress->setText(text);
}

// A report that did not reach the controller leaves its scene incomplete: the deployment ends
// there, whichever report it was.
void ScenePass::command(ReportWriter::Command command)
{
    if (m_calcProgress)
        return;
    const PluginError result = m_writer.sendImmediateCommand(command, 0);
    if (result != PLUGIN_OK)
        throw DeploymentAbort{result};
}

void ScenePass::cell(int number, uint32_t value, uint8_t size)
{
    if (m_calcProgress)
        return;
    const PluginError result = m_writer.writeConfig(static_cast<uint16_t>(number), value, size);
    if (result != PLUGIN_OK)
        throw DeploymentAbort{result};
}

void ScenePass::sequence(uint8_t cmd, uint8_t src, uint8_t dest, uint32_t data)
{
    // writeSequence gets m_nextCell by reference and is not called here, so the four cells of an
    // entry are added by hand.
    if (m_calcProgress) {
        m_nextCell += 4;
        return;
    }
    const PluginError result = m_writer.writeSequence(m_nextCell, cmd, src, dest, data);
    if (result != PLUGIN_OK)
        throw DeploymentAbort{result};
}

// Gives the zero-based position in m_files, which is also the file's place in the audio table. The
// file must be in the list; otherwise the result is merely where it would be inserted.
uint8_t ScenePass::fileNumber(const std::string &file) const
{
    const auto found = std::lower_bound(m_files.begin(), m_files.end(), file);
    return static_cast<uint8_t>(found - m_files.begin());
}

void ScenePass::warnUnrepresentable(int number, const Timeline &timeline) const
{
    for (const Output *output : timeline.outputs) {
        if (output && !representable(*output))
            m_writer.link().warn("Timeline " + std::to_string(number + 1) + ": "
                                 + typeName(output->type) + " " + std::to_string(output->index + 1)
                                 + " does not exist on the Halvorn; it gets no events");
    }
}

} // namespace Halvorn

// Deploys 16 timelines with every connector changing often and 7.68 MB of audio, and prints the
// time of the counting pass, the time of the writing pass beyond the prescribed waits (which are
// recorded, not slept) and the number of reports.
#include <halvornemulator.h>
#include <vxoutputplugininterface.h>

#include <dlfcn.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <random>
#include <string>

using namespace VxOutputPluginInterface;
using Clock = std::chrono::steady_clock;

namespace {

// Times one sendScene call of a plug-in, loaded at run time, against an emulated controller.
// TimingProgress is the stopwatch: the plug-in's setMaximum call marks the end of counting and its
// finish call the end of writing, so main can tell the two passes apart from outside. main loads
// the library, installs the wait recorder and registers the emulated device before it asks the
// plug-in for its controllers. largeScene supplies the scene and writes the audio files it refers
// to, which stay on disk until the deployment has returned.
class TimingProgress : public Progress
{
public:
    void setMaximum(int maximum) override
    {
        steps = maximum;
        counted = Clock::now();
    }
    void setValue(int) override {}
    void setText(const char *) override {}
    void finish() override { finished = Clock::now(); }
    bool isCancelled() override { return false; }
    int increment() override { return ++value; }
    void reset() override { value = 0; }

    int steps = 0;
    int value = 0;
    Clock::time_point counted;
    Clock::time_point finished;
};

double milliseconds(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

Scene *largeScene(const std::string &directory)
{
    // The fixed seed gives each run the same values, so times can be compared between runs.
    std::mt19937 random(7);
    const int slices = 1200; // one minute per timeline
    auto *scene = new Scene();
    for (int k = 0; k < 16; ++k) {
        auto *timeline = new Timeline();
        timeline->length = slices * 50;
        for (int i = 0; i < 8; ++i) {
            // Rows 0 to 5 become DIGITAL 0 to 5; rows 6 and 7 become RELAY 0 and 1.
            auto *row = new DigitalOutput(i < 6 ? DIGITAL : RELAY, uint8_t(i < 6 ? i : i - 6));
            row->count = slices;
            row->values = new uint8_t[slices];
            // One slice in three is 1 on average, so two neighbours differ with a chance of 2 x
            // 1/3 x 2/3 = 4/9: about 530 changes in a row of 1200.
            for (int t = 0; t < slices; ++t)
                row->values[t] = uint8_t(random() % 3 == 0);
            timeline->outputs.push_back(row);
        }
        for (int i = 0; i < 3; ++i) {
            auto *servo = new RCServoOutput(uint8_t(i));
            servo->min = -90;
            servo->max = 90;
            servo->count = slices;
            servo->values = new int16_t[slices];
            // The remainder runs from 0 to 180, so the values cover -90 to 90, the range set
            // above. The cast to int comes before the subtraction because random() is unsigned and
            // 0 - 90 would wrap.
            for (int t = 0; t < slices; ++t)
                servo->values[t] = int16_t(int(random() % 181) - 90);
            timeline->outputs.push_back(servo);
        }
        const std::string path = directory + "/track" + std::to_string(k) + ".raw";
        // The destructor closes the file at the end of each pass of the loop, so the data is
        // flushed before sendScene is called.
        std::ofstream file(path, std::ios::binary);
        const std::string chunk(480000, char(k));
        file.write(chunk.data(), std::streamsize(chunk.size()));
        auto *audio = new AudioOutput();
        audio->file = path;
        audio->startSlice = 0;
        audio->endSlice = slices - 1;
        audio->volume = 200;
        timeline->outputs.push_back(audio);

        auto *transition = new Transition();
        transition->destinationCount = 1;
        // The timelines form a ring: 0 leads to 1, and 15 leads to (15 + 1) % 16 = 0.
        transition->destinations = new uint8_t[1]{uint8_t((k + 1) % 16)};
        timeline->transitions.push_back(transition);
        scene->timelines.push_back(timeline);
    }
    return scene;
}

} // namespace

int main()
{
    void *library = dlopen(QUILLON_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL);
    auto entry = library ? reinterpret_cast<GetPluginInstanceFunction>(
                         dlsym(library, VX_PLUGIN_ENTRY_NAME))
                         : nullptr;
    // The recorder goes in before entry() is called; the || skips it when the entry point was not
    // found.
    if (!entry || !Halvorn::WaitRecorder::instance().install(QUILLON_PLUGIN_PATH)) {
        std::fprintf(stderr, "cannot load %s\n", QUILLON_PLUGIN_PATH);
        return 1;
    }
    // mkdtemp writes the final name over the X's, so this must be a writable array.
    char directory[] = "/tmp/bench-plugin-deploy-XXXXXX";
    if (!mkdtemp(directory))
        return 1;

    Halvorn::DeviceEntry device;
    device.serial = L"BENCH";
    Halvorn::Emulator::instance().setDevices({device});
    Plugin *plugin = entry();
    Controller *controller = plugin->getControllers().front();
    std::unique_ptr<Scene> scene(largeScene(directory));

    TimingProgress progress;
    const Clock::time_point start = Clock::now();
    const PluginError result = controller->sendScene(scene.get(), true, false, &progress);

    const Halvorn::ControllerMemory memory = Halvorn::Emulator::instance().memory();
    std::printf("result                           %d\n", int(result));
    std::printf("counting pass                    %.1f ms\n",
                milliseconds(start, progress.counted));
    std::printf("writing pass beyond the waits    %.1f ms\n",
                milliseconds(progress.counted, progress.finished));
    std::printf("prescribed waits                 %.0f s\n",
                Halvorn::WaitRecorder::instance().totalMilliseconds() / 1000.0);
    std::printf("writing pass / prescribed waits = %.4f\u00d7\n",
                milliseconds(progress.counted, progress.finished)
                        / Halvorn::WaitRecorder::instance().totalMilliseconds());
    std::printf("reports                          %zu\n",
                Halvorn::Emulator::instance().reports().size());
    std::printf("event stream                     %zu bytes\n", memory.eventStream.size());
    std::printf("audio stream                     %zu bytes\n", memory.audioStreamSize());
    std::printf("progress steps                   %d (counted %d)\n",
                progress.value,
                progress.steps);

    plugin->free();
    // rmdir removes a directory only when it is empty, so the 16 files go first. The names must
    // match those largeScene writes.
    for (int k = 0; k < 16; ++k)
        unlink((std::string(directory) + "/track" + std::to_string(k) + ".raw").c_str());
    rmdir(directory);
    return result == PLUGIN_OK ? 0 : 1;
}

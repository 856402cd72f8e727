// Preloaded into a child process (LD_PRELOAD, together with halvorn_emulator) so that the real
// program, started by a test, talks to the emulated Halvorn, skips the plug-in's waits and
// leaves what the controller received in a file the test decodes. Set by the environment:
//   HALVORN_CHILD_DEVICES           serial numbers of the attached devices, comma separated
//   HALVORN_CHILD_FAIL_WRITES_AFTER writes 1..n succeed, every later one fails (cable pulled)
//   HALVORN_CHILD_PLUGIN            the QuillonPlugin library the program will load
//   HALVORN_CHILD_INTERRUPT_AT_WAIT the process gets a signal at this wait of the plug-in (1 =
//   first);
//                                   every later wait takes 20 ms
//   HALVORN_CHILD_SIGNAL            that signal: INT (the default), TERM or HUP
//   HALVORN_CHILD_UNPLUG_AT_WAIT    every device is pulled out at this wait of the plug-in
//   HALVORN_CHILD_REPORTS           file written at exit: "waits <count> <milliseconds>", then
//                                   "report <serial> <65 bytes in hex>" for every accepted
//                                   report, then "error <serial> <text>" for protocol errors
#include "childreports.h"

#include <halvornemulator.h>

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <csignal>
#include <cstdlib>
#include <unistd.h>

namespace {

void writeReports()
{
    const QByteArray path = qgetenv("HALVORN_CHILD_REPORTS");
    if (!path.isEmpty())
        writeChildReports(path.constData());
}

__attribute__((constructor)) void setUpChild()
{
    if (qEnvironmentVariableIsEmpty("HALVORN_CHILD_REPORTS"))
        return;
    Halvorn::Emulator &emulator = Halvorn::Emulator::instance();
    std::vector<Halvorn::DeviceEntry> devices;
    for (const QByteArray &serial : qgetenv("HALVORN_CHILD_DEVICES").split(',')) {
        if (serial.isEmpty())
            continue;
        Halvorn::DeviceEntry device;
        device.serial = QString::fromLatin1(serial).toStdWString();
        devices.push_back(device);
    }
    emulator.setDevices(devices);
    bool ok = false;
    const int failAfter = qEnvironmentVariableIntValue("HALVORN_CHILD_FAIL_WRITES_AFTER", &ok);
    if (ok)
        emulator.failWritesAfter(failAfter);
    Halvorn::WaitRecorder &recorder = Halvorn::WaitRecorder::instance();
    // Without the hook the program would sit through every real wait of the plug-in.
    if (!recorder.install(qgetenv("HALVORN_CHILD_PLUGIN").toStdString()))
        std::abort();
    const int interruptAt = qEnvironmentVariableIntValue("HALVORN_CHILD_INTERRUPT_AT_WAIT", &ok);
    if (ok) {
        const QByteArray name = qgetenv("HALVORN_CHILD_SIGNAL");
        const int signal = name == "HUP" ? SIGHUP : name == "TERM" ? SIGTERM : SIGINT;
        recorder.setCallback([interruptAt, signal](int) {
            const int count = int(Halvorn::WaitRecorder::instance().waits().size());
            // The program cancels on its own thread; later waits last a little, as real ones
            // would, so that the cancel lands within the deployment instead of after it.
            if (count == interruptAt)
                ::kill(::getpid(), signal);
            else if (count > interruptAt)
                ::usleep(20000);
        });
    }
    const int unplugAt = qEnvironmentVariableIntValue("HALVORN_CHILD_UNPLUG_AT_WAIT", &ok);
    if (ok) {
        recorder.setCallback([unplugAt, devices](int) {
            if (int(Halvorn::WaitRecorder::instance().waits().size()) != unplugAt)
                return;
            for (const Halvorn::DeviceEntry &device : devices)
                Halvorn::Emulator::instance().unplug(device.serial);
        });
    }
    // Registered after the emulator and the recorder exist, so it runs before they go.
    std::atexit(&writeReports);
}

} // namespace

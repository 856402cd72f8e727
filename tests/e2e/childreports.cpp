/*
 * Writes the recorded waits, the emulator's reports in order and then its protocol errors to a
 * text file, one line each, with the device's serial in the report and error lines.
 */
#include "childreports.h"

#include <halvornemulator.h>

#include <cstdio>
#include <set>
#include <string>

namespace {

// Cuts each wide character to a char, which leaves ASCII text as it is.
std::string narrow(const std::wstring &text)
{
    return std::string(text.begin(), text.end());
}

} // namespace

void writeChildReports(const char *path)
{
    FILE *file = std::fopen(path, "w");
    if (!file)
        return;
    const Halvorn::WaitRecorder &waits = Halvorn::WaitRecorder::instance();
    std::fprintf(file, "waits %zu %lld\n", waits.waits().size(), waits.totalMilliseconds());
    const Halvorn::Emulator &emulator = Halvorn::Emulator::instance();
    // Holds each serial once, so a device with many reports has its errors written once.
    std::set<std::wstring> serials;
    for (const Halvorn::Report &report : emulator.reports()) {
        serials.insert(report.serial);
        std::fprintf(file, "report %s ", narrow(report.serial).c_str());
        // Two hex digits per byte: 0 and 255 give 00ff.
        for (uint8_t byte : report.bytes)
            std::fprintf(file, "%02x", byte);
        std::fputc('\n', file);
    }
    // Seen by the child alone: the reports in the file no longer carry their length.
    for (const std::wstring &serial : serials) {
        for (const std::string &error : emulator.memory(serial).protocolErrors)
            std::fprintf(file, "error %s %s\n", narrow(serial).c_str(), error.c_str());
    }
    std::fclose(file);
}

#pragma once

#include <string>

namespace Halvorn {

// Where a Halvorn's reports go: a USB device, or a controller kept in software.
class ReportLink
{
public:
    virtual ~ReportLink() = default;

    // False: a deployment ends at once with "not connected".
    virtual bool connected() = 0;
    // Asked after every second of a long wait, where no report would reveal a pulled cable:
    // false ends the deployment there as "not connected".
    virtual bool present() { return connected(); }
    // Negative when the report did not leave.
    virtual int writeReport(const unsigned char *report, int size) = 0;
    // The controller's time to store what it was sent.
    virtual void sleepMilliseconds(int milliseconds) = 0;
    virtual void warn(const std::string &message) = 0;
};

} // namespace Halvorn

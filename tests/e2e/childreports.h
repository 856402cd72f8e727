#pragma once

// Writes what the emulated Halvorn of this process received to the file at path, in the form
// the tests parse: "waits <count> <milliseconds>", then "report <serial> <65 bytes in hex>" for
// every accepted report, then "error <serial> <text>" for protocol errors.
void writeChildReports(const char *path);

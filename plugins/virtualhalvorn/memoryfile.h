#pragma once

#include <halvornprotocol/controllermemory.h>

#include <cstddef>
#include <cstdint>
#include <string>

// Where a virtual controller keeps its memory between runs: one file per controller in the
// user's data folder. A missing or damaged file reads as an empty controller; so does one that is
// no regular file or larger than a controller's memory, which is never opened or read.
class MemoryFile
{
public:
    // In $XDG_DATA_HOME (or ~/.local/share), in the program's folder. Empty when neither is
    // known: the controller then keeps its memory for this run only.
    static std::string pathFor(const std::string &controllerId);

    explicit MemoryFile(std::string path);

    const std::string &path() const { return m_path; }
    // What the store held; why it was refused or damaged goes to problem, when given.
    Halvorn::ControllerMemory load(std::string *problem = nullptr) const;
    // Written beside the old file and renamed over it, so a failure never costs the old one.
    // The temporary file a killed save left is removed by the next save.
    bool save(const Halvorn::ControllerMemory &memory, std::string *error) const;

    static std::string encode(const Halvorn::ControllerMemory &memory);
    // False, leaving memory empty, for anything that is not a whole file of this format.
    static bool decode(const std::string &bytes, Halvorn::ControllerMemory &memory);
    // The checksum that ends a store (FNV-1a of everything before it).
    static uint32_t checksum(const char *data, size_t size);

private:
    std::string temporaryPath() const;
    void removeLeftovers() const;

    std::string m_path;
};

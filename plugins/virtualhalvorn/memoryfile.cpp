/*
 * Stores a controller's memory as one checksummed binary file and reads it back. Saving encodes
 * the memory into a string, writes that to a temporary file in the same folder, syncs it and
 * renames it over the store. Loading checks what kind of file it is and its size, reads it whole
 * and hands it to decode, which fills the caller's memory only once every field has passed. The
 * field order in encode and decode must stay the same, and the size limits above both guard what
 * decode allocates.
 */
#include "memoryfile.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The program's folder name inside the user's data folder.
constexpr const char *ProgramFolder = "sceneeditor";
constexpr char Magic[4] = {'Z', 'V', 'H', 'M'};
// decode refuses every other number, so a changed layout needs a new one, and stores written
// before the change then start empty.
constexpr uint32_t Version = 1;
// Far above what a Halvorn holds; a length beyond it marks a damaged file.
constexpr uint32_t MaxStreamBytes = 64u * 1024u * 1024u;
// One for each value a 16-bit cell number can have.
constexpr uint32_t MaxCells = 65536;
// The header, every cell, the event stream and the audio with the lengths of a few thousand
// files: a larger store is not one this format writes.
constexpr uint64_t MaxStoreBytes = 12u + MaxCells * 6u + 8u + 2u * uint64_t(MaxStreamBytes)
                                   + 64u * 1024u;
// A save killed before its rename leaves ".<store>.<pid>.saving"; the next save removes it.
constexpr const char *LeftoverSuffix = ".saving";

// Writes the low byte first whatever the machine's byte order: 0x01020304 becomes 04 03 02 01.
// Reader::get32 relies on this order.
void put32(std::string &out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>(value >> (8 * i)));
}

void put16(std::string &out, uint16_t value)
{
    out.push_back(static_cast<char>(value));
    out.push_back(static_cast<char>(value >> 8));
}

// A cursor over bytes that it doesn't own: the string must outlive it, and end must not exceed the
// string's size. A failed read returns false, and the caller gives up on the whole file.
class Reader
{
public:
    Reader(const std::string &bytes, size_t end)
        : m_bytes(bytes)
        , m_end(end)
    {}

    bool take(size_t count, const char **at)
    {
        // m_position never passes m_end, so the subtraction can't wrap, whereas adding a huge
        // count to m_position could.
        if (count > m_end - m_position)
            return false;
        *at = m_bytes.data() + m_position;
        m_position += count;
        return true;
    }
    bool get32(uint32_t &value)
    {
        const char *at = nullptr;
        if (!take(4, &at))
            return false;
        value = 0;
        // Without the unsigned char cast, a byte such as 0xFF could be sign-extended and set all
        // the higher bits.
        for (int i = 0; i < 4; ++i)
            value |= uint32_t(static_cast<unsigned char>(at[i])) << (8 * i);
        return true;
    }
    bool get16(uint16_t &value)
    {
        const char *at = nullptr;
        if (!take(2, &at))
            return false;
        value = uint16_t(static_cast<unsigned char>(at[0])
                         | static_cast<unsigned char>(at[1]) << 8);
        return true;
    }
    bool bytes(uint32_t count, std::vector<uint8_t> &out)
    {
        // The length comes from the file, so it is checked against the limit and the bytes that
        // remain before anything is allocated.
        const char *at = nullptr;
        if (count > MaxStreamBytes || !take(count, &at))
            return false;
        out.assign(at, at + count);
        return true;
    }
    bool atEnd() const { return m_position == m_end; }

private:
    const std::string &m_bytes;
    // May lie before the end of the string; decode uses this to keep the fields from running into
    // the checksum.
    size_t m_end;
    size_t m_position = 0;
};

} // namespace

std::string MemoryFile::pathFor(const std::string &controllerId)
{
    std::string base;
    const char *dataHome = std::getenv("XDG_DATA_HOME");
    // XDG ignores a relative data home.
    if (dataHome && dataHome[0] == '/') {
        base = dataHome;
    } else {
        const char *home = std::getenv("HOME");
        if (!home || home[0] != '/')
            return std::string();
        base = std::string(home) + "/.local/share";
    }
    // The id becomes a single file name, as a slash would otherwise name a folder: "Unit A/2"
    // gives "unit-a-2.memory".
    std::string name;
    for (char c : controllerId)
        name += (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : (c == ' ' || c == '/' ? '-' : c);
    return base + "/" + ProgramFolder + "/" + name + ".memory";
}

MemoryFile::MemoryFile(std::string path)
    : m_path(std::move(path))
{}

Halvorn::ControllerMemory MemoryFile::load(std::string *problem) const
{
    Halvorn::ControllerMemory memory;
    if (m_path.empty())
        return memory;
    // Nothing has been decoded when this is called, so the memory it returns is still empty.
    const auto refuse = [&](const std::string &why) {
        if (problem)
            *problem = m_path + " " + why + ": the controller starts empty";
        return memory;
    };
    // Run on the path and again on the open file. The result depends on why being empty on entry,
    // which holds the second time because the first check passed.
    const auto usable = [&](const struct stat &status, std::string *why) {
        if (!S_ISREG(status.st_mode))
            *why = "is not a regular file";
        else if (uint64_t(status.st_size) > MaxStoreBytes)
            *why = "is larger than a controller's memory";
        return why->empty();
    };
    // A store that doesn't exist yet is normal: ENOENT returns an empty memory and sets no
    // problem.
    struct stat status = {};
    std::string why;
    // Looked at before it is opened: a FIFO would block the start, a device never end.
    if (::stat(m_path.c_str(), &status) != 0)
        return errno == ENOENT ? memory
                               : refuse(std::string("cannot be read: ") + std::strerror(errno));
    if (!usable(status, &why))
        return refuse(why);
    // O_NONBLOCK keeps the open itself from hanging if a FIFO has taken the file's place since the
    // check.
    const int fd = ::open(m_path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return refuse(std::string("cannot be read: ") + std::strerror(errno));
    std::string bytes;
    // Replaced between the look and the open.
    if (::fstat(fd, &status) != 0 || !usable(status, &why)) {
        ::close(fd);
        return refuse(why.empty() ? std::string("cannot be read") : why);
    }
    bytes.resize(size_t(status.st_size));
    size_t done = 0;
    // A read may deliver less than asked or be interrupted by a signal. If the file ends early,
    // the string is cut to what arrived and decode judges that.
    while (done < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += size_t(n);
    }
    ::close(fd);
    bytes.resize(done);
    if (!decode(bytes, memory) && problem && !bytes.empty())
        *problem = m_path + " is damaged: the controller starts empty";
    return memory;
}

// For "/d/x.memory" and process 42 this is "/d/.x.memory.42.saving". Sharing the store's folder
// keeps the later rename within one file system.
std::string MemoryFile::temporaryPath() const
{
    const std::filesystem::path path(m_path);
    return (path.parent_path()
            / ("." + path.filename().string() + "." + std::to_string(::getpid()) + LeftoverSuffix))
            .string();
}

void MemoryFile::removeLeftovers() const
{
    const std::filesystem::path path(m_path);
    const std::string prefix = "." + path.filename().string() + ".";
    const std::string suffix = LeftoverSuffix;
    std::error_code failed;
    // A folder that can't be opened sets failed and gives an empty loop.
    for (const auto &entry : std::filesystem::directory_iterator(path.parent_path(), failed)) {
        const std::string name = entry.path().filename().string();
        if (name.size() <= prefix.size() + suffix.size()
            || name.compare(0, prefix.size(), prefix) != 0
            || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        const std::string digits = name.substr(prefix.size(),
                                               name.size() - prefix.size() - suffix.size());
        // Nine digits at most, so std::stol can't overflow even where long has 32 bits.
        if (digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 9)
            continue;
        // Signal 0 delivers nothing and only tests whether the process exists. Only ESRCH proves
        // it gone; a refusal for lack of permission means it is alive, and its file stays.
        const long pid = std::stol(digits);
        // Only what a save that is no longer running left.
        if (pid <= 0 || pid == long(::getpid()) || ::kill(pid_t(pid), 0) == 0 || errno != ESRCH)
            continue;
        std::error_code ignored;
        std::filesystem::remove(entry.path(), ignored);
    }
}

// Lengths and counts precede their data. An empty memory takes 24 bytes: magic, version, three
// zero counts and the checksum, four bytes each; every cell adds six.
std::string MemoryFile::encode(const Halvorn::ControllerMemory &memory)
{
    std::string out(Magic, sizeof Magic);
    put32(out, Version);
    put32(out, uint32_t(memory.cells.size()));
    for (const auto &[cell, value] : memory.cells) {
        put16(out, cell);
        put32(out, value);
    }
    put32(out, uint32_t(memory.eventStream.size()));
    out.append(memory.eventStream.begin(), memory.eventStream.end());
    put32(out, uint32_t(memory.audioFiles.size()));
    for (const std::vector<uint8_t> &audio : memory.audioFiles) {
        put32(out, uint32_t(audio.size()));
        out.append(audio.begin(), audio.end());
    }
    put32(out, MemoryFile::checksum(out.data(), out.size()));
    return out;
}

bool MemoryFile::decode(const std::string &bytes, Halvorn::ControllerMemory &memory)
{
    memory = Halvorn::ControllerMemory();
    if (bytes.size() < sizeof Magic + 4 + 4 || std::memcmp(bytes.data(), Magic, sizeof Magic) != 0)
        return false;
    // The size check above guarantees at least 12 bytes, so this can't wrap. The last four are the
    // checksum.
    const size_t body = bytes.size() - 4;
    Reader stored(bytes, bytes.size());
    const char *skipped = nullptr;
    stored.take(body, &skipped);
    uint32_t sum = 0;
    if (!stored.get32(sum) || sum != MemoryFile::checksum(bytes.data(), body))
        return false;

    // Filled apart from memory, so a failure halfway leaves the caller with the empty one set
    // above.
    Halvorn::ControllerMemory read;
    Reader in(bytes, body);
    uint32_t version = 0;
    uint32_t count = 0;
    in.take(sizeof Magic, &skipped);
    if (!in.get32(version) || version != Version || !in.get32(count) || count > MaxCells)
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        uint16_t cell = 0;
        uint32_t value = 0;
        if (!in.get16(cell) || !in.get32(value))
            return false;
        read.cells[cell] = value;
    }
    // count is reused: first the length of the event stream, then the number of audio files.
    if (!in.get32(count) || !in.bytes(count, read.eventStream) || !in.get32(count))
        return false;
    size_t streamBytes = 0;
    // The number of files needs no limit of its own: each pass consumes at least the four length
    // bytes, so a false count soon runs out of data.
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t size = 0;
        std::vector<uint8_t> audio;
        if (!in.get32(size) || !in.bytes(size, audio))
            return false;
        // The limit holds for all audio files together, not just for each one.
        streamBytes += audio.size();
        if (streamBytes > MaxStreamBytes)
            return false;
        read.audioFiles.push_back(std::move(audio));
    }
    // Bytes left between the last audio file and the checksum also make the file invalid.
    if (!in.atEnd())
        return false;
    memory = std::move(read);
    return true;
}

bool MemoryFile::save(const Halvorn::ControllerMemory &memory, std::string *error) const
{
    const auto fail = [&](const std::string &what) {
        if (error)
            *error = what + " " + m_path + ": " + std::strerror(errno);
        return false;
    };
    // Without a path there is nowhere to store, which counts as success.
    if (m_path.empty())
        return true;
    std::error_code made;
    std::filesystem::create_directories(std::filesystem::path(m_path).parent_path(), made);
    if (made) {
        // fail takes its text from errno, which create_directories doesn't promise to set.
        errno = made.value();
        return fail("Cannot create the folder of");
    }
    removeLeftovers();
    // removeLeftovers skips files with this process's own number, so one is unlinked here;
    // otherwise O_EXCL would make the open fail.
    const std::string temporary = temporaryPath();
    ::unlink(temporary.c_str());
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return fail("Cannot write beside");
    const std::string bytes = encode(memory);
    size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // close and unlink may overwrite errno, so the cause of the failure is kept for the
            // message.
            const int saved = errno;
            ::close(fd);
            ::unlink(temporary.c_str());
            errno = saved;
            return fail("Cannot write");
        }
        written += size_t(n);
    }
    // Synced before the rename, so that the store's name doesn't come to stand for data that never
    // reached the disk. close runs even when the sync failed, and the sync's error is the one
    // reported.
    const bool synced = ::fsync(fd) == 0;
    const int syncError = errno;
    if (::close(fd) != 0 || !synced) {
        const int saved = synced ? errno : syncError;
        ::unlink(temporary.c_str());
        errno = saved;
        return fail("Cannot write");
    }
    // The rename swaps the files in one step: a reader finds either the old store or the new one.
    if (std::rename(temporary.c_str(), m_path.c_str()) != 0) {
        const int saved = errno;
        ::unlink(temporary.c_str());
        errno = saved;
        return fail("Cannot replace");
    }
    return true;
}

// The multiplication is meant to wrap at 32 bits. Any change to the result makes existing stores
// read as damaged.
uint32_t MemoryFile::checksum(const char *data, size_t size)
{
    uint32_t hash = 2166136261u; // FNV-1a
    for (size_t i = 0; i < size; ++i) {
        hash ^= static_cast<unsigned char>(data[i]);
        hash *= 16777619u;
    }
    return hash;
}

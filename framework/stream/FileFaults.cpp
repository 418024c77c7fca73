/*
 * Holds the gate's counting and failure state in one static built on first use, which Arm,
 * ArmToStop and a registered reset each clear, while armed_ decides whether Allow consults it at
 * all. Next records every operation before it decides, so the refused one still shows in
 * Operations, then fails those inside the armed window and sets errno. The host helpers below ask
 * the gate first and only then call the system, so a refused step reaches the system not at all
 * and fails with the errno the gate chose.
 */
#include "framework/stream/FileFaults.h"

#include "framework/stream/StateReset.h"

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace fw {

// Starts false, so until a test arms the gate Allow returns true without touching the state.
bool FileFaults::armed_ = false;

namespace {

// A failAt of 0 fails nothing, and a stopAt of 0 never matches because the first operation counts
// as 1.
struct Faults {
    int failAt = 0;
    int failing = 1;
    int stopAt = 0;
    std::function<void()> stop;
    bool injected = false;
    std::vector<FileFaults::Operation> operations;
};

Faults& State()
{
    static Faults state;
    return state;
}

// Hands StateReset a callback that disarms the gate and clears what was counted, the failure
// window and the stop callback.
const StateReset resetFaults{[] { FileFaults::Disarm(); State() = Faults(); }};

} // namespace

void FileFaults::Arm(int failAt, int failing)
{
    // Clears the counts and any stop callback of an earlier arming before setting the new window.
    State() = Faults();
    State().failAt = failAt;
    State().failing = failing;
    armed_ = true;
}

void FileFaults::ArmToStop(int stopAt, std::function<void()> stop)
{
    State() = Faults();
    State().stopAt = stopAt;
    State().stop = std::move(stop);
    armed_ = true;
}

void FileFaults::Disarm() { armed_ = false; }

const std::vector<FileFaults::Operation>& FileFaults::Operations() { return State().operations; }

int FileFaults::Count() { return static_cast<int>(State().operations.size()); }

bool FileFaults::Injected() { return State().injected; }

const char* FileFaults::Name(FileOp op)
{
    switch (op) {
    case FileOp::Create: return "create";
    case FileOp::Write: return "write";
    case FileOp::Rename: return "rename";
    case FileOp::Remove: return "remove";
    }
    return "?";
}

// Worked case: with failAt 3 and failing 2, operations 1 and 2 pass, 3 and 4 fail, and 5 passes
// again because 5 is not below 3 + 2.
bool FileFaults::Next(FileOp op, const std::string& path)
{
    Faults& s = State();
    s.operations.push_back({op, path});
    const int n = static_cast<int>(s.operations.size());
    // Runs before the pass-or-fail decision, so the stopAt-th operation is recorded but never
    // reaches the system.
    if (n == s.stopAt && s.stop) s.stop();
    if (s.failAt <= 0 || n < s.failAt || n >= s.failAt + s.failing)
        return true;
    s.injected = true;
    errno = op == FileOp::Create || op == FileOp::Write ? ENOSPC : EIO;
    return false;
}

bool RenameFile(const std::string& from, const std::string& to)
{
    // Short-circuit: a refused rename never calls rename(), and errno is the one Next set.
    return FileFaults::Allow(FileOp::Rename, to) && std::rename(from.c_str(), to.c_str()) == 0;
}

bool RemoveFile(const std::string& path)
{
    return FileFaults::Allow(FileOp::Remove, path) && std::remove(path.c_str()) == 0;
}

bool MakeDirectories(const std::string& directory)
{
    // Searching from index 1 skips a leading '/', so "/a/b/c" makes "/a" and then "/a/b"; the part
    // after the last '/' is never made.
    for (std::size_t at = directory.find('/', 1); at != std::string::npos; at = directory.find('/', at + 1)) {
        const std::string part = directory.substr(0, at);
        struct stat st {};
        if (::stat(part.c_str(), &st) == 0) {
            if (!S_ISDIR(st.st_mode))
                return false;
            continue;
        }
        if (!FileFaults::Allow(FileOp::Create, part))
            return false;
        // One that another program made meanwhile serves as well.
        if (::mkdir(part.c_str(), 0755) != 0 &&
            !(errno == EEXIST && ::stat(part.c_str(), &st) == 0 && S_ISDIR(st.st_mode)))
            return false;
    }
    return true;
}

bool WriteToFile(int fd, std::string_view bytes, bool refused)
{
    // A refused write of 10 bytes writes the first 5 and then reports failure.
    const std::size_t end = refused ? bytes.size() / 2 : bytes.size();
    std::size_t done = 0;
    while (done < end) {
        const ssize_t n = ::write(fd, bytes.data() + done, end - done);
        if (n < 0) {
            // An interrupted call has written nothing, so it is retried from the same offset.
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    if (refused)
        errno = ENOSPC;
    return !refused;
}

} // namespace fw

#include "framework/stream/AtomicFile.h"

#include "framework/stream/FileFaults.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fw {

namespace {

std::string DirectoryOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : path.substr(0, slash + 1);
}

void SyncDirectory(const std::string& dir)
{
    const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
}

// The temporary beside path that a replacement writes first: "<name>.tmp<pid>-" and six
// characters nobody can guess, created exclusively (O_CREAT|O_EXCL, so never through a link
// or over a file already there). The pid lets a later start tell a temporary that a killed
// program left from one being written now. The descriptor, or -1 with errno set.
int CreateTemporary(const std::string& path, std::string& tmp)
{
    std::string name = path + ".tmp" + std::to_string(getpid()) + "-XXXXXX";
    if (!FileFaults::Allow(FileOp::Create, path))
        return -1;
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0)
        return -1;
    // The mode a file written by the program has always had, not mkostemp's private one.
    ::fchmod(fd, 0644);
    tmp = name;
    return fd;
}

// The pid in a temporary's name ("<base>.tmp<pid>" or "<base>.tmp<pid>-XXXXXX"), or -1 when
// name is not one of base's temporaries.
long TemporaryPid(const std::string& name, const std::string& base)
{
    const std::string lead = base + ".tmp";
    if (name.size() <= lead.size() || name.compare(0, lead.size(), lead) != 0)
        return -1;
    std::size_t i = lead.size();
    long pid = 0;
    const std::size_t digitsFrom = i;
    while (i < name.size() && name[i] >= '0' && name[i] <= '9' && i - digitsFrom < 9)
        pid = pid * 10 + (name[i++] - '0');
    if (i == digitsFrom || pid <= 0)
        return -1;
    if (i == name.size())
        return pid;
    if (name[i] != '-' || name.size() - i - 1 != 6)
        return -1;
    return pid;
}

// Writes all the bytes to fd, the temporary that stands for path; false with errno set when
// the system refused them (a refused write may leave part of them written).
bool WriteAll(int fd, std::string_view bytes, const std::string& path)
{
    return WriteToFile(fd, bytes, !FileFaults::Allow(FileOp::Write, path));
}

// Whether the program with this pid has ended: gone, or ended and not yet collected by its
// parent (a zombie still answers kill(pid, 0), and writes nothing more).
bool Ended(long pid)
{
    if (::kill(static_cast<pid_t>(pid), 0) != 0)
        return errno == ESRCH;
    char path[40];
    std::snprintf(path, sizeof path, "/proc/%ld/stat", pid);
    std::FILE* f = std::fopen(path, "r");
    if (!f)
        return false;
    char line[512] = {};
    const size_t n = std::fread(line, 1, sizeof line - 1, f);
    std::fclose(f);
    // "pid (name) state ...": the name may hold blanks and parentheses, the state follows the last ')'.
    const char* close = std::strrchr(line, ')');
    return n > 0 && close && close[1] == ' ' && (close[2] == 'Z' || close[2] == 'X');
}

} // namespace

int RemoveStaleTemporaries(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    const std::string dir = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    DIR* d = ::opendir(dir.c_str());
    if (!d)
        return 0;
    std::vector<std::string> stale;
    while (dirent* e = ::readdir(d)) {
        const long pid = TemporaryPid(e->d_name, base);
        if (pid < 0 || pid == static_cast<long>(getpid()))
            continue;
        // A program that is still running may be writing it.
        if (!Ended(pid))
            continue;
        stale.push_back(dir + e->d_name);
    }
    ::closedir(d);
    int removed = 0;
    for (const auto& p : stale) {
        struct stat st;
        // Only a file or a link is removed (a link itself, never what it points at).
        if (::lstat(p.c_str(), &st) == 0 && (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)) && RemoveFile(p))
            ++removed;
    }
    return removed;
}

std::string KeepDamagedFile(const std::string& path)
{
    std::string bytes;
    bool readable = false;
    // Never through a link: a link is moved aside itself, and nothing it points at is read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
    if (fd >= 0) {
        struct stat st;
        readable = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
        char buf[65536];
        while (readable) {
            const ssize_t n = ::read(fd, buf, sizeof buf);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                readable = false;
            if (n <= 0)
                break;
            bytes.append(buf, static_cast<std::size_t>(n));
        }
        ::close(fd);
    }
    for (int i = 1; i <= 99; ++i) {
        const std::string backup = path + ".bad" + (i == 1 ? std::string() : std::to_string(i));
        struct stat st;
        if (::lstat(backup.c_str(), &st) == 0) {
            // The same damaged file met again: its backup is already there.
            if (readable && S_ISREG(st.st_mode) && static_cast<std::size_t>(st.st_size) == bytes.size()) {
                std::string held;
                const int bfd = ::open(backup.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
                if (bfd >= 0) {
                    char buf[65536];
                    ssize_t n;
                    while ((n = ::read(bfd, buf, sizeof buf)) > 0)
                        held.append(buf, static_cast<std::size_t>(n));
                    ::close(bfd);
                }
                if (held == bytes)
                    return backup;
            }
            continue;
        }
        if (readable)
            return WriteFileReplacing(backup, bytes) ? backup : std::string();
        return RenameFile(path, backup) ? backup : std::string();
    }
    return std::string();
}

bool PendingReplacement::Begin()
{
    Abandon();
    fd_ = CreateTemporary(path_, tmp_);
    return fd_ >= 0;
}

bool PendingReplacement::Finish()
{
    if (fd_ < 0) {
        errno = EBADF;
        return false;
    }
    // The descriptor is closed whether or not the flush succeeded.
    const bool flushed = ::fsync(fd_) == 0;
    int error = errno;
    const bool closed = ::close(fd_) == 0;
    fd_ = -1;
    if (flushed && !closed)
        error = errno;
    if (flushed && closed) {
        if (RenameFile(tmp_, path_)) {
            tmp_.clear();
            // The rename itself reaches the disk with its directory.
            SyncDirectory(DirectoryOf(path_));
            return true;
        }
        error = errno;
    }
    Abandon();
    errno = error;
    return false;
}

void PendingReplacement::Abandon()
{
    const int error = errno;
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    if (!tmp_.empty())
        ::unlink(tmp_.c_str());
    tmp_.clear();
    errno = error;
}

bool WriteFileReplacing(const std::string& path, const std::string& bytes)
{
    // A program killed while it replaced this file left its temporary beside it.
    RemoveStaleTemporaries(path);
    PendingReplacement replacement(path);
    if (!replacement.Begin())
        return false;
    if (!WriteAll(replacement.Descriptor(), bytes, path)) {
        replacement.Abandon();
        return false;
    }
    return replacement.Finish();
}

bool ReplaceFiles(std::vector<FileReplacement>& files, const std::function<void(std::size_t)>& afterRename)
{
    std::vector<std::string> temps(files.size());
    std::vector<int> fds(files.size(), -1);
    bool requiredFailed = false;
    const auto fail = [&](std::size_t i, int error) {
        files[i].error = error;
        if (fds[i] >= 0)
            ::close(fds[i]);
        fds[i] = -1;
        if (!temps[i].empty())
            ::unlink(temps[i].c_str());
        requiredFailed = requiredFailed || files[i].required;
    };
    for (std::size_t i = 0; i < files.size(); ++i) {
        FileReplacement& f = files[i];
        f.replaced = false;
        f.error = 0;
        fds[i] = CreateTemporary(f.path, temps[i]);
        if (fds[i] < 0)
            fail(i, errno);
        else if (!WriteAll(fds[i], f.bytes, f.path))
            fail(i, errno);
    }
    // The first flush usually carries every file's data with it; the others then return at once.
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (fds[i] < 0)
            continue;
        if (::fsync(fds[i]) != 0) {
            fail(i, errno);
            continue;
        }
        const int fd = fds[i];
        fds[i] = -1;
        if (::close(fd) != 0)
            fail(i, errno);
    }
    std::vector<std::string> directories;
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (files[i].error)
            continue;
        if (requiredFailed) {
            fail(i, ECANCELED);
            continue;
        }
        if (!RenameFile(temps[i], files[i].path)) {
            fail(i, errno);
            continue;
        }
        files[i].replaced = true;
        const std::string dir = DirectoryOf(files[i].path);
        if (files[i].required) {
            // On the disk before anything that relies on it happens.
            SyncDirectory(dir);
        } else if (std::find(directories.begin(), directories.end(), dir) == directories.end()) {
            directories.push_back(dir);
        }
        if (afterRename)
            afterRename(i);
    }
    for (const auto& dir : directories)
        SyncDirectory(dir);
    for (const auto& f : files)
        if (!f.replaced)
            return false;
    return true;
}

} // namespace fw

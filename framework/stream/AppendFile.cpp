/*
 * Keeps one descriptor open on an existing file that only grows at its end, or is cut back. Each
 * Append and each Truncate waits for fdatasync before reporting success. Open never creates the
 * file. ReadWholeFile is a separate bounded reader: it accepts only regular files and enforces
 * maxBytes both on the fstat size and while reading.
 */
#include "framework/stream/AppendFile.h"

#include "framework/stream/FileFaults.h"
#include "framework/stream/StringUtil.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fw {

AppendFile::~AppendFile() { Close(); }

bool AppendFile::Open(const std::string& path)
{
    Close();
    path_ = path;
    // Without O_CREAT a missing file fails; O_APPEND puts every write at the current end.
    fd_ = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    return fd_ >= 0;
}

bool AppendFile::Append(const std::string& bytes)
{
    if (fd_ < 0)
        return false;
    // FileFaults may refuse the write, which then fails like a system error, and success also
    // needs the data flushed.
    if (!WriteToFile(fd_, bytes, !FileFaults::Allow(FileOp::Write, path_)))
        return false;
    return ::fdatasync(fd_) == 0;
}

bool AppendFile::Truncate(std::size_t size)
{
    if (fd_ < 0)
        return false;
    // A refused fault check fails before anything is cut.
    if (!FileFaults::Allow(FileOp::Write, path_))
        return false;
    int result;
    do
        result = ::ftruncate(fd_, static_cast<off_t>(size));
    while (result != 0 && errno == EINTR);
    return result == 0 && ::fdatasync(fd_) == 0;
}

long long AppendFile::Size() const
{
    struct stat st {};
    if (fd_ < 0 || ::fstat(fd_, &st) != 0)
        return -1;
    return static_cast<long long>(st.st_size);
}

void AppendFile::Close()
{
    if (fd_ >= 0)
        ::close(fd_);
    // Safe to call again: fd_ is -1 after the first close.
    fd_ = -1;
}

bool ReadWholeFile(const std::string& path, std::string& bytes, std::size_t maxBytes)
{
    bytes.clear();
    const std::string resolved = ResolvePathIgnoringCase(path);
    // Without waiting for a writer: a pipe standing at the name is refused below like any
    // other file that is not a regular one.
    const int fd = ::open(resolved.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat st {};
    int error = 0;
    if (::fstat(fd, &st) != 0)
        error = errno;
    else if (S_ISDIR(st.st_mode))
        error = EISDIR;
    else if (!S_ISREG(st.st_mode))
        error = EINVAL;
    else if (static_cast<std::size_t>(st.st_size) > maxBytes)
        error = EFBIG;
    if (error != 0) {
        ::close(fd);
        // errno is set after close, which could overwrite it.
        errno = error;
        return false;
    }
    bytes.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            error = errno;
            ::close(fd);
            bytes.clear();
            errno = error;
            return false;
        }
        if (n == 0)
            break;
        // The file may grow after fstat, so the limit is checked again on the bytes actually read.
        if (bytes.size() + static_cast<std::size_t>(n) > maxBytes) {
            ::close(fd);
            bytes.clear();
            errno = EFBIG;
            return false;
        }
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return true;
}

} // namespace fw

/*
 * Open first drops whatever is held, then maps the file private and read-only; when mmap fails it
 * reads the file whole into copy_, so Data points at one or the other. mapped_ tells Close which
 * to release.
 */
#include "framework/stream/MappedFile.h"

#include "framework/stream/StringUtil.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fw {

bool MappedFile::Open(const std::string& path, std::size_t maxSize)
{
    Close();
    // O_CLOEXEC keeps the descriptor out of any program this process starts.
    const int fd = ::open(ResolvePathIgnoringCase(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    // An empty file is refused here, since a mapping of zero bytes cannot be made.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0 ||
        static_cast<unsigned long long>(st.st_size) > maxSize) {
        ::close(fd);
        return false;
    }
    const std::size_t size = static_cast<std::size_t>(st.st_size);
    void* map = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (map != MAP_FAILED) {
        data_ = static_cast<const char*>(map);
        mapped_ = true;
    } else {
        copy_.resize(size);
        std::size_t done = 0;
        while (done < size) {
            const ssize_t n = ::read(fd, copy_.data() + done, size - done);
            // An error or an early end, as when the file shrank meanwhile, stops the loop, and the
            // size check below then fails the open.
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        if (done != size) {
            copy_.clear();
            ::close(fd);
            return false;
        }
        data_ = copy_.data();
    }
    size_ = size;
    ::close(fd);
    return true;
}

void MappedFile::Close()
{
    if (mapped_ && data_) ::munmap(const_cast<char*>(data_), size_);
    data_ = nullptr;
    size_ = 0;
    mapped_ = false;
    // Swapping with an empty string releases copy_'s memory, which clear() would keep.
    std::string().swap(copy_);
}

} // namespace fw

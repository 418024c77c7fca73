// A file's bytes mapped read-only into memory, so that a large data file costs nothing until
// the pages a reader touches are read. Where the file cannot be mapped its bytes are read
// whole instead.
#pragma once

#include <cstddef>
#include <string>

namespace fw {

class MappedFile {
public:
    MappedFile() = default;
    ~MappedFile() { Close(); }
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    // Maps a regular file of at most maxSize bytes (the name matched ignoring case when it is
    // not there as given); false, and nothing held, when it cannot be opened, is empty or is
    // larger.
    bool Open(const std::string& path, std::size_t maxSize);
    void Close();

    bool IsOpen() const { return data_ != nullptr; }
    const char* Data() const { return data_; }
    std::size_t Size() const { return size_; }

private:
    const char* data_ = nullptr;
    std::size_t size_ = 0;
    bool mapped_ = false;  // else data_ is a copy held in copy_
    std::string copy_;
};

} // namespace fw

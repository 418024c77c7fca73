// LogBytesWriter: the observing log's binary form written straight into memory, by the rules of
// the framework's persistent streams (little-endian words and doubles, strings as a 32-bit
// length and the bytes), without a stream buffer between: a whole log's records are written
// field by field into room made for them at once.
#pragma once

#include "framework/stream/PStream.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

class LogBytesWriter {
public:
    // Goes on after the bytes given, with room for about `expected` more.
    explicit LogBytesWriter(std::string bytes, std::size_t expected = 0) : bytes_(std::move(bytes)), size_(bytes_.size())
    {
        bytes_.resize(size_ + expected);
    }

    void writeWord32(std::uint32_t v)
    {
        unsigned char b[4];
        fw::StoreWord32(b, v);
        Put(b, 4);
    }
    void writeDouble(double v)
    {
        unsigned char b[8];
        fw::StoreDouble(b, v);
        Put(b, 8);
    }
    void writeString(const std::string& s)
    {
        writeWord32(static_cast<std::uint32_t>(s.size()));
        Put(s.data(), s.size());
    }

    // All the bytes: those given and those written since.
    std::string Take()
    {
        bytes_.resize(size_);
        return std::move(bytes_);
    }

private:
    void Put(const void* data, std::size_t n)
    {
        if (bytes_.size() - size_ < n)
            bytes_.resize(std::max(2 * bytes_.size(), size_ + n));
        std::memcpy(&bytes_[size_], data, n);
        size_ += n;
    }

    std::string bytes_;
    std::size_t size_;
};

// LogBytesReader: the observing log's binary form read straight from memory, by the rules of
// the framework's persistent streams (little-endian words and doubles, strings as a 32-bit
// length and the bytes), without a stream buffer between: a whole log's records are read
// field by field. A read past the end fails the reader and yields zeros; a string longer than
// its bound or than what is left fails it and yields "".
#pragma once

#include "framework/stream/PStream.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

class LogBytesReader {
public:
    LogBytesReader(const char* data, std::size_t size) : at_(data), end_(data + size) {}

    bool fail() const { return failed_; }
    std::size_t remaining() const { return static_cast<std::size_t>(end_ - at_); }

    std::uint32_t readWord32()
    {
        unsigned char b[4];
        Read(b, 4);
        return fw::LoadWord32(b);
    }
    std::int32_t readInt32() { return static_cast<std::int32_t>(readWord32()); }
    double readDouble()
    {
        unsigned char b[8];
        Read(b, 8);
        return fw::LoadDouble(b);
    }
    std::string readString(std::uint32_t maxLen = fw::pstream::kMaxStringLength)
    {
        const std::uint32_t n = readWord32();
        if (failed_)
            return {};
        if (n > maxLen || n > remaining()) {
            failed_ = true;
            return {};
        }
        std::string s(at_, n);
        at_ += n;
        return s;
    }

private:
    void Read(unsigned char* out, std::size_t n)
    {
        if (!failed_ && remaining() >= n) {
            std::memcpy(out, at_, n);
            at_ += n;
            return;
        }
        const std::size_t got = failed_ ? 0 : remaining();
        std::memcpy(out, at_, got);
        std::memset(out + got, 0, n - got);
        at_ += got;
        failed_ = true;
    }

    const char* at_;
    const char* end_;
    bool failed_ = false;
};

/*
 * Implements the persistent streams over std::streambuf: pstream holds the buffer and state bits
 * that ipstream and opstream share as a virtual base, and those two encode each field
 * little-endian through rawRead and rawWrite. Once a stream has failed, reads yield zeros and
 * writes store nothing, so a caller can handle a whole record and test the state once. The file
 * streams open a std::filebuf under a case-resolved name, while iviewstream and obytestream supply
 * small buffers for reading bytes in place and appending into a string.
 */
#include "framework/stream/PStream.h"
#include "framework/stream/StringUtil.h"

#include <cstring>
#include <sys/stat.h>

namespace fw {

// ---- pstream --------------------------------------------------------------------------

std::streamoff pstream::tell(std::ios_base::openmode which)
{
    if (!buf_)
        return -1;
    return buf_->pubseekoff(0, std::ios_base::cur, which);
}

bool pstream::seek(std::streamoff off, std::ios_base::seekdir dir, std::ios_base::openmode which)
{
    // A refused move fails the stream, so reads or writes after a bad seek come out failed rather
    // than landing at the wrong place.
    if (!buf_ || buf_->pubseekoff(off, dir, which) == std::streamoff(-1)) {
        setstate(failbit);
        return false;
    }
    return true;
}

bool pstream::syncAndClose(std::filebuf& fb)
{
    bool ok = true;
    if (fb.is_open()) {
        // Close is tried even when sync fails, so the file is closed either way.
        if (fb.pubsync() != 0)
            ok = false;
        if (!fb.close())
            ok = false;
    }
    return ok;
}

// ---- ipstream -------------------------------------------------------------------------

std::size_t ipstream::rawRead(void* data, std::size_t n)
{
    // Returns before any state check, so reading nothing never fails a stream.
    if (n == 0)
        return 0;
    std::size_t got = 0;
    if (buf_ && !fail())
        got = static_cast<std::size_t>(buf_->sgetn(static_cast<char*>(data), static_cast<std::streamsize>(n)));
    // With 3 bytes left, a 4-byte read gets 3, zeroes the fourth and sets fail and eof.
    if (got < n) {
        std::memset(static_cast<char*>(data) + got, 0, n - got);
        setstate(failbit | eofbit);
    }
    return got;
}

std::uint32_t ipstream::readWord32()
{
    unsigned char b[4];
    rawRead(b, 4);
    return LoadWord32(b);
}

std::uint16_t ipstream::readWord16()
{
    unsigned char b[2];
    rawRead(b, 2);
    // Low byte first: the bytes 0x34 0x12 give 0x1234.
    return static_cast<std::uint16_t>(b[0] | b[1] << 8);
}

std::uint8_t ipstream::readByte()
{
    unsigned char b;
    rawRead(&b, 1);
    return b;
}

void ipstream::readBytes(void* data, std::size_t n)
{
    rawRead(data, n);
}

double ipstream::readDouble()
{
    unsigned char b[8];
    rawRead(b, 8);
    return LoadDouble(b);
}

float ipstream::readFloat()
{
    std::uint32_t bits = readWord32();
    float v;
    // Copies the stored bits into the float unchanged rather than converting the integer's value.
    std::memcpy(&v, &bits, 4);
    return v;
}

std::string ipstream::readString(std::uint32_t maxLen)
{
    const std::uint32_t n = readWord32();
    if (fail())
        return {};
    if (n > maxLen) {
        setstate(failbit);
        return {};
    }
    // Never allocate more than the stream still holds.
    const std::streamoff left = remaining();
    // A length of 100 with 40 bytes left fails here before allocating; a remaining() of -1 skips
    // this check and relies on maxLen alone.
    if (left >= 0 && static_cast<std::streamoff>(n) > left) {
        setstate(failbit | eofbit);
        return {};
    }
    std::string s(n, '\0');
    rawRead(s.data(), n);
    if (fail())
        return {};
    return s;
}

std::streamoff ipstream::tellg()
{
    return tell(std::ios_base::in);
}

bool ipstream::seekg(std::streamoff pos)
{
    return seekg(pos, std::ios_base::beg);
}

bool ipstream::seekg(std::streamoff off, std::ios_base::seekdir dir)
{
    return seek(off, dir, std::ios_base::in);
}

std::streamoff ipstream::remaining()
{
    if (!buf_)
        return 0;
    // Finds the end by seeking there and then restores the read position; -1 when either position
    // cannot be found.
    const std::streamoff here = buf_->pubseekoff(0, std::ios_base::cur, std::ios_base::in);
    if (here < 0)
        return -1;
    const std::streamoff end = buf_->pubseekoff(0, std::ios_base::end, std::ios_base::in);
    buf_->pubseekoff(here, std::ios_base::beg, std::ios_base::in);
    if (end < 0)
        return -1;
    // A position past the end, which seekg allows, counts as nothing left.
    return end > here ? end - here : 0;
}

// ---- opstream -------------------------------------------------------------------------

void opstream::rawWrite(const void* data, std::size_t n)
{
    if (n == 0)
        return;
    // Writing into a failed stream stores nothing, so no field lands after one that was lost.
    if (!buf_ || fail()) {
        setstate(failbit);
        return;
    }
    const auto put = buf_->sputn(static_cast<const char*>(data), static_cast<std::streamsize>(n));
    // A short put means the device refused bytes, so the stream is marked bad as well as failed.
    if (put != static_cast<std::streamsize>(n))
        setstate(badbit | failbit);
}

void opstream::writeWord32(std::uint32_t v)
{
    unsigned char b[4];
    StoreWord32(b, v);
    rawWrite(b, 4);
}

void opstream::writeWord16(std::uint16_t v)
{
    // Low byte first, mirroring readWord16.
    const unsigned char b[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
    rawWrite(b, 2);
}

void opstream::writeByte(std::uint8_t v)
{
    rawWrite(&v, 1);
}

void opstream::writeBytes(const void* data, std::size_t n)
{
    rawWrite(data, n);
}

void opstream::writeString(const std::string& s)
{
    // The 32-bit length goes first, then the bytes without terminator, as readString expects.
    writeWord32(static_cast<std::uint32_t>(s.size()));
    rawWrite(s.data(), s.size());
}

void opstream::writeDouble(double v)
{
    unsigned char b[8];
    StoreDouble(b, v);
    rawWrite(b, 8);
}

void opstream::writeFloat(float v)
{
    std::uint32_t bits;
    std::memcpy(&bits, &v, 4);
    writeWord32(bits);
}

std::streamoff opstream::tellp()
{
    return tell(std::ios_base::out);
}

bool opstream::seekp(std::streamoff pos)
{
    return seekp(pos, std::ios_base::beg);
}

bool opstream::seekp(std::streamoff off, std::ios_base::seekdir dir)
{
    return seek(off, dir, std::ios_base::out);
}

bool opstream::flush()
{
    if (!buf_ || buf_->pubsync() != 0)
        setstate(badbit | failbit);
    return !fail();
}

// ---- file streams ---------------------------------------------------------------------

bool ifpstream::open(const std::string& path, int mode)
{
    close();
    (void)mode;  // always binary input
    // Only a regular file is read: a directory at the name opens but throws on the first read.
    const std::string resolved = ResolvePathIgnoringCase(path);
    struct stat st;
    // stat rejects a directory or anything else that is not a regular file before the open is
    // tried.
    if (::stat(resolved.c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
        !fb_.open(resolved, std::ios::in | std::ios::binary)) {
        buf_ = nullptr;
        state_ = failbit | badbit;
        return false;
    }
    buf_ = &fb_;
    state_ = goodbit;
    return true;
}

void ifpstream::close()
{
    if (fb_.is_open())
        fb_.close();
    buf_ = nullptr;
    // A closed stream stays bad, so every read fails until it is opened again.
    state_ = badbit;
}

bool ofpstream::open(const std::string& path, int mode)
{
    if (fb_.is_open())
        close();
    (void)mode;  // always binary output, truncated
    // ios::trunc empties an existing file as soon as it opens, before anything is written.
    if (!fb_.open(ResolvePathIgnoringCase(path), std::ios::out | std::ios::trunc | std::ios::binary)) {
        buf_ = nullptr;
        state_ = failbit | badbit;
        return false;
    }
    buf_ = &fb_;
    state_ = goodbit;
    return true;
}

bool ofpstream::close()
{
    // Any write that failed earlier makes close fail even when sync and close succeed.
    const bool ok = syncAndClose(fb_) && !fail();
    buf_ = nullptr;
    state_ = ok ? goodbit : (failbit | badbit);
    return ok;
}

bool fpstream::open(const std::string& path)
{
    if (fb_.is_open())
        close();
    const std::string real = ResolvePathIgnoringCase(path);
    if (!fb_.open(real, std::ios::in | std::ios::out | std::ios::binary)) {
        // Create the file when it is missing; never truncate an existing one.
        std::filebuf create;
        // Append mode creates a missing file without emptying one that another writer made
        // meanwhile.
        if (create.open(real, std::ios::out | std::ios::app | std::ios::binary))
            create.close();
        if (!fb_.open(real, std::ios::in | std::ios::out | std::ios::binary)) {
            ipstream::buf_ = nullptr;
            ipstream::state_ = failbit | badbit;
            return false;
        }
    }
    buf_ = &fb_;
    state_ = goodbit;
    return true;
}

bool fpstream::close()
{
    // A read past the end does not spoil the file; only a failed write does.
    const bool ok = syncAndClose(fb_) && !ipstream::bad();
    buf_ = nullptr;
    state_ = ok ? goodbit : (failbit | badbit);
    return ok;
}

// ---- iviewstream ----------------------------------------------------------------------

iviewstream::ViewBuf::ViewBuf(const char* data, std::size_t size)
{
    // The get area only reads; the cast is what std::streambuf's interface asks for.
    char* begin = const_cast<char*>(data);
    // The whole range is readable from the start and nothing is ever written through this buffer.
    setg(begin, begin, begin + size);
}

std::streambuf::pos_type iviewstream::ViewBuf::seekoff(off_type off, std::ios_base::seekdir dir,
                                                       std::ios_base::openmode which)
{
    // Only read positions exist; a request for the write position is refused.
    if (!(which & std::ios_base::in))
        return pos_type(off_type(-1));
    const off_type size = egptr() - eback();
    off_type base = 0;
    if (dir == std::ios_base::cur)
        base = gptr() - eback();
    else if (dir == std::ios_base::end)
        base = size;
    // Over 10 bytes read to offset 4, seekoff(3, cur) gives 7, while seekoff(-6, cur) gives -2 and
    // is refused.
    const off_type target = base + off;
    if (target < 0 || target > size)
        return pos_type(off_type(-1));
    setg(eback(), eback() + target, egptr());
    return pos_type(target);
}

std::streambuf::pos_type iviewstream::ViewBuf::seekpos(pos_type pos, std::ios_base::openmode which)
{
    return seekoff(off_type(pos), std::ios_base::beg, which);
}

// ---- obytestream ----------------------------------------------------------------------

std::streamsize obytestream::Sink::xsputn(const char* s, std::streamsize n)
{
    // There is no put area, so every write reaches this method or overflow and is appended to
    // bytes at once.
    bytes.append(s, static_cast<std::size_t>(n));
    return n;
}

std::streambuf::int_type obytestream::Sink::overflow(int_type c)
{
    // An eof passed in is only a flush request, so nothing is appended and not_eof reports
    // success.
    if (!traits_type::eq_int_type(c, traits_type::eof()))
        bytes.push_back(traits_type::to_char_type(c));
    return traits_type::not_eof(c);
}

}  // namespace fw

/*
 * Loads the compression library and reaches each of its exported functions by name, returning -1
 * when no function comes back. The library pulls input and pushes output one byte at a time
 * through plain callbacks, so the trampolines forward those calls to the ByteReader or ByteWriter
 * held in the file-wide callbacks record. UnzOpen and ZipCreate register them, and UnzClose and
 * ZipClose clear them. Pack and Unpack run a whole string through that path with a string-backed
 * writer or reader.
 */
#include "installer/support/LzpLibrary.h"

#include "framework/stream/StateReset.h"
#include "installer/support/lzp/LzpExports.h"

namespace kw {

namespace {
// The reader and the writer that the library's callbacks reach: the ones most recently passed
// in, until their stream is closed.
struct Callbacks {
    ByteReader* reader = nullptr;
    ByteWriter* writer = nullptr;
};
Callbacks callbacks;
const fw::StateReset resetCallbacks{[] { callbacks = Callbacks(); }};

// -1 tells the library that no input is left, and it is also what comes back when no reader is
// registered.
int ReadTrampoline() { return callbacks.reader ? callbacks.reader->ReadByte() : -1; }
int WriteTrampoline(int byte)
{
    // Only the low byte is passed on, and the writer's result goes back to the library unchanged.
    return callbacks.writer ? callbacks.writer->WriteByte(static_cast<unsigned char>(byte & 0xFF)) : -1;
}

struct StringReader : ByteReader {
    const std::string& data;
    size_t at = 0;
    explicit StringReader(const std::string& d) : data(d) {}
    int ReadByte() override
    {
        // Bytes come back as 0 to 255, so a 0xFF byte is never mistaken for the -1 end mark.
        return at < data.size() ? static_cast<unsigned char>(data[at++]) : -1;
    }
};

struct StringWriter : ByteWriter {
    std::string& out;
    explicit StringWriter(std::string& o) : out(o) {}
    int WriteByte(unsigned char byte) override
    {
        out.push_back(static_cast<char>(byte));
        return byte;
    }
};
} // namespace

template <typename Fn>
static Fn As(void* p)
{
    return reinterpret_cast<Fn>(p);
}

bool LzpLibrary::Load(const char* name) { return library_.Load(name ? name : kName); }

// An unzip that is still open (a reader is registered) is closed while the library's functions can
// still be reached.
void LzpLibrary::Free()
{
    if (callbacks.reader && library_.IsLoaded()) UnzClose();
    library_.Free();
}

int LzpLibrary::UnzOpen(ByteReader* reader)
{
    auto fn = As<LzpUnzOpenFn>(Export("LzpUnzOpen"));
    if (!fn) return -1;
    // The reader is registered before the open, so bytes the library reads while opening reach it.
    callbacks.reader = reader;
    return fn(&ReadTrampoline, reader);
}

int LzpLibrary::UnzRead(void* buffer, int size)
{
    auto fn = As<LzpUnzReadFn>(Export("LzpUnzRead"));
    return fn ? fn(buffer, size) : -1;
}

int LzpLibrary::UnzClose()
{
    auto fn = As<LzpUnzCloseFn>(Export("LzpUnzClose"));
    // The reader is cleared before the library's close runs, so any read during the close gets -1.
    callbacks.reader = nullptr;
    return fn ? fn() : -1;
}

int LzpLibrary::GetError()
{
    auto fn = As<LzpGetErrorFn>(Export("LzpGetError"));
    return fn ? fn() : -1;
}

int LzpLibrary::UnzAlloc()
{
    auto fn = As<LzpUnzAllocFn>(Export("LzpUnzAlloc"));
    return fn ? fn() : -1;
}

int LzpLibrary::UnzFree()
{
    auto fn = As<LzpUnzFreeFn>(Export("LzpUnzFree"));
    return fn ? fn() : -1;
}

int LzpLibrary::ZipCreate(ByteWriter* writer, int level, int reserved)
{
    auto fn = As<LzpZipCreateFn>(Export("LzpZipCreate"));
    if (!fn) return -1;
    callbacks.writer = writer;
    return fn(&WriteTrampoline, level, reserved);
}

int LzpLibrary::ZipWrite(const void* buffer, int size)
{
    auto fn = As<LzpZipWriteFn>(Export("LzpZipWrite"));
    return fn ? fn(buffer, size) : -1;
}

int LzpLibrary::ZipClose()
{
    auto fn = As<LzpZipCloseFn>(Export("LzpZipClose"));
    int ret = fn ? fn() : -1;
    // The writer is cleared only after the close, so bytes the library flushes while closing still
    // reach it.
    callbacks.writer = nullptr;
    return ret;
}

bool LzpLibrary::Pack(const std::string& data, std::string& out, int level)
{
    out.clear();
    StringWriter writer(out);
    if (ZipCreate(&writer, level, 0) < 0) return false;
    // Chunks of 65536 keep each size within int; for example, 150000 bytes go as 65536, 65536 and
    // 18928.
    constexpr size_t kChunk = 1 << 16;
    for (size_t at = 0; at < data.size(); at += kChunk) {
        size_t n = data.size() - at < kChunk ? data.size() - at : kChunk;
        if (ZipWrite(data.data() + at, static_cast<int>(n)) < 0) {
            // Closing also clears the callback, which still points at the local writer that is
            // about to go out of scope.
            ZipClose();
            return false;
        }
    }
    return ZipClose() == 0;
}

bool LzpLibrary::Unpack(const std::string& data, std::string& out)
{
    out.clear();
    StringReader reader(data);
    if (UnzOpen(&reader) < 0) return false;
    char buf[8192];
    int n;
    while ((n = UnzRead(buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(n));
    UnzClose();
    // n is 0 only at a clean end; a negative read leaves the loop and makes the result false.
    return n == 0;
}

} // namespace kw

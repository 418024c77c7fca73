#include "astro/ZoneBoundaries.h"

#include "framework/stream/MappedFile.h"
#include "framework/stream/PStream.h"
#include "framework/stream/StateReset.h"

#include <cmath>
#include <cstring>

namespace {

std::uint32_t Word(const char* p)
{
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    return std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 | std::uint32_t(b[3]) << 24;
}

// A shared cell's block read varint by varint; a read past its end or a varint of more than
// 32 bits sets failed and gives 0.
struct BlockReader {
    const unsigned char* p;
    const unsigned char* end;
    bool failed = false;

    std::uint32_t Next()
    {
        std::uint32_t v = 0;
        for (int shift = 0; shift < 35; shift += 7) {
            if (p == end) break;
            const unsigned char c = *p++;
            if (shift == 28 && c > 0x0f) break;
            v |= std::uint32_t(c & 0x7f) << shift;
            if (!(c & 0x80)) return v;
        }
        failed = true;
        p = end;
        return 0;
    }
    std::int32_t Signed()
    {
        const std::uint32_t v = Next();
        return static_cast<std::int32_t>(v >> 1) ^ -static_cast<std::int32_t>(v & 1);
    }
    std::size_t Left() const { return std::size_t(end - p); }
};

// The whole state of the program's file: its path, and the object once a look-up opened it.
struct ProgramBoundaries {
    std::string path;
    std::unique_ptr<ZoneBoundaries> boundaries;
};

ProgramBoundaries& Program()
{
    static ProgramBoundaries program;
    return program;
}

const fw::StateReset resetProgramBoundaries{[] { ZoneBoundaries::SetProgramFile(""); }};

} // namespace

int ZoneBoundaries::Cell::Descend(double latitude, double longitude)
{
    const bool north = latitude >= (top + bottom) / 2;
    const bool east = longitude >= (left + right) / 2;
    const int child = north ? (east ? 0 : 1) : (east ? 3 : 2);
    Enter(child);
    return child;
}

void ZoneBoundaries::Cell::Enter(int child)
{
    const double midLatitude = (top + bottom) / 2;
    const double midLongitude = (left + right) / 2;
    const bool north = child == 0 || child == 1;
    const bool east = child == 0 || child == 3;
    (north ? bottom : top) = midLatitude;
    (east ? left : right) = midLongitude;
}

std::string ZoneBoundaries::NauticalZone(double longitudeEast)
{
    // Fifteen-degree bands centred on the multiples of 15 degrees, the last one half as wide.
    const double hours = std::floor((std::fabs(longitudeEast) + 7.5) / 15.0);
    const int n = hours > 12 ? 12 : static_cast<int>(hours);
    if (n == 0) return "Etc/GMT";
    // The zone names count hours the other way: Etc/GMT-10 is ten hours ahead of Greenwich.
    return std::string("Etc/GMT") + (longitudeEast > 0 ? "-" : "+") + std::to_string(n);
}

ZoneBoundaries::ZoneBoundaries() = default;
ZoneBoundaries::~ZoneBoundaries() = default;

bool ZoneBoundaries::Open(const std::string& path)
{
    auto file = std::make_unique<fw::MappedFile>();
    if (!file->Open(path, kMaxFileSize) || !Parse(file->Data(), file->Size())) return false;
    file_ = std::move(file);
    return true;
}

bool ZoneBoundaries::Parse(const char* data, std::size_t size)
{
    data_ = nullptr;
    size_ = 0;
    zones_.clear();
    fw::iviewstream in(data, size);
    if (in.readString(256) != kSignature || in.readWord32() != kVersion) return false;
    const std::uint32_t grid = in.readWord32();
    if (in.fail() || grid < kMinGrid || grid > kMaxGrid || (grid & (grid - 1))) return false;

    const std::uint32_t zoneCount = in.readWord32();
    if (in.fail() || zoneCount == 0 || zoneCount > kMaxZones) return false;
    std::vector<std::string> zones;
    for (std::uint32_t i = 0; i < zoneCount; ++i) {
        zones.push_back(in.readString(kMaxZoneIdLength));
        if (in.fail() || zones.back().empty()) return false;
    }

    // The child words and the block ranges are only placed here: a look-up checks the words it
    // follows, so that opening the file reads no more of it than its head.
    const std::uint32_t nodeCount = in.readWord32();
    if (in.fail() || nodeCount == 0 || nodeCount > kMaxNodes || std::uint64_t(nodeCount) * 16 > std::uint64_t(in.remaining()))
        return false;
    const std::size_t nodesAt = std::size_t(in.tellg());
    if (!in.seekg(std::streamoff(nodesAt + std::size_t(nodeCount) * 16))) return false;
    const std::uint32_t cellCount = in.readWord32();
    if (in.fail() || cellCount > kMaxCells || std::uint64_t(cellCount) * 8 > std::uint64_t(in.remaining())) return false;
    const std::size_t cellsAt = std::size_t(in.tellg());
    if (!in.seekg(std::streamoff(cellsAt + std::size_t(cellCount) * 8))) return false;
    const std::uint32_t blobSize = in.readWord32();
    if (in.fail() || blobSize > std::uint64_t(in.remaining())) return false;
    const std::size_t blobAt = std::size_t(in.tellg());
    if (!in.seekg(std::streamoff(blobAt + blobSize)) || in.readString(256) != kSignature || in.fail()) return false;

    data_ = data;
    size_ = size;
    grid_ = grid;
    zones_ = std::move(zones);
    nodeCount_ = nodeCount;
    nodesAt_ = nodesAt;
    cellCount_ = cellCount;
    cellsAt_ = cellsAt;
    blobAt_ = blobAt;
    blobSize_ = blobSize;
    return true;
}

std::uint32_t ZoneBoundaries::ChildWord(std::uint32_t node, int child) const
{
    return Word(data_ + nodesAt_ + std::size_t(node) * 16 + std::size_t(child) * 4);
}

std::string ZoneBoundaries::ZoneAt(double latitude, double longitudeEast) const
{
    if (!IsOpen() || !(std::fabs(latitude) <= 90.0) || !(std::fabs(longitudeEast) <= 180.0)) return {};
    // The tree is walked with the point held inside the root cell.
    const double lat = std::fmax(-kEdgeLatitude, std::fmin(kEdgeLatitude, latitude));
    const double lon = std::fmax(-kEdgeLongitude, std::fmin(kEdgeLongitude, longitudeEast));
    Cell cell;
    std::uint32_t node = 0;
    for (int depth = 0; depth < kMaxDepth; ++depth) {
        const std::uint32_t word = ChildWord(node, cell.Descend(lat, lon));
        const std::uint32_t index = word & kIndexMask;
        switch (word & kKindMask) {
        case kSea:
            if (index != 0) return {};
            return NauticalZone(longitudeEast);
        case kWhole:
            if (index >= zones_.size()) return {};
            return zones_[index];
        case kShared: {
            std::string zone;
            if (index >= cellCount_ || !SharedCellZone(index, cell, lat, lon, zone)) return {};
            return zone.empty() ? NauticalZone(longitudeEast) : zone;
        }
        default:
            // Always further on in the table, so that no walk runs in a circle.
            if (index <= node || index >= nodeCount_) return {};
            node = index;
        }
    }
    return {};
}

// Even-odd crossings of the ray from the point to the east, kept per zone of the cell in one
// bit mask: each arc segment that the ray crosses flips the bits of the zones it borders.
bool ZoneBoundaries::SharedCellZone(std::uint32_t cell, const Cell& bounds, double latitude, double longitude,
                                    std::string& zone) const
{
    const std::size_t offset = Word(data_ + cellsAt_ + std::size_t(cell) * 8);
    const std::size_t length = Word(data_ + cellsAt_ + std::size_t(cell) * 8 + 4);
    if (length == 0 || offset + length > blobSize_) return false;
    const auto* start = reinterpret_cast<const unsigned char*>(data_ + blobAt_ + offset);
    BlockReader in{start, start + length};

    const std::uint32_t zoneCount = in.Next();
    if (in.failed || zoneCount == 0 || zoneCount > kMaxCellZones || zoneCount > in.Left()) return false;
    std::uint32_t zones[kMaxCellZones];
    for (std::uint32_t i = 0; i < zoneCount; ++i) {
        zones[i] = in.Next();
        if (in.failed || zones[i] >= zones_.size()) return false;
    }
    const std::uint32_t allZones = zoneCount == 32 ? ~0u : (1u << zoneCount) - 1;

    // The point in the cell's grid units.
    const double px = (longitude - bounds.left) / (bounds.right - bounds.left) * grid_;
    const double py = (latitude - bounds.bottom) / (bounds.top - bounds.bottom) * grid_;
    const std::int64_t grid = grid_;

    std::uint32_t inside = 0;
    const std::uint32_t arcs = in.Next();
    if (in.failed || arcs > in.Left()) return false;
    for (std::uint32_t a = 0; a < arcs; ++a) {
        const std::uint32_t mask = in.Next();
        const std::uint32_t points = in.Next();
        // Each point takes two bytes at least.
        if (in.failed || mask == 0 || (mask & ~allZones) || points < 2 || points > in.Left() / 2) return false;
        std::int64_t x = in.Signed(), y = in.Signed();
        if (x < 0 || x > grid || y < 0 || y > grid) return false;
        bool crossed = false;
        for (std::uint32_t i = 1; i < points; ++i) {
            const std::int64_t nx = x + in.Signed(), ny = y + in.Signed();
            if (in.failed || nx < 0 || nx > grid || ny < 0 || ny > grid) return false;
            // The segment crosses the ray's line when its ends lie on either side of it, and
            // the ray when it does so east of the point.
            if ((double(y) > py) != (double(ny) > py)) {
                const double cx = double(x) + (py - double(y)) * double(nx - x) / double(ny - y);
                if (px < cx) crossed = !crossed;
            }
            x = nx;
            y = ny;
        }
        if (crossed) inside ^= mask;
    }
    if (in.failed) return false;
    zone.clear();
    for (std::uint32_t i = 0; i < zoneCount; ++i)
        if (inside & (1u << i)) {
            zone = zones_[zones[i]];
            break;
        }
    return true;
}

void ZoneBoundaries::SetProgramFile(const std::string& path)
{
    ProgramBoundaries& program = ::Program();
    program.path = path;
    program.boundaries.reset();
}

const ZoneBoundaries* ZoneBoundaries::Program()
{
    ProgramBoundaries& program = ::Program();
    if (program.path.empty()) return nullptr;
    if (!program.boundaries) {
        program.boundaries = std::make_unique<ZoneBoundaries>();
        program.boundaries->Open(program.path);
    }
    return program.boundaries.get();
}

/*
 * Builds the bytes of the boundary file that ZoneBoundaries reads. Zones, tree nodes and shared
 * cells are added in any order, and each add returns the index that child words and cell blocks
 * use to name it. Shared cells are encoded into one growing blob as they are added, and the first
 * encoding error is kept. Write then applies the same limits a reader checks and lays out the
 * head, the tables, the blob and the closing signature.
 */
#include "astro/ZoneBoundariesWriter.h"

#include "framework/stream/PStream.h"

namespace {

// Unsigned LEB128: seven bits a byte, the lowest first, the top bit set on all but the last.
void PutVarint(std::string& out, std::uint32_t v)
{
    // Worked example: 300 (0x12C) gives 0xAC, which is the low seven bits 0x2C with the top bit
    // set, then 300 >> 7 = 2 gives 0x02.
    while (v >= 0x80) {
        out += char((v & 0x7f) | 0x80);
        v >>= 7;
    }
    out += char(v);
}

// Zig-zag: 0, -1, 1, -2 ... as 0, 1, 2, 3 ..., then LEB128.
void PutSigned(std::string& out, std::int32_t v)
{
    // v >> 31 is all ones for a negative v, so negatives land on odd codes: 3 gives 6, and -3
    // gives 0xFFFFFFFA ^ 0xFFFFFFFF = 5.
    PutVarint(out, (std::uint32_t(v) << 1) ^ std::uint32_t(v >> 31));
}

} // namespace

ZoneBoundariesWriter::ZoneBoundariesWriter(std::uint32_t grid) : grid_(grid) {}

std::uint32_t ZoneBoundariesWriter::AddZone(const std::string& id)
{
    zones_.push_back(id);
    return std::uint32_t(zones_.size() - 1);
}

std::uint32_t ZoneBoundariesWriter::AddNode(const std::array<std::uint32_t, 4>& children)
{
    nodes_.push_back(children);
    return std::uint32_t(nodes_.size() - 1);
}

std::uint32_t ZoneBoundariesWriter::AddSharedCell(const SharedCell& cell)
{
    const std::size_t offset = blob_.size();
    std::string error;
    // A refused cell still takes its index, with a block of length 0, so indexes already handed
    // out stay valid. Only the first error is recorded, and Write refuses while it stands.
    if (!EncodeCell(cell, error) && error_.empty())
        error_ = "shared cell " + std::to_string(cells_.size()) + ": " + error;
    cells_.push_back({std::uint32_t(offset), std::uint32_t(blob_.size() - offset)});
    return std::uint32_t(cells_.size() - 1);
}

// The block: the zone count and the zones, the arc count, and per arc its mask, its point
// count and its points as steps in x then y from the point before, the first from (0, 0).
bool ZoneBoundariesWriter::EncodeCell(const SharedCell& cell, std::string& error)
{
    if (cell.zones.empty() || cell.zones.size() > ZoneBoundaries::kMaxCellZones) {
        error = "more zones in one cell than a block can name, or none";
        return false;
    }
    // Three zones give the mask 0b111. Thirty-two zones are set apart because shifting a 32-bit
    // value by 32 is undefined.
    const std::uint32_t allZones = cell.zones.size() == 32 ? ~0u : (1u << cell.zones.size()) - 1;
    for (const Arc& arc : cell.arcs) {
        if (arc.mask == 0 || (arc.mask & ~allZones) || arc.points.size() < 2) {
            error = "an arc that borders none of the cell's zones, or has fewer than two points";
            return false;
        }
        for (const GridPoint& p : arc.points)
            if (p.x > grid_ || p.y > grid_) {
                error = "a point beyond the cell's grid";
                return false;
            }
    }
    std::string& out = blob_;
    PutVarint(out, std::uint32_t(cell.zones.size()));
    for (std::uint32_t z : cell.zones) {
        PutVarint(out, z);
        // zonesNamed_ is one past the highest zone index any block names. Zones may still be added
        // after the cell, so Write compares it with the zone count only at the end.
        if (z >= zonesNamed_) zonesNamed_ = z + 1;
    }
    PutVarint(out, std::uint32_t(cell.arcs.size()));
    for (const Arc& arc : cell.arcs) {
        PutVarint(out, arc.mask);
        PutVarint(out, std::uint32_t(arc.points.size()));
        std::int64_t x = 0, y = 0;
        for (const GridPoint& p : arc.points) {
            // Steps are taken in 64 bits from the previous point, with the first step from (0, 0)
            // as the reader starts at the south-west corner. For example, the points (5,3) and
            // (2,7) are written as +5, +3, then -3, +4.
            PutSigned(out, std::int32_t(std::int64_t(p.x) - x));
            PutSigned(out, std::int32_t(std::int64_t(p.y) - y));
            x = p.x;
            y = p.y;
        }
    }
    return true;
}

bool ZoneBoundariesWriter::Write(std::string& bytes, std::string& error) const
{
    bytes.clear();
    if (!error_.empty()) {
        error = error_;
        return false;
    }
    // This is the same grid test as Parse, so a file the writer accepts is not refused for its
    // grid.
    if (grid_ < ZoneBoundaries::kMinGrid || grid_ > ZoneBoundaries::kMaxGrid || (grid_ & (grid_ - 1))) {
        error = "a grid of " + std::to_string(grid_) + " points is no power of two the file may hold";
        return false;
    }
    if (zones_.empty() || zones_.size() > ZoneBoundaries::kMaxZones || nodes_.empty() ||
        nodes_.size() > ZoneBoundaries::kMaxNodes || cells_.size() > ZoneBoundaries::kMaxCells) {
        error = "too many zones, nodes or cells for the boundary file, or none";
        return false;
    }
    for (const std::string& id : zones_)
        if (id.empty() || id.size() > ZoneBoundaries::kMaxZoneIdLength) {
            error = "zone id \"" + id + "\" cannot be stored";
            return false;
        }
    if (zonesNamed_ > zones_.size()) {
        error = "a shared cell names a zone the file does not hold";
        return false;
    }
    // Each child word names what the file holds; a node lies further on than its parent, so
    // that no walk down the tree runs in a circle.
    for (std::size_t node = 0; node < nodes_.size(); ++node)
        for (std::uint32_t word : nodes_[node]) {
            const std::uint32_t index = word & ZoneBoundaries::kIndexMask;
            bool named = true;
            switch (word & ZoneBoundaries::kKindMask) {
            case ZoneBoundaries::kSea: named = index == 0; break;
            // Requiring index > node matches the reader's rule that a walk only moves forward, so
            // the tree walk cannot loop.
            case ZoneBoundaries::kNode: named = index > node && index < nodes_.size(); break;
            case ZoneBoundaries::kWhole: named = index < zones_.size(); break;
            default: named = index < cells_.size(); break;
            }
            if (!named) {
                error = "node " + std::to_string(node) + " has a child that names nothing the file holds";
                return false;
            }
        }

    fw::obytestream out;
    out.writeString(ZoneBoundaries::kSignature);
    out.writeWord32(ZoneBoundaries::kVersion);
    out.writeWord32(grid_);
    out.writeWord32(std::uint32_t(zones_.size()));
    for (const std::string& id : zones_) out.writeString(id);
    out.writeWord32(std::uint32_t(nodes_.size()));
    for (const auto& node : nodes_)
        for (std::uint32_t word : node) out.writeWord32(word);
    out.writeWord32(std::uint32_t(cells_.size()));
    for (const auto& [offset, length] : cells_) {
        out.writeWord32(offset);
        out.writeWord32(length);
    }
    out.writeWord32(std::uint32_t(blob_.size()));
    out.writeBytes(blob_.data(), blob_.size());
    out.writeString(ZoneBoundaries::kSignature);
    if (!out.good()) {
        error = "the boundary file could not be put together";
        return false;
    }
    // The size is known only once everything is assembled. A file above kMaxFileSize would be
    // refused by Open, so nothing is returned.
    bytes = out.take();
    if (bytes.size() > ZoneBoundaries::kMaxFileSize) {
        bytes.clear();
        error = "the boundary file would be larger than a reader takes";
        return false;
    }
    return true;
}

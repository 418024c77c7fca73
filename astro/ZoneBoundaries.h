// ZoneBoundaries: which zone of the system's zone database a place on Earth keeps, from the
// program's boundary file "tzbound.rsx" (built from public boundary data by the data builder,
// which writes it with ZoneBoundariesWriter).
//
// The file holds a quadtree over the globe. The root cell spans latitude -89.9999 to 89.9999
// and longitude -179.9999 to 179.9999; each cell splits at its middle latitude and longitude
// into four children a (north-east: latitude and longitude at or above the middle), b
// (north-west), c (south-west) and d (south-east). A child is open sea, a further node, a cell
// that one zone keeps whole, or a cell shared by zones, which holds their borders as arcs.
//
// Layout (little-endian; strings in the persistent form, a 32-bit length and the bytes):
//   signature; version word (1); grid word G (points per side of a shared cell, a power of two);
//   zone count Z and Z zone ids; node count N and N x 4 child words; shared-cell count C and
//   C pairs of words (offset and length of the cell's block in the blob); blob length B and
//   the B bytes; the signature again.
// A child word's top two bits say what it is: 0 sea (the word is 0), 1 a node (its index, always
// above its parent's), 2 a whole cell (zone index), 3 a shared cell (cell index). The root is
// node 0.
// A shared cell's block, in unsigned LEB128 varints: its zone count k (1 to 32) and their zone
// indexes; its arc count; per arc an owner mask (bit i: the cell's zone i lies on one side of
// it and not the other), a point count (2 or more) and the points, each as zig-zag varint
// steps in x then y from the point before (the first from the cell's south-west corner), in
// units of 1/G of the cell's width and height, every point within 0..G. A point of the cell
// lies in zone i when a ray from it to the east crosses arcs whose mask holds bit i an odd
// number of times; the lowest such zone is the place's, and a point in none is at sea.
// A point at sea keeps the nautical zone of its longitude (Etc/GMT-1 for 7.5 to 22.5 degrees
// east, Etc/GMT+1 for as far west, and so on up to 12 hours).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace fw { class MappedFile; }

class ZoneBoundaries {
public:
    static constexpr const char* kSignature = "Quillon Software - Stellum - Time Zone Boundaries";
    static constexpr std::uint32_t kVersion = 1;
    static constexpr const char* kFileName = "tzbound.rsx";
    // What a reader takes from a file: larger counts are damage.
    static constexpr std::uint32_t kMaxZones = 4096;
    static constexpr std::uint32_t kMaxZoneIdLength = 64;
    static constexpr std::uint32_t kMaxNodes = 1u << 22;
    static constexpr std::uint32_t kMaxCells = 1u << 22;
    static constexpr std::uint32_t kMaxCellZones = 32;
    static constexpr std::uint32_t kMinGrid = 1u << 4;
    static constexpr std::uint32_t kMaxGrid = 1u << 20;
    static constexpr std::size_t kMaxFileSize = std::size_t(1) << 28;
    static constexpr int kMaxDepth = 30;

    // Child words.
    enum : std::uint32_t {
        kSea = 0u << 30,
        kNode = 1u << 30,
        kWhole = 2u << 30,
        kShared = 3u << 30,
        kKindMask = 3u << 30,
        kIndexMask = ~kKindMask,
    };

    // A cell of the quadtree (degrees); a default cell is the root.
    struct Cell {
        double top = kEdgeLatitude, bottom = -kEdgeLatitude;
        double left = -kEdgeLongitude, right = kEdgeLongitude;
        // The child (0 a, 1 b, 2 c, 3 d) that holds the point; the cell becomes it.
        int Descend(double latitude, double longitude);
        // The cell becomes its child (0 a .. 3 d).
        void Enter(int child);
    };
    static constexpr double kEdgeLatitude = 89.9999;
    static constexpr double kEdgeLongitude = 179.9999;

    // The nautical zone of a longitude (degrees east): "Etc/GMT", "Etc/GMT-10", "Etc/GMT+5".
    static std::string NauticalZone(double longitudeEast);

    ZoneBoundaries();
    ~ZoneBoundaries();
    ZoneBoundaries(const ZoneBoundaries&) = delete;
    ZoneBoundaries& operator=(const ZoneBoundaries&) = delete;

    // Maps the file and checks its head (signature, version, grid, zone ids, the counts and
    // sizes of its tables, the closing signature); false, and nothing held, when it is missing
    // or damaged there. The tables are checked as a look-up reads them.
    bool Open(const std::string& path);
    // The same over bytes that stay where they are while the object uses them.
    bool Parse(const char* data, std::size_t size);
    bool IsOpen() const { return data_ != nullptr; }

    // The zone a place keeps (degrees, north and east positive). Empty when no file is open, the
    // part of it the place needs is damaged (a child word that names nothing there, or points
    // back up the tree; a block out of the blob or malformed), or the position is no place on
    // Earth.
    std::string ZoneAt(double latitude, double longitudeEast) const;

    const std::vector<std::string>& Zones() const { return zones_; }
    std::uint32_t Grid() const { return grid_; }

    // The program's boundary file: the application names it at start-up, and it is opened at
    // the first look-up (an empty path forgets it). Program() is null while no file is named.
    static void SetProgramFile(const std::string& path);
    static const ZoneBoundaries* Program();

private:
    std::uint32_t ChildWord(std::uint32_t node, int child) const;
    // The zone of a point in a shared cell; false when the cell's block is damaged.
    bool SharedCellZone(std::uint32_t cell, const Cell& bounds, double latitude, double longitude,
                        std::string& zone) const;

    std::unique_ptr<fw::MappedFile> file_;
    const char* data_ = nullptr;
    std::size_t size_ = 0;
    std::uint32_t grid_ = 0;
    std::vector<std::string> zones_;
    std::uint32_t nodeCount_ = 0;
    std::size_t nodesAt_ = 0;   // offset of the child words
    std::uint32_t cellCount_ = 0;
    std::size_t cellsAt_ = 0;   // offset of the block ranges
    std::size_t blobAt_ = 0;
    std::uint32_t blobSize_ = 0;
};

// The raw time-zone boundaries of <raw>/time-zones/: the quadtree index (JSON) with its zone
// ids, and the polygons of its shared cells (one geobuf message per cell), looked up at their
// full resolution. The data builder makes the program's boundary file from them, and the
// checks of that file compare its look-ups with these.
#pragma once

#include "tools/geo/Geobuf.h"

#include <cstdint>
#include <string>
#include <vector>

namespace geo {

class RawZoneBoundaries {
public:
    // A child of a node: open sea, a further node, a cell kept whole by zones, or a cell whose
    // polygons are in the geobuf file.
    enum Kind { kSea, kNode, kWhole, kShared };
    struct Child {
        Kind kind = kSea;
        std::uint32_t index = 0;  // into nodes, wholes or shared
    };
    struct Node {
        Child children[4];  // a (north-east), b (north-west), c (south-west), d (south-east)
    };
    struct SharedCell {
        std::uint64_t offset = 0, length = 0;  // in the geobuf file
        std::string path;                       // the cell's path from the root ("abdc...")
    };

    // Reads time-zones/timezones-1970.geojson.index.json and .geo.dat under rawDir; false,
    // with the reason in error, when either is missing or malformed.
    bool Load(const std::string& rawDir, std::string& error);

    const std::vector<std::string>& Zones() const { return zones_; }
    // Nodes in an order where every node comes after its parent; the root is node 0.
    const std::vector<Node>& Nodes() const { return nodes_; }
    // The zone indexes of each whole cell (more than one where the zone is disputed).
    const std::vector<std::vector<std::uint32_t>>& Wholes() const { return wholes_; }
    const std::vector<SharedCell>& Shared() const { return shared_; }

    // The polygons of a shared cell.
    bool DecodeCell(std::size_t cell, GeobufCollection& out, std::string& error) const;

    // Every zone whose polygons hold the place (degrees, north and east positive), in the
    // file's order, the first being the one taken; the nautical zone at sea; nothing when the
    // position is no place on Earth or the cell does not decode.
    std::vector<std::string> ZonesAt(double latitude, double longitudeEast) const;

private:
    std::vector<std::string> zones_;
    std::vector<Node> nodes_;
    std::vector<std::vector<std::uint32_t>> wholes_;
    std::vector<SharedCell> shared_;
    std::string polygons_;  // the geobuf file
};

// Whether a point lies inside a feature's polygons by the even-odd rule over all their rings
// (coordinates as stored, degrees x 10^precision).
bool FeatureHolds(const GeobufFeature& feature, double x, double y);

} // namespace geo

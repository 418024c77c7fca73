// Encodes the polygons of one shared cell of the time-zone boundaries into its block of the
// program's boundary file (see astro/ZoneBoundaries.h): the points snapped to the cell's grid,
// the rings cut into arcs where the zones on their sides change, each arc stored once with the
// mask of the zones it borders and thinned by Douglas-Peucker within a tolerance. Neighbouring
// zones share the thinned arc, so no gap or overlap opens between them.
#pragma once

#include "astro/ZoneBoundaries.h"
#include "tools/geo/Geobuf.h"

#include <cstdint>
#include <map>
#include <string>

namespace geo {

struct CellEncoding {
    std::uint32_t grid = 8192;      // points per side of the cell
    double borderTolerance = 2e-4;  // degrees of latitude, for arcs between zones
    double seaTolerance = 2e-3;     // for arcs between a zone and the sea (or the cell's edge)
};

struct CellStats {
    std::size_t pointsIn = 0;   // points of the rings as given
    std::size_t arcs = 0;       // arcs written
    std::size_t pointsOut = 0;  // points written
};

// The block of a cell (bounds as the quadtree gives them) with its polygons; zoneIndex maps
// each zone id to its index in the file. False, with the reason in error, for a feature with
// an unknown zone or more zones than a block can name.
bool EncodeSharedCell(const GeobufCollection& polygons, const ZoneBoundaries::Cell& bounds,
                      const std::map<std::string, std::uint32_t>& zoneIndex, const CellEncoding& how,
                      std::string& block, CellStats& stats, std::string& error);

// Unsigned LEB128 and zig-zag varints, as the blocks hold them.
void PutVarint(std::string& out, std::uint32_t v);
void PutSigned(std::string& out, std::int32_t v);

} // namespace geo

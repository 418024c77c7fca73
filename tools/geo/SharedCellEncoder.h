// Encodes the polygons of one shared cell of the time-zone boundaries as the arcs of its block
// in the program's boundary file (ZoneBoundariesWriter writes the block): in four steps, the
// cell's zones, the rings' edges snapped to the cell's grid with the zones each borders, the
// edges joined into arcs where the zones on their sides change, and each arc thinned by
// Douglas-Peucker within a tolerance. Neighbouring zones share the thinned arc, so no gap or
// overlap opens between them.
#pragma once

#include "astro/ZoneBoundaries.h"
#include "astro/ZoneBoundariesWriter.h"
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

// The zones and arcs of a cell (bounds as the quadtree gives them) with its polygons; zoneIndex
// maps each zone id to its index in the file. False, with the reason in error, for a feature
// with an unknown zone or more zones than a block can name.
bool EncodeSharedCell(const GeobufCollection& polygons, const ZoneBoundaries::Cell& bounds,
                      const std::map<std::string, std::uint32_t>& zoneIndex, const CellEncoding& how,
                      ZoneBoundariesWriter::SharedCell& cell, CellStats& stats, std::string& error);

} // namespace geo

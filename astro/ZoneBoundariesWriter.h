// ZoneBoundariesWriter: the bytes of a time-zone boundary file in the layout ZoneBoundaries
// reads (see ZoneBoundaries.h): its zone ids, the quadtree's nodes and the shared cells' arcs.
// The data builder writes the program's "tzbound.rsx" with it. It refuses, with the reason,
// what the reader would take as damage, so that no file it writes is refused when read.
#pragma once

#include "astro/ZoneBoundaries.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class ZoneBoundariesWriter {
public:
    // A point on a shared cell's grid: x east and y north of the cell's south-west corner, in
    // units of 1/G of its width and height.
    struct GridPoint {
        std::uint32_t x = 0, y = 0;
    };
    // A border within a shared cell: bit i of the mask for each of the cell's zones that lies
    // on one side of it and not the other; two points or more.
    struct Arc {
        std::uint32_t mask = 0;
        std::vector<GridPoint> points;
    };
    // A shared cell: its zones (indexes into the file's zone ids; where two of them claim a
    // point, the first listed keeps it) and the arcs that bound them.
    struct SharedCell {
        std::vector<std::uint32_t> zones;
        std::vector<Arc> arcs;
    };

    explicit ZoneBoundariesWriter(std::uint32_t grid);

    // Each gives the index of what it adds: a zone id, a node (the child words a, b, c, d,
    // made with ZoneBoundaries' kinds: kSea, kNode | node, kWhole | zone, kShared | cell; the
    // first node added is the root) and a shared cell.
    std::uint32_t AddZone(const std::string& id);
    std::uint32_t AddNode(const std::array<std::uint32_t, 4>& children);
    std::uint32_t AddSharedCell(const SharedCell& cell);

    // The whole file; false, with the reason in error, when something added breaks a limit of
    // the layout or names what the file does not hold.
    bool Write(std::string& bytes, std::string& error) const;

private:
    // The cell's block appended to the blob; false with the reason for a cell the reader refuses.
    bool EncodeCell(const SharedCell& cell, std::string& error);

    std::uint32_t grid_;
    std::vector<std::string> zones_;
    std::vector<std::array<std::uint32_t, 4>> nodes_;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> cells_;  // offset and length in the blob
    std::string blob_;
    std::uint32_t zonesNamed_ = 0;  // one above the highest zone index a cell names
    std::string error_;             // the first cell refused
};

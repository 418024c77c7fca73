// Builds the program's time-zone boundary file "tzbound.rsx" from the raw boundaries in
// <raw>/time-zones/ (a quadtree index and the polygons of its shared cells): the same tree,
// each shared cell's polygons as thinned arcs on the cell's grid, written by ZoneBoundariesWriter
// (see astro/ZoneBoundaries.h).
#include "tools/DataBuilder.h"

#include "astro/ZoneBoundaries.h"
#include "astro/ZoneBoundariesWriter.h"
#include "tools/geo/RawZoneBoundaries.h"
#include "tools/geo/SharedCellEncoder.h"

#include <array>
#include <iostream>
#include <map>

namespace {

bool BuildZoneBoundaries(const DataBuildContext& ctx)
{
    geo::RawZoneBoundaries raw;
    std::string error;
    if (!raw.Load(ctx.rawDir, error)) {
        std::cerr << error << "\n";
        return false;
    }
    const geo::CellEncoding how;
    ZoneBoundariesWriter writer(how.grid);
    const std::vector<std::string>& zones = raw.Zones();
    std::map<std::string, std::uint32_t> zoneIndex;
    for (const std::string& id : zones) zoneIndex.emplace(id, writer.AddZone(id));
    for (const auto& node : raw.Nodes()) {
        std::array<std::uint32_t, 4> words{};
        for (int i = 0; i < 4; ++i) {
            const geo::RawZoneBoundaries::Child& child = node.children[i];
            switch (child.kind) {
            case geo::RawZoneBoundaries::kSea: words[i] = ZoneBoundaries::kSea; break;
            case geo::RawZoneBoundaries::kNode: words[i] = ZoneBoundaries::kNode | child.index; break;
            // A disputed cell names its zones in the order the data gives; the first is taken.
            case geo::RawZoneBoundaries::kWhole: words[i] = ZoneBoundaries::kWhole | raw.Wholes()[child.index][0]; break;
            case geo::RawZoneBoundaries::kShared: words[i] = ZoneBoundaries::kShared | child.index; break;
            }
        }
        writer.AddNode(words);
    }

    geo::CellStats stats;
    for (std::size_t i = 0; i < raw.Shared().size(); ++i) {
        const auto& shared = raw.Shared()[i];
        geo::GeobufCollection polygons;
        ZoneBoundaries::Cell bounds;
        for (char step : shared.path) bounds.Enter(step - 'a');
        ZoneBoundariesWriter::SharedCell cell;
        if (!raw.DecodeCell(i, polygons, error) || !geo::EncodeSharedCell(polygons, bounds, zoneIndex, how, cell, stats, error)) {
            std::cerr << "time-zone cell " << shared.path << ": " << error << "\n";
            return false;
        }
        writer.AddSharedCell(cell);
    }

    std::string bytes;
    if (!writer.Write(bytes, error)) {
        std::cerr << "cannot build " << ZoneBoundaries::kFileName << ": " << error << "\n";
        return false;
    }
    std::cout << ZoneBoundaries::kFileName << ": " << zones.size() << " zones, " << raw.Nodes().size() << " nodes, "
              << raw.Shared().size() << " shared cells, " << stats.arcs << " arcs, " << stats.pointsOut << " of "
              << stats.pointsIn << " points, " << bytes.size() << " bytes\n";
    return WriteFileAtomically(ctx.outDir + ZoneBoundaries::kFileName, bytes);
}

const DataBuilderRegistration registration("tzbound", 55, BuildZoneBoundaries);

} // namespace

// Builds the program's time-zone boundary file "tzbound.rsx" from the raw boundaries in
// <raw>/time-zones/ (a quadtree index and the polygons of its shared cells): the same tree,
// each shared cell's polygons as thinned arcs on the cell's grid (see astro/ZoneBoundaries.h).
#include "tools/DataBuilder.h"

#include "astro/ZoneBoundaries.h"
#include "framework/stream/PStream.h"
#include "tools/geo/RawZoneBoundaries.h"
#include "tools/geo/SharedCellEncoder.h"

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
    const std::vector<std::string>& zones = raw.Zones();
    std::map<std::string, std::uint32_t> zoneIndex;
    for (std::size_t i = 0; i < zones.size(); ++i) zoneIndex.emplace(zones[i], std::uint32_t(i));
    if (zones.size() > ZoneBoundaries::kMaxZones || raw.Nodes().size() > ZoneBoundaries::kMaxNodes ||
        raw.Shared().size() > ZoneBoundaries::kMaxCells) {
        std::cerr << "too many zones, nodes or cells for the boundary file\n";
        return false;
    }

    const geo::CellEncoding how;
    geo::CellStats stats;
    std::string blob;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> ranges;
    for (std::size_t i = 0; i < raw.Shared().size(); ++i) {
        const auto& cell = raw.Shared()[i];
        geo::GeobufCollection polygons;
        ZoneBoundaries::Cell bounds;
        for (char step : cell.path) bounds.Enter(step - 'a');
        std::string block;
        if (!raw.DecodeCell(i, polygons, error) || !geo::EncodeSharedCell(polygons, bounds, zoneIndex, how, block, stats, error)) {
            std::cerr << "time-zone cell " << cell.path << ": " << error << "\n";
            return false;
        }
        ranges.push_back({std::uint32_t(blob.size()), std::uint32_t(block.size())});
        blob += block;
    }

    fw::obytestream out;
    out.writeString(ZoneBoundaries::kSignature);
    out.writeWord32(ZoneBoundaries::kVersion);
    out.writeWord32(how.grid);
    out.writeWord32(std::uint32_t(zones.size()));
    for (const std::string& id : zones) {
        if (id.empty() || id.size() > ZoneBoundaries::kMaxZoneIdLength) {
            std::cerr << "zone id \"" << id << "\" cannot be stored\n";
            return false;
        }
        out.writeString(id);
    }
    out.writeWord32(std::uint32_t(raw.Nodes().size()));
    for (const auto& node : raw.Nodes())
        for (const auto& child : node.children) {
            switch (child.kind) {
            case geo::RawZoneBoundaries::kSea: out.writeWord32(ZoneBoundaries::kSea); break;
            case geo::RawZoneBoundaries::kNode: out.writeWord32(ZoneBoundaries::kNode | child.index); break;
            // A disputed cell names its zones in the order the data gives; the first is taken.
            case geo::RawZoneBoundaries::kWhole: out.writeWord32(ZoneBoundaries::kWhole | raw.Wholes()[child.index][0]); break;
            case geo::RawZoneBoundaries::kShared: out.writeWord32(ZoneBoundaries::kShared | child.index); break;
            }
        }
    out.writeWord32(std::uint32_t(ranges.size()));
    for (const auto& [offset, length] : ranges) {
        out.writeWord32(offset);
        out.writeWord32(length);
    }
    out.writeWord32(std::uint32_t(blob.size()));
    out.writeBytes(blob.data(), blob.size());
    out.writeString(ZoneBoundaries::kSignature);
    if (!out.good()) {
        std::cerr << "cannot build " << ZoneBoundaries::kFileName << "\n";
        return false;
    }
    const std::string bytes = out.take();
    std::cout << ZoneBoundaries::kFileName << ": " << zones.size() << " zones, " << raw.Nodes().size() << " nodes, "
              << ranges.size() << " shared cells, " << stats.arcs << " arcs, " << stats.pointsOut << " of "
              << stats.pointsIn << " points, " << bytes.size() << " bytes\n";
    return WriteFileAtomically(ctx.outDir + ZoneBoundaries::kFileName, bytes);
}

const DataBuilderRegistration registration("tzbound", 55, BuildZoneBoundaries);

} // namespace

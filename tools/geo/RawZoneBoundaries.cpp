/*
 * Loads the raw quadtree index (JSON, through Qt) and the whole geobuf polygon file into memory,
 * then answers which zones hold a point at full resolution. Load flattens the tree into nodes and
 * marks each child as sea, a further node, a whole cell listing zone indexes, or a shared cell
 * pointing at a byte range of the polygon file. DecodeCell decodes one such range on demand.
 * ZonesAt walks down from the root, decodes a shared cell when it reaches one, and tests each of
 * its features with FeatureHolds. Load must succeed before DecodeCell is used.
 */
#include "tools/geo/RawZoneBoundaries.h"

#include "astro/ZoneBoundaries.h"

#include <QByteArray>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>

namespace geo {

namespace {

// Joined to rawDir by plain concatenation, so rawDir has to end with a separator.
const char* const kIndexFile = "time-zones/timezones-1970.geojson.index.json";
const char* const kPolygonFile = "time-zones/timezones-1970.geojson.geo.dat";

} // namespace

bool RawZoneBoundaries::Load(const std::string& rawDir, std::string& error)
{
    QFile indexFile(QString::fromStdString(rawDir + kIndexFile));
    if (!indexFile.open(QIODevice::ReadOnly)) {
        error = "cannot read " + rawDir + kIndexFile;
        return false;
    }
    QJsonParseError parseError;
    const QJsonDocument index = QJsonDocument::fromJson(indexFile.readAll(), &parseError);
    // Any parse error gives a null document; a well-formed top-level array is rejected too,
    // because the zone list and the tree are read from an object.
    if (index.isNull() || !index.isObject()) {
        error = rawDir + kIndexFile + ": " + parseError.errorString().toStdString();
        return false;
    }
    std::ifstream polygons(rawDir + kPolygonFile, std::ios::binary);
    // The whole file is held in polygons_, and later calls decode cells out of it by offset; an
    // empty file counts as unreadable.
    polygons_.assign(std::istreambuf_iterator<char>(polygons), std::istreambuf_iterator<char>());
    if (!polygons || polygons_.empty()) {
        error = "cannot read " + rawDir + kPolygonFile;
        return false;
    }

    zones_.clear();
    // Whole cells number their zones by position in this list; a value that is not a string
    // becomes an empty id.
    for (const QJsonValue& id : index.object().value("timezones").toArray()) zones_.push_back(id.toString().toStdString());
    if (zones_.empty()) {
        error = "no zone ids in the index";
        return false;
    }
    // Cleared so that a second Load does not add to the first.
    nodes_.clear();
    wholes_.clear();
    shared_.clear();
    // Depth first, so that each node's index is above its parent's.
    std::function<bool(const QJsonObject&, const std::string&)> add = [&](const QJsonObject& object,
                                                                       const std::string& path) {
        // The node is kept by index rather than by reference, because the recursive calls below
        // grow nodes_ and can move its storage.
        const std::size_t self = nodes_.size();
        nodes_.emplace_back();
        // Letters in the order of Node::children.
        static const char* const keys[4] = {"a", "b", "c", "d"};
        for (int i = 0; i < 4; ++i) {
            const QJsonValue v = object.value(keys[i]);
            Child c;
            if (v.isUndefined()) {
                c.kind = kSea;
            } else if (v.isArray()) {
                std::vector<std::uint32_t> list;
                for (const QJsonValue& z : v.toArray()) {
                    // A value that is not an integer reads as -1 and fails the range check.
                    const int n = z.toInt(-1);
                    if (n < 0 || std::size_t(n) >= zones_.size()) {
                        error = "zone index out of range at " + path + keys[i];
                        return false;
                    }
                    list.push_back(std::uint32_t(n));
                }
                if (list.empty()) {
                    error = "empty zone list at " + path + keys[i];
                    return false;
                }
                c.kind = kWhole;
                c.index = std::uint32_t(wholes_.size());
                wholes_.push_back(list);
            } else if (v.isObject() && v.toObject().contains("pos")) {
                const double pos = v.toObject().value("pos").toDouble(-1), len = v.toObject().value("len").toDouble(-1);
                // Missing or non-numeric pos and len read as -1. Example: pos 100 with len 50 in a
                // 140-byte file fails, since 150 > 140.
                if (pos < 0 || len <= 0 || pos + len > double(polygons_.size())) {
                    error = "polygon range out of the file at " + path + keys[i];
                    return false;
                }
                c.kind = kShared;
                c.index = std::uint32_t(shared_.size());
                // The path lists the child letters from the root, such as "abd"; the builder
                // re-enters a cell along it to get the cell's bounds.
                shared_.push_back({std::uint64_t(pos), std::uint64_t(len), path + keys[i]});
            } else if (v.isObject()) {
                c.kind = kNode;
                // The child will be appended next, so the current size is its index, and its own
                // children get later indexes.
                c.index = std::uint32_t(nodes_.size());
                if (!add(v.toObject(), path + keys[i])) return false;
            } else {
                error = "unexpected node at " + path + keys[i];
                return false;
            }
            nodes_[self].children[i] = c;
        }
        return true;
    };
    // If "lookup" is missing it reads as an empty object, which gives a root whose four children
    // are all sea.
    return add(index.object().value("lookup").toObject(), "");
}

bool RawZoneBoundaries::DecodeCell(std::size_t cell, GeobufCollection& out, std::string& error) const
{
    // A cell number out of range throws; the bytes are decoded again on every call.
    const SharedCell& c = shared_.at(cell);
    return DecodeGeobuf(polygons_.data() + c.offset, std::size_t(c.length), out, error);
}

// Casts a ray toward growing x and flips the result at each edge it crosses, closing every ring
// from its last point back to its first. All polygons are counted together, so holes flip the
// result back, and a point covered twice counts as outside. In a square from 0 to 10, the point
// (5, 5) crosses only the edge at x = 10.
bool FeatureHolds(const GeobufFeature& feature, double x, double y)
{
    bool inside = false;
    for (const GeobufPolygon& polygon : feature.polygons)
        for (const GeobufRing& ring : polygon)
            for (std::size_t i = 0, n = ring.size(); i < n; ++i) {
                const GeobufPoint& a = ring[i];
                const GeobufPoint& b = ring[(i + 1) % n];
                // The half-open test never takes a level edge, so the division below is never by
                // zero, and a vertex exactly at y is counted on one side only.
                if ((double(a.y) > y) != (double(b.y) > y)) {
                    const double cx = double(a.x) + (y - double(a.y)) * double(b.x - a.x) / double(b.y - a.y);
                    if (x < cx) inside = !inside;
                }
            }
    return inside;
}

std::vector<std::string> RawZoneBoundaries::ZonesAt(double latitude, double longitudeEast) const
{
    // NaN fails these comparisons as well, so it gives an empty list.
    if (nodes_.empty() || !(std::fabs(latitude) <= 90.0) || !(std::fabs(longitudeEast) <= 180.0)) return {};
    // Clamped onto the tree's edge for the descent, while the nautical fallbacks below still use
    // the unclamped longitude.
    const double lat = std::fmax(-ZoneBoundaries::kEdgeLatitude, std::fmin(ZoneBoundaries::kEdgeLatitude, latitude));
    const double lon = std::fmax(-ZoneBoundaries::kEdgeLongitude, std::fmin(ZoneBoundaries::kEdgeLongitude, longitudeEast));
    ZoneBoundaries::Cell cell;
    std::size_t node = 0;
    // The loop ends only by returning; each kNode step moves to a higher node index, because Load
    // numbers children after their parents.
    for (;;) {
        const Child& c = nodes_[node].children[cell.Descend(lat, lon)];
        switch (c.kind) {
        case kSea: return {ZoneBoundaries::NauticalZone(longitudeEast)};
        case kNode: node = c.index; continue;
        case kWhole: {
            std::vector<std::string> ids;
            for (std::uint32_t z : wholes_[c.index]) ids.push_back(zones_[z]);
            return ids;
        }
        case kShared: {
            GeobufCollection polygons;
            std::string error;
            if (!DecodeCell(c.index, polygons, error)) return {};
            // Converts the point to stored units: with precision 6, longitude 12.5 becomes
            // 12500000.
            const double scale = std::pow(10.0, polygons.precision);
            std::vector<std::string> ids;
            for (const GeobufFeature& f : polygons.features)
                if (FeatureHolds(f, lon * scale, lat * scale)) ids.push_back(f.tzid);
            // A point in a shared cell that no feature holds is given the nautical zone, just as
            // at sea.
            if (ids.empty()) ids.push_back(ZoneBoundaries::NauticalZone(longitudeEast));
            return ids;
        }
        }
    }
}

} // namespace geo

// Geobuf: Mapbox's protocol-buffer form of GeoJSON, in which the raw time-zone boundaries come
// (one feature collection per quadtree cell). Only what those files use is read: a feature
// collection of Polygon and MultiPolygon features with string properties.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace geo {

// A point as stored: longitude and latitude times 10^precision.
struct GeobufPoint {
    std::int64_t x = 0, y = 0;
    bool operator==(const GeobufPoint& p) const { return x == p.x && y == p.y; }
    bool operator<(const GeobufPoint& p) const { return x != p.x ? x < p.x : y < p.y; }
};
// A closed ring; the first point is not repeated at its end.
using GeobufRing = std::vector<GeobufPoint>;
// The outer ring, then the holes.
using GeobufPolygon = std::vector<GeobufRing>;

struct GeobufFeature {
    std::string tzid;  // the property "tzid"; empty when the feature has none
    std::vector<GeobufPolygon> polygons;
};

struct GeobufCollection {
    int precision = 6;  // coordinates are degrees x 10^precision
    std::vector<GeobufFeature> features;
};

// Decodes one message holding a feature collection. False, with the reason in error, when the
// bytes are not one (truncated field, a geometry other than polygons, lengths that do not
// match the coordinates).
bool DecodeGeobuf(const char* data, std::size_t size, GeobufCollection& out, std::string& error);

} // namespace geo

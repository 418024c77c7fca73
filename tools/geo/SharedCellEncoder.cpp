#include "tools/geo/SharedCellEncoder.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

namespace geo {

namespace {

// A grid point packed into one word: x in the high half, y in the low.
using Point = std::uint64_t;
Point Pack(std::int64_t x, std::int64_t y) { return (std::uint64_t(x) << 32) | std::uint64_t(y); }
std::int64_t X(Point p) { return std::int64_t(p >> 32); }
std::int64_t Y(Point p) { return std::int64_t(p & 0xffffffffu); }

struct EdgeHash {
    std::size_t operator()(const std::pair<Point, Point>& e) const
    {
        return std::hash<std::uint64_t>()(e.first * 0x9e3779b97f4a7c15ull ^ e.second);
    }
};

// Each edge of the grid (its two ends, the lower first) with the mask of the cell's zones
// that lie on exactly one side of it.
using Edges = std::unordered_map<std::pair<Point, Point>, std::uint32_t, EdgeHash>;

// An arc traced through the edges: the zones it borders and its points on the grid; a loop
// ends where it began.
struct TracedArc {
    std::uint32_t mask;
    std::vector<Point> points;
    bool loop;
};

// The cell's zones in the order their features come (the first holding a point wins), as
// indexes of the file, and each zone id's bit in the cell. False for a zone the file does not
// hold or more zones than a block can name.
bool CellZones(const GeobufCollection& polygons, const std::map<std::string, std::uint32_t>& zoneIndex,
               std::vector<std::uint32_t>& zones, std::map<std::string, std::uint32_t>& local, std::string& error)
{
    for (const GeobufFeature& f : polygons.features) {
        if (local.count(f.tzid)) continue;
        const auto it = zoneIndex.find(f.tzid);
        if (it == zoneIndex.end()) {
            error = "unknown zone \"" + f.tzid + "\"";
            return false;
        }
        if (zones.size() == ZoneBoundaries::kMaxCellZones) {
            error = "more zones in one cell than a block can name";
            return false;
        }
        local[f.tzid] = std::uint32_t(zones.size());
        zones.push_back(it->second);
    }
    return true;
}

// Every edge of every ring snapped to the grid, with the zones that lie on exactly one side
// of it: an edge that two polygons of one zone share borders nothing.
Edges GridEdges(const GeobufCollection& polygons, const std::map<std::string, std::uint32_t>& local,
                const ZoneBoundaries::Cell& bounds, std::uint32_t gridPoints, CellStats& stats)
{
    const double scale = std::pow(10.0, polygons.precision);
    const double width = bounds.right - bounds.left, height = bounds.top - bounds.bottom;
    const std::int64_t grid = gridPoints;
    const auto snap = [&](const GeobufPoint& p) {
        const double gx = std::round((double(p.x) / scale - bounds.left) / width * grid);
        const double gy = std::round((double(p.y) / scale - bounds.bottom) / height * grid);
        return Pack(std::clamp<std::int64_t>(std::int64_t(gx), 0, grid), std::clamp<std::int64_t>(std::int64_t(gy), 0, grid));
    };
    Edges edges;
    for (const GeobufFeature& f : polygons.features) {
        const std::uint32_t bit = 1u << local.at(f.tzid);
        for (const GeobufPolygon& polygon : f.polygons)
            for (const GeobufRing& ring : polygon) {
                stats.pointsIn += ring.size();
                std::vector<Point> points;
                for (const GeobufPoint& p : ring) {
                    const Point q = snap(p);
                    if (points.empty() || points.back() != q) points.push_back(q);
                }
                while (points.size() > 1 && points.back() == points.front()) points.pop_back();
                if (points.size() < 3) continue;
                for (std::size_t i = 0; i < points.size(); ++i) {
                    const Point a = points[i], b = points[(i + 1) % points.size()];
                    edges[{std::min(a, b), std::max(a, b)}] ^= bit;
                }
            }
    }
    return edges;
}

// The edges joined into arcs: a point where the count of edges is not two, or where the zones
// bordered change, ends the arcs that meet there; what is left are rings that meet nothing,
// closed arcs.
std::vector<TracedArc> TraceArcs(const Edges& edges)
{
    std::map<Point, std::vector<std::pair<Point, std::uint32_t>>> around;
    for (const auto& [e, mask] : edges)
        if (mask) {
            around[e.first].push_back({e.second, mask});
            around[e.second].push_back({e.first, mask});
        }
    for (auto& [p, list] : around) std::sort(list.begin(), list.end());
    const auto junction = [&](Point p) {
        const auto& list = around.at(p);
        return list.size() != 2 || list[0].second != list[1].second;
    };
    std::set<std::pair<Point, Point>> used;
    const auto take = [&](Point a, Point b) { return used.insert({std::min(a, b), std::max(a, b)}).second; };
    // The next point along a run of two-edge points, coming from `from`.
    const auto onward = [&](Point at, Point from) {
        const auto& list = around.at(at);
        return list[0].first == from ? list[1].first : list[0].first;
    };

    std::vector<TracedArc> arcs;
    for (const auto& [start, list] : around) {
        if (!junction(start)) continue;
        for (const auto& [next, mask] : list) {
            if (!take(start, next)) continue;
            TracedArc arc{mask, {start, next}, false};
            Point from = start, at = next;
            while (!junction(at)) {
                const Point to = onward(at, from);
                if (!take(at, to)) break;
                arc.points.push_back(to);
                from = at;
                at = to;
            }
            arcs.push_back(std::move(arc));
        }
    }
    for (const auto& [start, list] : around) {
        if (!take(start, list[0].first)) continue;
        TracedArc arc{list[0].second, {start, list[0].first}, true};
        Point from = start, at = list[0].first;
        while (at != start) {
            const Point to = onward(at, from);
            if (!take(at, to) && to != start) break;
            arc.points.push_back(to);
            from = at;
            at = to;
        }
        arcs.push_back(std::move(arc));
    }
    return arcs;
}

// Douglas-Peucker over points[first..last] with both ends kept: marks the points to keep.
// Distances in degrees of latitude (x scaled by kx, y by ky).
void Thin(const std::vector<Point>& points, std::size_t first, std::size_t last, double tolerance, double kx,
          double ky, std::vector<char>& keep)
{
    std::vector<std::pair<std::size_t, std::size_t>> spans{{first, last}};
    while (!spans.empty()) {
        const auto [a, b] = spans.back();
        spans.pop_back();
        if (b <= a + 1) continue;
        const double ax = X(points[a]) * kx, ay = Y(points[a]) * ky;
        const double dx = X(points[b]) * kx - ax, dy = Y(points[b]) * ky - ay;
        const double length = std::hypot(dx, dy);
        double worst = -1;
        std::size_t worstAt = a;
        for (std::size_t i = a + 1; i < b; ++i) {
            const double px = X(points[i]) * kx - ax, py = Y(points[i]) * ky - ay;
            const double d = length > 0 ? std::fabs(dx * py - dy * px) / length : std::hypot(px, py);
            if (d > worst) {
                worst = d;
                worstAt = i;
            }
        }
        if (worst > tolerance) {
            keep[worstAt] = 1;
            spans.push_back({a, worstAt});
            spans.push_back({worstAt, b});
        }
    }
}

// Each arc thinned within its tolerance (a closed arc about its first point and the point
// farthest from it); an arc left enclosing nothing is dropped.
std::vector<ZoneBoundariesWriter::Arc> ThinArcs(const std::vector<TracedArc>& arcs, const ZoneBoundaries::Cell& bounds,
                                                const CellEncoding& how, CellStats& stats)
{
    const double middle = (bounds.top + bounds.bottom) / 2 * M_PI / 180.0;
    const double kx = (bounds.right - bounds.left) / double(how.grid) * std::cos(middle);
    const double ky = (bounds.top - bounds.bottom) / double(how.grid);
    std::vector<ZoneBoundariesWriter::Arc> thinned;
    for (const TracedArc& arc : arcs) {
        const double tolerance = (arc.mask & (arc.mask - 1)) ? how.borderTolerance : how.seaTolerance;
        std::vector<char> keep(arc.points.size(), 0);
        keep.front() = keep.back() = 1;
        const std::size_t last = arc.points.size() - 1;
        if (arc.loop) {
            std::size_t far = 0;
            double farthest = -1;
            for (std::size_t i = 1; i < last; ++i) {
                const double d = std::hypot((X(arc.points[i]) - X(arc.points[0])) * kx, (Y(arc.points[i]) - Y(arc.points[0])) * ky);
                if (d > farthest) {
                    farthest = d;
                    far = i;
                }
            }
            keep[far] = 1;
            Thin(arc.points, 0, far, tolerance, kx, ky, keep);
            Thin(arc.points, far, last, tolerance, kx, ky, keep);
        } else {
            Thin(arc.points, 0, last, tolerance, kx, ky, keep);
        }
        ZoneBoundariesWriter::Arc out{arc.mask, {}};
        for (std::size_t i = 0; i < arc.points.size(); ++i)
            if (keep[i]) out.points.push_back({std::uint32_t(X(arc.points[i])), std::uint32_t(Y(arc.points[i]))});
        // A closed arc of fewer than three corners, or an arc that ends where it began with
        // nothing between, encloses nothing.
        const auto& p = out.points;
        if ((arc.loop && p.size() < 4) || (p.size() == 2 && p[0].x == p[1].x && p[0].y == p[1].y)) continue;
        stats.pointsOut += p.size();
        thinned.push_back(std::move(out));
    }
    stats.arcs += thinned.size();
    return thinned;
}

} // namespace

bool EncodeSharedCell(const GeobufCollection& polygons, const ZoneBoundaries::Cell& bounds,
                      const std::map<std::string, std::uint32_t>& zoneIndex, const CellEncoding& how,
                      ZoneBoundariesWriter::SharedCell& cell, CellStats& stats, std::string& error)
{
    cell = {};
    std::map<std::string, std::uint32_t> local;
    if (!CellZones(polygons, zoneIndex, cell.zones, local, error)) return false;
    const Edges edges = GridEdges(polygons, local, bounds, how.grid, stats);
    cell.arcs = ThinArcs(TraceArcs(edges), bounds, how, stats);
    return true;
}

} // namespace geo

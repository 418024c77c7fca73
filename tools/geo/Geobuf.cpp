/*
 * Decodes one geobuf message into a GeobufCollection with a small protocol-buffer cursor, Reader,
 * that records failure instead of stopping. DecodeGeobuf reads the top-level keys, the precision
 * and the feature collection, and keeps each feature as an unread view of its bytes. It decodes
 * them only after the whole message has been read, passing each one to ReadFeature along with the
 * key table. ReadFeature hands its geometry to ReadGeometry, which rebuilds rings from zigzagged,
 * delta-coded coordinates and the ring lengths. Fields that are not used are skipped by wire type,
 * and a failure returns false with a reason in error.
 */
#include "tools/geo/Geobuf.h"

#include <cmath>

namespace geo {

namespace {

// A protocol-buffer message read field by field; a read past its end sets failed.
struct Reader {
    // The next unread byte; Varint, Sub and Advance check it against end before moving it.
    const unsigned char* p;
    const unsigned char* end;
    // Once this is set, AtEnd reports true, so every loop over fields stops; the callers then
    // check failed to tell a truncated message from a finished one.
    bool failed = false;

    bool AtEnd() const { return p >= end || failed; }

    // Reads base-128 groups of seven bits, low group first, while the top bit is set: bytes 0x96
    // 0x01 give 0x16 | (1 << 7) = 150. Running out of bytes, or a tenth byte still flagged as
    // continuing, sets failed and yields 0.
    std::uint64_t Varint()
    {
        std::uint64_t v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            if (p >= end) break;
            const unsigned char c = *p++;
            v |= std::uint64_t(c & 0x7f) << shift;
            if (!(c & 0x80)) return v;
        }
        failed = true;
        return 0;
    }

    // The next field's number and wire type.
    bool Key(int& field, int& type)
    {
        // The field number sits above three bits of wire type: key 34 gives field 4, wire type 2.
        const std::uint64_t key = Varint();
        field = int(key >> 3);
        type = int(key & 7);
        return !failed;
    }

    // A length-delimited field's bytes.
    Reader Sub()
    {
        const std::uint64_t n = Varint();
        // A length beyond the remaining bytes fails this reader and returns an empty reader that
        // has already failed, so any loop over it stops at once.
        if (failed || n > std::uint64_t(end - p)) {
            failed = true;
            return Reader{end, end, true};
        }
        // The sub-reader views the same buffer, and this reader moves past those bytes whether or
        // not they are read later.
        Reader r{p, p + n};
        p += n;
        return r;
    }

    void Skip(int type)
    {
        // Wire types 0, 1, 2 and 5 are skipped by their size; any other type, including groups,
        // sets failed because the message cannot be walked past it.
        switch (type) {
        case 0: Varint(); break;
        case 1: Advance(8); break;
        case 2: Sub(); break;
        case 5: Advance(4); break;
        default: failed = true;
        }
    }

    void Advance(std::size_t n)
    {
        if (n > std::size_t(end - p)) failed = true;
        else p += n;
    }

    std::string Text()
    {
        // A bad length gives an empty string; the bytes are copied as they stand, with no check of
        // their encoding.
        Reader r = Sub();
        return failed ? std::string() : std::string(reinterpret_cast<const char*>(r.p), r.end - r.p);
    }
};

std::int64_t ZigZag(std::uint64_t v)
{
    // Undoes zigzag coding, which maps 0, -1, 1, -2 to 0, 1, 2, 3: 3 gives 1 ^ -1 = -2, and 4
    // gives 2 ^ 0 = 2.
    return static_cast<std::int64_t>(v >> 1) ^ -static_cast<std::int64_t>(v & 1);
}

// Geometry types of the format.
enum { kPolygon = 4, kMultiPolygon = 5 };

// Fields may come in any order, so type, lengths and coordinates are gathered first and the rings
// are built afterwards; the polygons are appended to the caller's list.
bool ReadGeometry(Reader r, std::vector<GeobufPolygon>& polygons, std::string& error)
{
    std::uint64_t type = 0;
    std::vector<std::uint64_t> lengths;
    std::vector<std::int64_t> coords;
    // Tells an absent length field (all points form one ring) from one that is present.
    bool haveLengths = false;
    while (!r.AtEnd()) {
        int field, wire;
        if (!r.Key(field, wire)) break;
        if (field == 1 && wire == 0) {
            type = r.Varint();
        } else if (field == 2 && wire == 2) {
            haveLengths = true;
            // Packed varints; a second length field appends to the first.
            for (Reader s = r.Sub(); !s.AtEnd();) lengths.push_back(s.Varint());
        } else if (field == 3 && wire == 2) {
            // Pairs of x then y, still deltas until ring sums them.
            for (Reader s = r.Sub(); !s.AtEnd();) coords.push_back(ZigZag(s.Varint()));
        } else {
            r.Skip(wire);
        }
    }
    if (r.failed) {
        error = "truncated geometry";
        return false;
    }
    if (coords.size() % 2) {
        error = "odd number of coordinates";
        return false;
    }
    const std::size_t points = coords.size() / 2;
    std::size_t next = 0;  // the next point to read
    // One ring of n points, each delta-coded from the one before (the first from 0, 0).
    const auto ring = [&](std::uint64_t n, GeobufRing& out) {
        // A ring that asks for more points than remain fails instead of reading past coords.
        if (n > points - next) return false;
        // Each ring restarts its sums: deltas (10, 20), (5, -3) give the points (10, 20) and (15,
        // 17).
        std::int64_t x = 0, y = 0;
        for (std::uint64_t i = 0; i < n; ++i, ++next) {
            x += coords[2 * next];
            y += coords[2 * next + 1];
            out.push_back({x, y});
        }
        return true;
    };
    bool ok = true;
    if (type == kPolygon) {
        GeobufPolygon polygon;
        if (!haveLengths) lengths.push_back(points);
        for (std::uint64_t n : lengths) {
            polygon.emplace_back();
            // After one ring fails, the later rings stay empty, but the polygon is still kept
            // until the check below rejects the geometry.
            ok = ok && ring(n, polygon.back());
        }
        polygons.push_back(std::move(polygon));
    } else if (type == kMultiPolygon) {
        if (!haveLengths) {
            GeobufPolygon polygon(1);
            ok = ring(points, polygon[0]);
            polygons.push_back(std::move(polygon));
        } else {
            // The number of polygons, then for each its number of rings and their lengths.
            std::size_t j = 0;
            // Lengths 2, 1, 4, 2, 3, 5 read as two polygons: one with a ring of 4 points, then one
            // with rings of 3 and 5 points. An empty list gives no polygons.
            const std::uint64_t count = lengths.empty() ? 0 : lengths[j++];
            for (std::uint64_t k = 0; ok && k < count; ++k) {
                if (j >= lengths.size()) {
                    ok = false;
                    break;
                }
                const std::uint64_t rings = lengths[j++];
                GeobufPolygon polygon;
                for (std::uint64_t l = 0; ok && l < rings; ++l) {
                    if (j >= lengths.size()) {
                        ok = false;
                        break;
                    }
                    polygon.emplace_back();
                    ok = ring(lengths[j++], polygon.back());
                }
                polygons.push_back(std::move(polygon));
            }
        }
    } else {
        error = "geometry of type " + std::to_string(type) + " where polygons were expected";
        return false;
    }
    // Every point must fall in some ring: 10 points with lengths 4 and 4 fail as much as too few
    // points do.
    if (!ok || next != points) {
        error = "ring lengths that do not match the coordinates";
        return false;
    }
    return true;
}

// A feature: its geometry, and the property tzid among its key and value indexes.
bool ReadFeature(Reader r, const std::vector<std::string>& keys, GeobufFeature& feature, std::string& error)
{
    // Values are kept in field order so that a property's value index points into this list.
    std::vector<std::string> values;
    std::vector<std::uint64_t> properties;
    bool haveGeometry = false;
    while (!r.AtEnd()) {
        int field, wire;
        if (!r.Key(field, wire)) break;
        if (field == 1 && wire == 2) {
            // A second geometry field would add its polygons to the same feature.
            if (!ReadGeometry(r.Sub(), feature.polygons, error)) return false;
            haveGeometry = true;
        } else if (field == 13 && wire == 2) {
            std::string value;
            for (Reader v = r.Sub(); !v.AtEnd();) {
                int f, w;
                if (!v.Key(f, w)) break;
                // Only a value's string field is kept; any other kind leaves an empty string in
                // its slot, so the later value indexes still line up.
                if (f == 1 && w == 2) value = v.Text();
                else v.Skip(w);
            }
            values.push_back(value);
        } else if (field == 14 && wire == 2) {
            for (Reader s = r.Sub(); !s.AtEnd();) properties.push_back(s.Varint());
        } else {
            r.Skip(wire);
        }
    }
    if (r.failed || !haveGeometry) {
        error = r.failed ? "truncated feature" : "feature without a geometry";
        return false;
    }
    // Read as pairs of key index and value index, ignoring an odd last entry and indexes out of
    // range; the last tzid wins. With keys {"tzid"}, properties 0, 1 take values[1].
    for (std::size_t i = 0; i + 1 < properties.size(); i += 2)
        if (properties[i] < keys.size() && keys[properties[i]] == "tzid" && properties[i + 1] < values.size())
            feature.tzid = values[properties[i + 1]];
    return true;
}

} // namespace

bool DecodeGeobuf(const char* data, std::size_t size, GeobufCollection& out, std::string& error)
{
    // Reset first; a failing feature still leaves the features decoded before it in out.
    out = GeobufCollection();
    const auto* bytes = reinterpret_cast<const unsigned char*>(data);
    Reader r{bytes, bytes + size};
    std::vector<std::string> keys;
    std::vector<Reader> features;
    bool haveCollection = false;
    while (!r.AtEnd()) {
        int field, wire;
        if (!r.Key(field, wire)) break;
        if (field == 1 && wire == 2) {
            // A feature's key index refers to this position in message order.
            keys.push_back(r.Text());
        } else if (field == 3 && wire == 0) {
            // When this field is absent, the precision keeps the default set by the reset.
            out.precision = int(r.Varint());
        } else if (field == 4 && wire == 2) {
            haveCollection = true;
            for (Reader c = r.Sub(); !c.AtEnd();) {
                int f, w;
                if (!c.Key(f, w)) break;
                if (f == 1 && w == 2) features.push_back(c.Sub());
                else c.Skip(w);
                // Passes a failure inside the collection on to the message reader, so a cut-off
                // feature list is reported as a truncated message rather than just ending the
                // list.
                if (c.failed) r.failed = true;
            }
        } else {
            r.Skip(wire);
        }
    }
    // A message that holds no field 4 fails even when it is otherwise well formed.
    if (r.failed || !haveCollection) {
        error = r.failed ? "truncated message" : "no feature collection";
        return false;
    }
    if (out.precision < 0 || out.precision > 12) {
        error = "precision out of range";
        return false;
    }
    // Keys come before the collection in the message, but are read whole first all the same.
    for (const Reader& f : features) {
        out.features.emplace_back();
        // The first feature that fails stops decoding, and its reason is left in error.
        if (!ReadFeature(f, keys, out.features.back(), error)) return false;
    }
    return true;
}

} // namespace geo

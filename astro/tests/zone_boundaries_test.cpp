// The time-zone boundary file and its look-up: a small committed file pins the layout (a whole
// cell, a node below the root, open sea, and a cell two zones share with sea around them and a
// corner both claim), the writer makes that file byte for byte and refuses what a reader would
// take as damage, a damaged file is refused or answers nothing, and a place at sea keeps the
// nautical zone of its longitude.
#include "astro/ZoneBoundaries.h"
#include "astro/ZoneBoundariesWriter.h"
#include "framework/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>

namespace {

const std::string kFixture = std::string(STELLUM_SOURCE_DIR) + "/astro/tests/data/zone_boundaries.rsx";

// Offsets in the fixture: the signature, the version and grid words, the six zone ids after
// their count, then the two nodes' child words, the one cell's range, and its block.
constexpr std::size_t kVersionAt = 4 + 49;
constexpr std::size_t kGridAt = kVersionAt + 4;
constexpr std::size_t kNodesAt = kGridAt + 4 + 4 + (4 + 13) + (4 + 16) + (4 + 19) + (4 + 15) + (4 + 19) + (4 + 16) + 4;
constexpr std::size_t kBlockAt = kNodesAt + 2 * 16 + 4 + 8 + 4;
constexpr std::size_t kBlockLength = 42;

std::string Fixture()
{
    std::string bytes;
    EXPECT_TRUE(testsupport::ReadCommittedFile(kFixture, bytes));
    return bytes;
}

void PutWord(std::string& bytes, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) bytes[at + i] = char(v >> (8 * i));
}

TEST(ZoneBoundaries, CommittedFileAnswersEachKindOfCell)
{
    const std::string bytes = Fixture();
    ZoneBoundaries b;
    ASSERT_TRUE(b.Parse(bytes.data(), bytes.size()));
    EXPECT_EQ(b.Grid(), 16u);
    ASSERT_EQ(b.Zones().size(), 6u);
    const struct {
        double latitude, longitude;
        const char* zone;
    } cases[] = {
        {50, 10, "Europe/Berlin"},          // a cell kept whole under the root
        {0, 0, "Europe/Berlin"},            // the middle belongs to the north-east
        {60, -50, "America/Toronto"},       // a whole cell one node down
        {20, -100, "America/Mexico_City"},
        {20, -50, "America/New_York"},
        {60, -120, "Etc/GMT+8"},            // sea one node down
        {-30, -60, "Etc/GMT+4"},            // sea under the root
        {-45, 60, "Australia/Sydney"},      // the shared cell: west of the border
        {-45, 100, "Australia/Lord_Howe"},  // east of it
        {-45, 20, "Etc/GMT-1"},             // in the shared cell but in no zone: at sea
        {-11, 157, "Australia/Sydney"},     // claimed by both: the cell's first zone
        {-80, 60, "Etc/GMT-4"},
        {90, 180, "Europe/Berlin"},         // the poles and the date line lie in the root cell
        {-90, -180, "Etc/GMT+12"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(b.ZoneAt(c.latitude, c.longitude), c.zone) << c.latitude << ", " << c.longitude;
    EXPECT_EQ(b.ZoneAt(91, 0), "") << "no place on Earth";
    EXPECT_EQ(b.ZoneAt(0, std::nan("")), "");

    // Opened from a file it answers the same.
    testsupport::TempDir dir;
    ASSERT_TRUE(testsupport::WriteFileBytes(dir.file("tzbound.rsx"), bytes));
    ZoneBoundaries opened;
    ASSERT_TRUE(opened.Open(dir.file("TZBOUND.RSX"))) << "the name matched ignoring case";
    EXPECT_EQ(opened.ZoneAt(-45, 100), "Australia/Lord_Howe");
}

// The committed file's content as the writer is given it: the six zones, the root (Berlin whole
// to the north-east, a node to the north-west, sea to the south-west, the shared cell to the
// south-east) and the node below it, and the shared cell's arcs on its 16-point grid: Sydney's
// square west of the border, the border, Lord Howe's square east of it, and a corner that
// both claim.
ZoneBoundariesWriter FixtureWriter()
{
    using W = ZoneBoundariesWriter;
    W w(16);
    for (const char* id : {"Europe/Berlin", "Australia/Sydney", "Australia/Lord_Howe", "America/Toronto",
                           "America/Mexico_City", "America/New_York"})
        w.AddZone(id);
    w.AddNode({ZoneBoundaries::kWhole | 0, ZoneBoundaries::kNode | 1, ZoneBoundaries::kSea, ZoneBoundaries::kShared | 0});
    w.AddNode({ZoneBoundaries::kWhole | 3, ZoneBoundaries::kSea, ZoneBoundaries::kWhole | 4, ZoneBoundaries::kWhole | 5});
    w.AddSharedCell({{1, 2},
                     {{1, {{8, 4}, {4, 4}, {4, 12}, {8, 12}}},
                      {3, {{8, 12}, {8, 4}}},
                      {2, {{8, 4}, {12, 4}, {12, 12}, {8, 12}}},
                      {3, {{13, 13}, {15, 13}, {15, 15}, {13, 15}, {13, 13}}}}});
    return w;
}

TEST(ZoneBoundaries, WriterMakesTheCommittedFile)
{
    std::string bytes, error;
    ASSERT_TRUE(FixtureWriter().Write(bytes, error)) << error;
    EXPECT_EQ(bytes, Fixture());
}

// Each of these the writer refuses with its reason and writes nothing.
TEST(ZoneBoundaries, WriterRefusesWhatAReaderTakesAsDamage)
{
    using W = ZoneBoundariesWriter;
    const struct {
        const char* what;
        std::function<void(W&)> spoil;
    } cases[] = {
        {"a zone id longer than a reader takes", [](W& w) { w.AddZone(std::string(65, 'Z')); }},
        {"an empty zone id", [](W& w) { w.AddZone(""); }},
        {"more zones in a cell than a block names", [](W& w) { w.AddSharedCell({std::vector<std::uint32_t>(33, 1), {}}); }},
        {"a cell naming a zone the file has not", [](W& w) { w.AddSharedCell({{1, 6}, {}}); }},
        {"an arc bordering a zone the cell has not", [](W& w) { w.AddSharedCell({{1, 2}, {{4, {{0, 0}, {1, 1}}}}}); }},
        {"an arc of one point", [](W& w) { w.AddSharedCell({{1, 2}, {{1, {{0, 0}}}}}); }},
        {"a point beyond the grid", [](W& w) { w.AddSharedCell({{1, 2}, {{1, {{0, 0}, {17, 0}}}}}); }},
        {"a node pointing back up the tree", [](W& w) { w.AddNode({ZoneBoundaries::kNode | 1, 0, 0, 0}); }},
        {"a whole cell of a zone the file has not", [](W& w) { w.AddNode({ZoneBoundaries::kWhole | 6, 0, 0, 0}); }},
        {"a shared cell the file has not", [](W& w) { w.AddNode({ZoneBoundaries::kShared | 1, 0, 0, 0}); }},
        {"sea with an index", [](W& w) { w.AddNode({5, 0, 0, 0}); }},
    };
    for (const auto& c : cases) {
        W w = FixtureWriter();
        c.spoil(w);
        std::string bytes = "left over", error;
        EXPECT_FALSE(w.Write(bytes, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        EXPECT_TRUE(bytes.empty()) << c.what;
    }
    for (std::uint32_t grid : {8u, 24u, 1u << 21}) {
        std::string bytes, error;
        EXPECT_FALSE(ZoneBoundariesWriter(grid).Write(bytes, error)) << grid;
    }
}

// A file cut short anywhere, or whose head is damaged, is refused whole; a child word or a
// block that is damaged answers nothing for the places that need it and leaves the rest alone.
TEST(ZoneBoundaries, DamageIsRefusedOrAnswersNothing)
{
    const std::string bytes = Fixture();
    ASSERT_EQ(bytes.substr(kNodesAt, 4), std::string("\0\0\0\x80", 4)) << "the first child word: zone 0 whole";
    ASSERT_EQ(bytes.size(), kBlockAt + kBlockLength + 53);
    for (std::size_t size = 0; size < bytes.size(); ++size) {
        ZoneBoundaries b;
        EXPECT_FALSE(b.Parse(bytes.data(), size)) << size;
        EXPECT_EQ(b.ZoneAt(50, 10), "");
    }
    const struct {
        const char* what;
        std::size_t at;
        std::uint32_t word;
        bool refused;  // by the file's head; else the places that need the word get nothing
    } frames[] = {
        {"a grid that is no power of two", kGridAt, 24, true},
        {"a version of its own", kVersionAt, 2, true},
        {"more nodes than the file holds", kNodesAt - 4, 1000, true},
        {"a node that points back at the root", kNodesAt + 4, ZoneBoundaries::kNode | 0, false},
        {"a node beyond the table", kNodesAt + 4, ZoneBoundaries::kNode | 2, false},
        {"a cell beyond the table", kNodesAt + 12, ZoneBoundaries::kShared | 1, false},
        {"a block beyond the blob", kNodesAt + 32 + 4, 1, false},
    };
    for (const auto& f : frames) {
        std::string damaged = bytes;
        PutWord(damaged, f.at, f.word);
        ZoneBoundaries b;
        EXPECT_EQ(b.Parse(damaged.data(), damaged.size()), !f.refused) << f.what;
        if (f.refused) continue;
        const double latitude = f.at == kNodesAt + 4 ? 60 : -45, longitude = f.at == kNodesAt + 4 ? -50 : 60;
        EXPECT_EQ(b.ZoneAt(latitude, longitude), "") << f.what;
        EXPECT_EQ(b.ZoneAt(50, 10), "Europe/Berlin") << f.what << ": the rest answers";
    }
    const struct {
        const char* what;
        std::size_t at;
        std::uint32_t word;
        double latitude, longitude;
    } words[] = {
        {"a zone beyond the table", kNodesAt + 16 + 8, ZoneBoundaries::kWhole | 6, 20, -100},
        {"sea with an index", kNodesAt + 8, 5, -30, -60},
    };
    for (const auto& w : words) {
        std::string damaged = bytes;
        PutWord(damaged, w.at, w.word);
        ZoneBoundaries b;
        ASSERT_TRUE(b.Parse(damaged.data(), damaged.size())) << w.what;
        EXPECT_EQ(b.ZoneAt(w.latitude, w.longitude), "") << w.what;
    }
    const struct {
        const char* what;
        std::size_t at;
        char byte;
    } blocks[] = {
        {"a zone index beyond the file's", kBlockAt + 1, 6},
        {"more zones than a cell may hold", kBlockAt, 33},
        {"a mask naming a zone the cell has not", kBlockAt + 4, 4},
        {"a point count beyond the block", kBlockAt + 5, 0x7f},
        {"a point beyond the grid", kBlockAt + 6, 0x22},
        {"a varint running past the block", kBlockAt + kBlockLength - 1, char(0x80)},
    };
    for (const auto& d : blocks) {
        std::string damaged = bytes;
        damaged[d.at] = d.byte;
        ZoneBoundaries b;
        ASSERT_TRUE(b.Parse(damaged.data(), damaged.size())) << d.what;
        EXPECT_EQ(b.ZoneAt(-45, 60), "") << d.what;
        EXPECT_EQ(b.ZoneAt(50, 10), "Europe/Berlin") << d.what;
    }
}

TEST(ZoneBoundaries, SeaKeepsTheNauticalZoneOfItsLongitude)
{
    const struct {
        double longitude;
        const char* zone;
    } cases[] = {
        {0, "Etc/GMT"},      {7.4, "Etc/GMT"},      {-7.4, "Etc/GMT"},      {7.6, "Etc/GMT-1"},
        {-7.6, "Etc/GMT+1"}, {151, "Etc/GMT-10"},   {-70, "Etc/GMT+5"},     {172.4, "Etc/GMT-11"},
        {172.6, "Etc/GMT-12"}, {180, "Etc/GMT-12"}, {-180, "Etc/GMT+12"},
    };
    for (const auto& c : cases) EXPECT_EQ(ZoneBoundaries::NauticalZone(c.longitude), c.zone) << c.longitude;
}

// The program's file is opened at its first look-up, not when it is named; a missing one
// answers nothing, and forgetting it leaves no file.
TEST(ZoneBoundaries, ProgramFileOpensAtTheFirstLookUp)
{
    testsupport::TempDir dir;
    ZoneBoundaries::SetProgramFile(dir.file("tzbound.rsx"));
    ASSERT_TRUE(testsupport::WriteFileBytes(dir.file("tzbound.rsx"), Fixture()));
    ASSERT_NE(ZoneBoundaries::Program(), nullptr);
    EXPECT_EQ(ZoneBoundaries::Program()->ZoneAt(-45, 100), "Australia/Lord_Howe");
    ZoneBoundaries::SetProgramFile(dir.file("missing.rsx"));
    EXPECT_EQ(ZoneBoundaries::Program()->ZoneAt(-45, 100), "");
    ZoneBoundaries::SetProgramFile("");
    EXPECT_EQ(ZoneBoundaries::Program(), nullptr);
}

} // namespace

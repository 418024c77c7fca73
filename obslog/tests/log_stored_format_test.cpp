// The observing log's stored forms pinned by bytes the program wrote (obslog/tests/data/formats):
// each file reads to the values written out below, and those values written again give the same
// bytes. A round trip alone would not notice a field table row, a choice list or a filter set
// moved: the file and the reader would move together, and every log already written would be
// misread.
#include "obslog/LogFile.h"
#include "obslog/LogJournal.h"
#include "obslog/ObsField.h"
#include "obslog/ObsRecord.h"
#include "obslog/ObsRecordHeader.h"
#include "obslog/RuravAvaviv.h"

#include "framework/stream/PStream.h"
#include "framework/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string kData = std::string(STELLUM_SOURCE_DIR) + "/obslog/tests/data/formats/";

std::string Fixture(const std::string& name)
{
    std::string bytes;
    EXPECT_TRUE(testsupport::ReadCommittedFile(kData + name, bytes));
    return bytes;
}

fw::TTime At(unsigned day, unsigned month, unsigned year, int hour, int minute, int second)
{
    return fw::TTime(fw::TDate(day, month, year), hour, minute, second);
}

// The header of the log fixture and of DEFAULT.HDR: every list holds entries of its own, so a
// list written in another list's place shows.
ObsRecordHeader ExpectedHeader()
{
    ObsRecordHeader h;
    const std::vector<std::vector<CBentry>> entries = {
        {{"Galaxie", 2}, {"Planetarischer Nebel", 3}},  // object types
        {{"Dobson 30 cm", 2}, {"Refraktor \xC3\x98" "80", 7}},
        {{"Nagler 13 mm", 2}},
        {{"OIII", 4}, {"UHC", 9}},
        {{"Mont Ventoux", 2}, {"Heide \xE2\x80\x93 S\xC3\xBC" "d", 5}},
        {{"Bortle 2", 6}},  // sky darkness
        {{"Klar", 7}},      // sky transparency
        {{"Ruhig", 8}},     // sky turbulence
    };
    for (int i = 0; i < ObsRecordHeader::kListCount; ++i)
        for (const CBentry& e : entries[static_cast<std::size_t>(i)])
            h.List(i).AddEntry(e.text, e.id);
    h.SetCount(3);
    return h;
}

void ExpectHeader(const ObsRecordHeader& got)
{
    const ObsRecordHeader want = ExpectedHeader();
    EXPECT_EQ(got.Count(), 3);
    EXPECT_EQ(got.Version(), ObsRecordHeader::kVersion);
    const std::int32_t ids[] = {10, 20, 30, 40, 50, 60, 70, 80};
    const char* const names[] = {"OBJECT TYPES", "TELESCOPES", "EYEPIECES", "FILTERS",
                                 "LOCATIONS", "SKY DARKNESS", "SKY TRANSPARENCY", "SKY TURBULENCE"};
    for (int i = 0; i < ObsRecordHeader::kListCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got.List(i).ListId(), ids[i]);
        EXPECT_EQ(got.List(i).Name(), names[i]);
        EXPECT_EQ(got.List(i).Entries(), want.List(i).Entries());
    }
}

// The criteria of the binary fixtures: every other criterion on, so that two neighbouring
// criterion bits written in each other's place show. The tagged fixture has every one on.
constexpr std::uint32_t kBinaryCriteria = 0x2AAAAu;
constexpr std::uint32_t kTaggedCriteria = 0x3FFFEu;

// A filter with every value away from its default; each choice set holds its own entry, so two
// sets written in each other's place show.
RuravAvaviv ExpectedFilter(std::uint32_t criteria = kBinaryCriteria)
{
    RuravAvaviv f;
    f.criteria = criteria;
    f.nameText = "NGC";
    f.notesText = "Staubb\xC3\xA4nder";
    const int members[RuravAvaviv::kSetCount][2] = {{72, 255}, {3, 3}, {5, 5}, {2, 2}, {4, 4},
                                                    {1, 1},    {6, 6}, {8, 8}, {7, 7}};
    for (int s = 0; s < RuravAvaviv::kSetCount; ++s)
        for (int n : members[s])
            f.sets[s].set(static_cast<std::size_t>(n));
    f.raFrom = 1.5;
    f.raTo = 23.25;
    f.decFrom = -45.5;
    f.decTo = 60.125;
    f.sizeFrom = 0.5;
    f.sizeTo = 120.0;
    f.magFaint = 14.5;
    f.magBright = -1.5;
    f.timeFrom = At(1u, 1u, 2020, 20, 30, 0);
    f.timeTo = At(2u, 1u, 2020, 3, 15, 30);
    f.dateFrom = fw::TDate(1u, 1u, 2020);
    f.dateTo = fw::TDate(31u, 12u, 2024);
    return f;
}

// The text form (tagged) keeps only the times of day of the time range.
void ExpectFilter(const RuravAvaviv& got, bool tagged = false)
{
    const RuravAvaviv want = ExpectedFilter(tagged ? kTaggedCriteria : kBinaryCriteria);
    EXPECT_EQ(got.valid, 1);
    EXPECT_EQ(got.version, RuravAvaviv::kVersion);
    EXPECT_EQ(got.active, 0);
    EXPECT_EQ(got.criteria, want.criteria);
    EXPECT_EQ(got.nameText, "NGC");
    EXPECT_EQ(got.notesText, "Staubb\xC3\xA4nder");
    for (int s = 0; s < RuravAvaviv::kSetCount; ++s)
        EXPECT_EQ(got.sets[s], want.sets[s]) << "set " << s;
    EXPECT_EQ(got.raFrom, 1.5);
    EXPECT_EQ(got.raTo, 23.25);
    EXPECT_EQ(got.decFrom, -45.5);
    EXPECT_EQ(got.decTo, 60.125);
    EXPECT_EQ(got.sizeFrom, 0.5);
    EXPECT_EQ(got.sizeTo, 120.0);
    EXPECT_EQ(got.magFaint, 14.5);
    EXPECT_EQ(got.magBright, -1.5);
    if (tagged) {
        const auto timeOfDay = [](const fw::TTime& t) { return std::vector<int>{t.Hour(), t.Minute(), t.Second()}; };
        EXPECT_EQ(timeOfDay(got.timeFrom), (std::vector<int>{20, 30, 0}));
        EXPECT_EQ(timeOfDay(got.timeTo), (std::vector<int>{3, 15, 30}));
    } else {
        EXPECT_EQ(got.timeFrom, want.timeFrom);
        EXPECT_EQ(got.timeTo, want.timeTo);
    }
    EXPECT_EQ(got.dateFrom, want.dateFrom);
    EXPECT_EQ(got.dateTo, want.dateTo);
}

// One record with every field away from its default and each choice its own id (turbulence and
// transparency apart), one at the limits, one with every "no value" marker.
std::vector<ObsRecord> ExpectedRecords()
{
    ObsRecord full;
    full.number = 1;
    full.crossRef = 252;
    full.name = "NGC 253 \xE2\x80\x93 Sculptor";
    full.objectType = 2;
    full.constellation = 72;
    full.time = At(14u, 10u, 2023, 21, 45, 10);
    full.location = 5;
    full.telescope = 7;
    full.eyepiece = 2;
    full.filter = 4;
    full.skyDarkness = 6;
    full.skyTurbulence = 8;
    full.skyTransparency = 7;
    full.rightAscension = 0.7928;
    full.declination = -25.288;
    full.magnitude = 7.1;
    full.size = 27.5;
    full.notes = "Staubb\xC3\xA4nder bei 150\xC3\x97;\r\nKern hell";

    ObsRecord limits;
    limits.number = std::numeric_limits<std::int32_t>::max();
    limits.crossRef = -1;
    limits.name = "";
    limits.objectType = std::numeric_limits<std::int32_t>::max();
    limits.constellation = 87;
    limits.time = At(7u, 2u, 2036, 6, 28, 15);  // the last second the time word holds
    limits.location = 1;
    limits.telescope = 2;
    limits.eyepiece = 3;
    limits.filter = 4;
    limits.skyDarkness = 5;
    limits.skyTurbulence = 6;
    limits.skyTransparency = std::numeric_limits<std::int32_t>::min();
    limits.rightAscension = 23.999999;
    limits.declination = -90.0;
    limits.magnitude = -26.74;
    limits.size = 360.0;
    limits.notes = std::string(300, 'x');

    ObsRecord none;
    none.number = 40;
    none.crossRef = 7839;
    none.name = "Unbekannt";
    none.time = At(1u, 1u, 1990, 0, 0, 0);
    none.notes = "\xC3\x9C" "berhaupt nichts";

    std::vector<ObsRecord> records = {full, limits, none};
    for (ObsRecord& r : records)
        r.version = ObsRecord::kBinaryVersion;
    return records;
}

void ExpectRecord(const ObsRecord& got, const ObsRecord& want)
{
    SCOPED_TRACE(want.number);
    EXPECT_TRUE(got.IsValid());
    EXPECT_EQ(got.version, want.version);
    EXPECT_EQ(got.number, want.number);
    EXPECT_EQ(got.crossRef, want.crossRef);
    EXPECT_EQ(got.name, want.name);
    EXPECT_EQ(got.objectType, want.objectType);
    EXPECT_EQ(got.constellation, want.constellation);
    EXPECT_EQ(got.time, want.time);
    EXPECT_EQ(got.location, want.location);
    EXPECT_EQ(got.telescope, want.telescope);
    EXPECT_EQ(got.eyepiece, want.eyepiece);
    EXPECT_EQ(got.filter, want.filter);
    EXPECT_EQ(got.skyDarkness, want.skyDarkness);
    EXPECT_EQ(got.skyTurbulence, want.skyTurbulence);
    EXPECT_EQ(got.skyTransparency, want.skyTransparency);
    EXPECT_EQ(got.rightAscension, want.rightAscension);
    EXPECT_EQ(got.declination, want.declination);
    EXPECT_EQ(got.magnitude, want.magnitude);
    EXPECT_EQ(got.size, want.size);
    EXPECT_EQ(got.notes, want.notes);
}

// A log file read whole: header, filter, the read's result and the records.
struct Decoded {
    ObsRecordHeader header;
    RuravAvaviv filter;
    LogFile::ReadResult result;
    std::vector<ObsRecord> records;
};

Decoded Decode(const std::string& bytes)
{
    Decoded d;
    LogFile::Sink sink;
    sink.record = [&](std::int32_t, std::int32_t, const ObsRecord& r) { d.records.push_back(r); };
    d.result = LogFile::Decode(bytes, d.header, d.filter, sink);
    EXPECT_EQ(d.result.error, LogFile::Error::None);
    return d;
}

void ExpectRecords(const std::vector<ObsRecord>& got, const std::vector<ObsRecord>& want)
{
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i)
        ExpectRecord(got[i], want[i]);
}

// Reads a fixture that holds one T whole and hands it to expect; the expected T written gives
// the fixture's bytes.
template <class T, class Expect>
void ExpectBinaryFixture(const std::string& name, const T& expected, Expect expect)
{
    SCOPED_TRACE(name);
    const std::string bytes = Fixture(name);
    fw::imstream in(bytes);
    T read;
    read.Read(in);
    expect(read);
    EXPECT_EQ(in.remaining(), 0);
    fw::omstream out;
    expected.Write(out);
    EXPECT_EQ(out.str(), bytes);
}

const std::string kJournalLogPath = "/home/beobachter/Beobachtungen \xE2\x80\x93 2023.log";
const LogJournal::Fingerprint kJournalBase{0xDEADBEEFu, 0xFFFFFFFFu};

// The journal as the log keeps it: created with two records, a third appended.
std::string WriteJournal(const std::string& path)
{
    const std::vector<ObsRecord> records = ExpectedRecords();
    LogJournal journal;
    EXPECT_TRUE(journal.Create(path, kJournalLogPath, kJournalBase, {records[0], records[1]}));
    EXPECT_TRUE(journal.Append(records[2]));
    journal.Close();
    return testsupport::ReadFileBytes(path);
}

} // namespace

TEST(LogStoredFormat, LogFileReadsToItsValuesAndWritesBackTheSameBytes)
{
    const std::string bytes = Fixture("log-v4.log");
    const Decoded d = Decode(bytes);
    EXPECT_FALSE(d.result.tagged);
    ExpectHeader(d.header);
    ExpectFilter(d.filter);
    const std::vector<ObsRecord> want = ExpectedRecords();
    ExpectRecords(d.records, want);

    EXPECT_EQ(LogFile::Encode(ExpectedHeader(), ExpectedFilter(), want, false), bytes);
}

TEST(LogStoredFormat, DefaultHeaderAndFilterFilesReadToTheirValuesAndWriteBack)
{
    ExpectBinaryFixture("DEFAULT.HDR", ExpectedHeader(), [](const ObsRecordHeader& h) { ExpectHeader(h); });
    ExpectBinaryFixture("DEFAULT.FLT", ExpectedFilter(), [](const RuravAvaviv& f) { ExpectFilter(f); });
}

// The tagged form is only read: a tagged header, the filter's text form and one record of each
// of the versions 1-3, as the old program wrote them. The header and the filter, which are still
// written in this form, write back to the same text.
TEST(LogStoredFormat, TaggedLogReadsToItsValues)
{
    const std::string text = Fixture("log-tagged.log");
    const Decoded d = Decode(text);
    EXPECT_TRUE(d.result.tagged);
    EXPECT_EQ(d.header.Valid(), 1);
    for (int i = 0; i < ObsRecordHeader::kListCount; ++i)
        EXPECT_EQ(d.header.List(i).Entries(), ExpectedHeader().List(i).Entries()) << i;
    EXPECT_EQ(d.header.Count(), 3);
    ExpectFilter(d.filter, true);

    ASSERT_EQ(d.records.size(), 3u);
    ObsRecord v1 = ExpectedRecords()[0];
    v1.version = 1;
    v1.crossRef = -1;  // version 1 has no cross-reference
    v1.time = At(14u, 10u, 2023, 21, 45, 10);
    v1.rightAscension = 1.5;
    v1.declination = -25.5;
    v1.notes = "Staubb\xC3\xA4nder bei 150\xC3\x97";
    EXPECT_EQ(d.records[0].date, fw::TDate(14u, 10u, 2023));
    ObsRecord v2 = v1;
    v2.version = 2;
    v2.number = 2;
    v2.crossRef = 7839;
    ObsRecord v3 = ExpectedRecords()[0];
    v3.version = 3;
    v3.number = 3;
    v3.notes = "Kern hell";
    ExpectRecords(d.records, {v1, v2, v3});

    std::ostringstream written;
    ExpectedHeader().WriteTagged(written);
    ExpectedFilter(kTaggedCriteria).WriteText(written);
    EXPECT_EQ(text.compare(0, written.str().size(), written.str()), 0) << written.str();
}

// The binary layout follows the field table: a field added at a later version is written by the
// new table, and every record already written still reads, the new field at its default.
TEST(LogStoredFormat, AFieldAddedAtANewVersionLeavesTheOldFileReadable)
{
    ASSERT_EQ(ObsNewestVersion(ObsFields()), ObsRecord::kBinaryVersion);

    // The new field stands on the cross-reference's member, so that its default (-1) shows.
    std::vector<ObsField> grown = ObsFields();
    ObsField added = *FindObsField(ObsField::Type);
    added.since = ObsRecord::kBinaryVersion + 1;
    added.number = &ObsRecord::crossRef;
    grown.push_back(added);

    // Today's first record, after the signature, the file version, the header and the filter.
    const std::string bytes = Fixture("log-v4.log");
    fw::imstream in(bytes);
    in.readString(64);
    in.readWord32();
    ObsRecordHeader header;
    header.Read(in);
    RuravAvaviv filter;
    filter.Read(in);
    ObsRecord old;
    old.ReadLayout(in, grown);
    ObsRecord want = ExpectedRecords()[0];
    want.crossRef = -1;
    ExpectRecord(old, want);

    // A record of the new version holds the field; today's table refuses what it cannot read.
    fw::omstream out;
    ExpectedRecords()[0].WriteLayout(out, grown);
    fw::imstream newer(out.str());
    ObsRecord read;
    read.ReadLayout(newer, grown);
    EXPECT_TRUE(read.IsValid());
    EXPECT_EQ(read.version, ObsRecord::kBinaryVersion + 1);
    EXPECT_EQ(newer.remaining(), 0);
    fw::imstream refused(out.str());
    read.Read(refused);
    EXPECT_FALSE(read.IsValid());
}

TEST(LogStoredFormat, SizesAndMasksFollowTheTable)
{
    ObsRecord empty;
    empty.name.clear();
    empty.notes.clear();
    fw::omstream out;
    empty.Write(out);
    EXPECT_EQ(out.str().size(), 96u);
    EXPECT_EQ(ObsRecord::MinBinarySize(), 96u);
    EXPECT_EQ(ObsExportAllColumns(), 0x1FFFFu);
}

TEST(LogStoredFormat, JournalAndRecoveryHeaderReadToTheirValuesAndWriteBack)
{
    const std::string journal = Fixture("LOGMDFY.TMP");
    std::vector<ObsRecord> read;
    const LogJournal::Contents contents =
        LogJournal::Decode(journal, [&](const ObsRecord& r) { read.push_back(r); });
    EXPECT_TRUE(contents.signatureOk);
    EXPECT_TRUE(contents.checked);
    EXPECT_EQ(contents.logPath, kJournalLogPath);
    EXPECT_TRUE(contents.baseKnown);
    EXPECT_EQ(contents.base, kJournalBase);
    EXPECT_EQ(contents.recordsRead, 3);
    EXPECT_TRUE(contents.endedCleanly);
    EXPECT_EQ(contents.wholeSize, journal.size());
    ExpectRecords(read, ExpectedRecords());
    testsupport::TempDir dir;
    EXPECT_EQ(WriteJournal(dir.file("LOGMDFY.TMP")), journal);

    const std::string recovery = Fixture("LOGHDR.TMP");
    ObsRecordHeader header;
    EXPECT_TRUE(LogJournal::DecodeRecoveryHeader(recovery, header));
    ExpectHeader(header);
    EXPECT_EQ(LogJournal::EncodeRecoveryHeader(ExpectedHeader()), recovery);
}

// A journal of the older form (the records straight after the path, no checks) is only read.
TEST(LogStoredFormat, OlderJournalReadsToItsRecords)
{
    std::vector<ObsRecord> read;
    const LogJournal::Contents contents =
        LogJournal::Decode(Fixture("LOGMDFY-older.TMP"), [&](const ObsRecord& r) { read.push_back(r); });
    EXPECT_TRUE(contents.signatureOk);
    EXPECT_FALSE(contents.checked);
    EXPECT_FALSE(contents.baseKnown);
    EXPECT_EQ(contents.logPath, kJournalLogPath);
    EXPECT_EQ(contents.recordsRead, 3);
    EXPECT_TRUE(contents.endedCleanly);
    ExpectRecords(read, ExpectedRecords());
}

// The journal's checks and the log's fingerprint are the standard CRC-32 (the reflected
// polynomial 0xEDB88320, as zlib and PNG have it), the same whether a text is checked whole or
// continued from the check of its start, whatever its length.
TEST(LogStoredFormat, ChecksAreCrc32)
{
    EXPECT_EQ(LogJournal::Crc32("", 0), 0u);
    EXPECT_EQ(LogJournal::Crc32("123456789", 9), 0xCBF43926u);
    const std::string fox = "The quick brown fox jumps over the lazy dog";
    EXPECT_EQ(LogJournal::Crc32(fox.data(), fox.size()), 0x414FA339u);
    for (std::size_t split = 0; split <= fox.size(); ++split)
        EXPECT_EQ(LogJournal::Crc32(fox.data() + split, fox.size() - split, LogJournal::Crc32(fox.data(), split)),
                  0x414FA339u)
            << split;
}

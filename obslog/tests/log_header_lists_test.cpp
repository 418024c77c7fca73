// A log shows and keeps its own choice lists, whatever the default lists (DEFAULT.HDR) hold:
// after it is opened, after it is saved, and after a crash rebuilt it from its backup copy.
#include "obslog/tests/LogTestSupport.h"

#include "framework/stream/PStream.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

using namespace logtest;
using testsupport::ReadFileBytes;
using testsupport::WriteFileBytes;

namespace {

using H = ObsRecordHeader;

// A header whose telescope and location lists hold the entries given.
ObsRecordHeader HeaderWith(const std::vector<CBentry>& telescopes, const std::vector<CBentry>& locations)
{
    ObsRecordHeader header;
    for (const CBentry& e : telescopes) header.ListById(H::Telescopes).AddEntry(e.text, e.id);
    for (const CBentry& e : locations) header.ListById(H::Locations).AddEntry(e.text, e.id);
    return header;
}

// Every list of the header, as "name (id): id=text id=text ..." lines.
std::string Lists(const ObsRecordHeader& header)
{
    std::string all;
    for (std::int32_t id = H::ObjectTypes; id <= H::SkyTurbulence; id += 10) {
        const CBdata& list = header.ListById(id);
        all += list.Name() + " (" + std::to_string(list.ListId()) + "):";
        for (const CBentry& e : list.Entries()) all += " " + std::to_string(e.id) + "=" + e.text;
        all += "\n";
    }
    return all;
}

std::string SavedLists(const std::string& path)
{
    ObsRecordHeader header;
    RuravAvaviv filter;
    EXPECT_EQ(LogFile::Decode(ReadFileBytes(path), header, filter, {}).error, LogFile::Error::None) << path;
    return Lists(header);
}

std::string TaggedLog(const ObsRecordHeader& lists, int count)
{
    ObsRecordHeader header = lists;
    header.SetCount(count);
    std::ostringstream text;
    header.WriteTagged(text);
    RuravAvaviv().WriteText(text);
    for (int i = 1; i <= count; ++i) text << TaggedV3(i, "NGC " + std::to_string(100 + i));
    return text.str();
}

} // namespace

// DEFAULT.HDR lists: none, the log's own, a default id with another text (and an entry the log
// lacks), a default text with another id. Binary and tagged logs; opened, saved, and rebuilt
// after a crash with and without the recovery header, so that the lists come from the backup
// copy as it is read.
TEST(LogHeaderLists, ALogKeepsItsOwnListsWhateverTheDefaultListsHold)
{
    const ObsRecordHeader own =
        HeaderWith({{"10-inch f/4.7 Dobsonian", 1}, {"Binoculars 10x50", 2}}, {{"Back yard", 5}});
    const struct {
        const char* what;
        bool written;
        ObsRecordHeader defaults;
    } cases[] = {
        {"no DEFAULT.HDR", false, ObsRecordHeader()},
        {"the same lists", true, own},
        {"a default id with another text", true,
         HeaderWith({{"Newton 200/1000 eigener", 1}, {"Refractor 80", 3}}, {{"Club site", 5}})},
        {"a default text with another id", true,
         HeaderWith({{"10-inch f/4.7 Dobsonian", 7}}, {{"Back yard", 9}})},
    };
    const std::string expected = Lists(own);
    for (const auto& c : cases) {
        for (const bool tagged : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (tagged ? ", tagged log" : ", binary log"));
            const std::string logBytes =
                tagged ? TaggedLog(own, 3) : LogFile::Encode(own, RuravAvaviv(), Records(3), false);
            std::string defaultBytes;
            if (c.written) {
                fw::omstream out;
                c.defaults.Write(out);
                defaultBytes = out.str();
            }
            const auto prepare = [&](const LogDirs& dirs) {
                ASSERT_TRUE(WriteFileBytes(dirs.log, logBytes));
                if (c.written) {
                    ASSERT_TRUE(WriteFileBytes(dirs.user + "DEFAULT.HDR", defaultBytes));
                }
            };

            // Opened and saved.
            {
                LogDirs dirs;
                prepare(dirs);
                LogDocument doc(dirs.program, dirs.user);
                ASSERT_TRUE(doc.Open(0, dirs.log));
                doc.SetDocPath(dirs.log);
                EXPECT_EQ(Lists(doc.Header()), expected) << "as opened";
                EXPECT_EQ(Lists(doc.DefaultHeader()), Lists(c.defaults)) << "the default lists stay apart";
                ASSERT_TRUE(doc.Commit(true));
                EXPECT_EQ(SavedLists(dirs.log), expected) << "as saved";
                if (c.written) {
                    EXPECT_EQ(ReadFileBytes(dirs.user + "DEFAULT.HDR"), defaultBytes) << "DEFAULT.HDR unchanged";
                }
            }

            // Rebuilt after a crash, from the recovery header or from the backup copy alone.
            for (const bool recoveryHeader : {true, false}) {
                SCOPED_TRACE(recoveryHeader ? "with the recovery header" : "from the backup copy alone");
                LogDirs dirs;
                prepare(dirs);
                ASSERT_EQ(InChild([&] {
                              LogDocument doc(dirs.program, dirs.user);
                              if (!doc.Open(0, dirs.log)) return 1;
                              doc.SetDocPath(dirs.log);
                              ObsRecord edit = doc.Records().front();
                              edit.notes = "seen again";
                              if (!doc.UpdateRecord(edit)) return 2;
                              ::_exit(0);  // before the document's destructor: a crash
                          }),
                          0);
                if (!recoveryHeader) {
                    std::remove(dirs.File("LOGHDR.TMP").c_str());
                    std::remove(dirs.File("LOGHDR.~MP").c_str());
                }
                LogDocument doc(dirs.program, dirs.user);
                ASSERT_TRUE(doc.IsRecovering());
                ASSERT_TRUE(doc.Open(0, dirs.log));
                ASSERT_EQ(doc.Records().front().notes, "seen again");
                EXPECT_EQ(Lists(doc.Header()), expected) << "as rebuilt";
                ASSERT_TRUE(doc.Commit(true));
                EXPECT_EQ(SavedLists(doc.GetDocPath()), expected) << "the rebuilt log as saved";
            }
        }
    }
}

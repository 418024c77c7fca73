// The log's save with each of its file operations failing in turn (enumerated fault
// injection): every file beside the log is wholly the old or the new one, the user is told,
// a start after it loses no record, and saving again succeeds.
#include "obslog/tests/LogTestSupport.h"

#include "framework/testsupport/FileFaultRun.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

using namespace logtest;
using testsupport::ReadFileBytes;
using testsupport::WriteFileBytes;

namespace {

using Files = std::map<std::string, std::string>;

// The user's files that a save writes, with their bytes (a missing one left out): the log, its
// backup copy and the default header and filter. The crash files beside them are the
// program's own; what they are for is checked by starting again.
Files UsersFiles(const LogDirs& dirs)
{
    Files files;
    for (const char* name : {"Nights.log", "Nights.~og", "User/DEFAULT.HDR", "User/DEFAULT.FLT"})
        if (std::filesystem::exists(dirs.program + name))
            files[name] = ReadFileBytes(dirs.program + name);
    return files;
}

// What the user sees of a log's records: number, name and notes of each record not marked
// for deletion.
using Shown = std::vector<std::tuple<std::int32_t, std::string, std::string>>;
Shown ShownRecords(const LogDocument& doc)
{
    Shown shown;
    for (const ObsRecord& r : doc.Records())
        if (!r.IsMarkedForDeletion())
            shown.emplace_back(r.number, r.name, r.notes);
    return shown;
}

// The edits of a session: a record changed, one added, one marked for deletion, and an entry
// added to a list; each is journaled as it is made.
void Edit(LogDocument& doc)
{
    ObsRecord changed = doc.Records()[1];
    changed.notes = "Seen again under better skies, \xC3\xA9toiles";
    ASSERT_TRUE(doc.UpdateRecord(changed));
    const std::optional<ObsRecord> made = doc.AddRecord(true);
    ASSERT_TRUE(made);
    // Every field set here: a new record's time is the clock's.
    ObsRecord added = Record(made->number, "NGC 7331");
    added.notes = "Added tonight";
    ASSERT_TRUE(doc.UpdateRecord(added));
    ASSERT_TRUE(doc.SetDeletionMark(3, true));
    doc.Header().ListById(ObsRecordHeader::Telescopes).AddEntry("Dob 16", 0);
    doc.ChoiceListChanged();
}

} // namespace

TEST(LogSaveFaults, ASaveWithAnyFileOperationFailingLeavesEachFileOldOrNewAndIsTold)
{
    LogDirs dirs(true);
    const std::string log = LogBytes(Records(6));
    // The directories as the last session left them: the log alone (the session's open writes
    // its backup copy, the save also the default header and filter).
    const auto restore = [&] {
        std::filesystem::remove_all(dirs.program);
        std::filesystem::create_directories(dirs.user);
        ASSERT_TRUE(WriteFileBytes(dirs.log, log));
    };
    const auto session = [&](const std::function<void(LogDocument&, StatusLines&)>& save) {
        StatusLines status;
        LogDocument doc(dirs.program, dirs.user);
        ASSERT_TRUE(doc.Open(0, dirs.log));
        doc.SetDocPath(dirs.log);
        Edit(doc);
        status.window.SetKeepOpen(false);
        save(doc, status);
    };

    restore();
    Files before, saved;
    Shown edited;
    std::int32_t marked = 0;
    int count = 0;
    std::string kinds;
    session([&](LogDocument& doc, StatusLines& status) {
        before = UsersFiles(dirs);
        edited = ShownRecords(doc);
        for (const ObsRecord& r : doc.Records())
            if (r.IsMarkedForDeletion())
                marked = r.number;
        bool ok = false;
        count = testsupport::CountFileOperations([&] { ok = doc.Commit(); });
        kinds = testsupport::OperationKinds();
        ASSERT_TRUE(ok);
        EXPECT_FALSE(status.window.IsKeepOpen()) << status.All();
        saved = UsersFiles(dirs);
    });
    ASSERT_GT(count, 0);

    for (int k = 1; k <= count; ++k) {
        restore();
        session([&](LogDocument& doc, StatusLines& status) {
            ASSERT_EQ(UsersFiles(dirs), before);
            bool ok = true;
            ASSERT_TRUE(testsupport::RunFailing(k, [&] { ok = doc.Commit(); }));
            SCOPED_TRACE(testsupport::FaultTrace(k, count));
            const Files now = UsersFiles(dirs);
            testsupport::ExpectOldOrNew(before, saved, now);
            // Told: the save said it failed (the framework then says so in a box), or the
            // status window stays open with what could not be written.
            if (now != saved) {
                EXPECT_TRUE(!ok || status.window.IsKeepOpen()) << "a save that did not finish says so";
            }
            // A start from here (as after the program stopped now) shows every record as edited,
            // from the saved log or recovered from the journal over the old one. (A record
            // marked for deletion may come back unmarked: marks are not journaled.)
            EXPECT_EQ(InChild([&] {
                LogDocument next(dirs.program, dirs.user);
                if (!next.IsRecovering() && !next.Open(0, dirs.log))
                    return 1;
                if (next.IsRecovering() && next.IsPartialRecovery())
                    return 2;
                Shown shown;
                for (const auto& record : ShownRecords(next))
                    if (std::get<0>(record) != marked)
                        shown.push_back(record);
                return shown == edited ? 0 : 3;
            }), 0) << "the next start shows every record as edited";
            // Saving again succeeds and writes the log the whole save writes.
            EXPECT_TRUE(doc.Commit(true));
            EXPECT_EQ(ReadFileBytes(dirs.log), saved.at("Nights.log"));
        });
        if (::testing::Test::HasFailure())
            break;
    }
    std::printf("log save: %d file operations (%s), each failed in turn\n", count, kinds.c_str());
}

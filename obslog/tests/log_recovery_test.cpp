#include "obslog/tests/LogTestSupport.h"

#include "obslog/LogJournal.h"

#include "framework/stream/AppendFile.h"
#include "framework/testsupport/FileFaultRun.h"
#include "framework/stream/PStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <thread>

using namespace logtest;
using testsupport::ReadFileBytes;
using testsupport::WriteFileBytes;

namespace {

// Opens the log and stores the edits in a child that then stops as a crash would, leaving
// the journal behind.
void EditAndCrash(const LogDirs& dirs, const std::function<void(LogDocument&)>& edits)
{
    ASSERT_EQ(InChild([&] {
        LogDocument doc(dirs.program, dirs.user);
        if (!doc.Open(0, dirs.log))
            return 1;
        doc.SetDocPath(dirs.log);
        edits(doc);
        ::_exit(0);  // before the document's destructor: a crash
    }), 0);
    ASSERT_FALSE(ReadFileBytes(dirs.File("LOGMDFY.TMP")).empty());
}

std::map<int, std::string> Names(const std::vector<ObsRecord>& records)
{
    std::map<int, std::string> names;
    for (const auto& r : records)
        names[r.number] = r.name;
    return names;
}

std::string BinaryForm(const ObsRecord& r)
{
    fw::omstream out;
    r.Write(out);
    return out.str();
}

bool Holds(const CBdata& list, const std::string& text)
{
    for (std::int32_t i = 0; i < list.Count(); ++i)
        if (list.TextAt(i) == text)
            return true;
    return false;
}

void Store(LogDocument& doc, int number, const std::string& name)
{
    ObsRecord r = Record(number, name);
    if (!doc.UpdateRecord(r))
        ::_exit(2);
}

} // namespace

TEST(LogRecovery, RebuildsTheLogFromBackupHeaderAndJournal)
{
    LogDirs dirs;
    StatusLines status;
    ASSERT_TRUE(WriteFileBytes(dirs.log, LogBytes(Records(6))));
    EditAndCrash(dirs, [](LogDocument& doc) {
        Store(doc, 5, "first edit");
        Store(doc, 5, "second edit");
        doc.Header().ListById(ObsRecordHeader::Telescopes).AddEntry("C8", 1);
        doc.WriteRecoveryHeader();
        auto added = doc.AddRecord(true);
        for (int i = 0; added && i < 5; ++i)
            added = doc.AddRecord(true);
        Store(doc, 12, "new record twelve");
    });

    LogDocument doc(dirs.program, dirs.user);
    EXPECT_TRUE(doc.IsRecovering());
    EXPECT_TRUE(status.Has("Recovery appears to have been successful")) << status.All();
    EXPECT_EQ(doc.GetTitle(), "RECOVERY.LOG");
    EXPECT_TRUE(doc.IsOpen());
    EXPECT_TRUE(doc.IsDirty());
    const auto names = Names(doc.Records());
    ASSERT_EQ(names.size(), 7u);
    EXPECT_EQ(names.at(5), "second edit");
    EXPECT_EQ(names.at(12), "new record twelve");
    EXPECT_EQ(names.at(6), "NGC 105");
    EXPECT_EQ(doc.Header().ListById(ObsRecordHeader::Telescopes).TextForId(1), "C8");

    // Open shows it under its own name beside the log, and saving it retires the journal.
    ASSERT_TRUE(doc.Open(0));
    EXPECT_EQ(doc.GetDocPath(), dirs.File("RECOVERY.LOG"));
    ASSERT_TRUE(doc.Commit());
    EXPECT_TRUE(ReadFileBytes(dirs.File("LOGMDFY.TMP")).empty());
    EXPECT_EQ(ReadFileBytes(dirs.log), LogBytes(Records(6)));  // the original is untouched
}

TEST(LogRecovery, ReplaysEveryWholeRecordOfALongOrTornJournal)
{
    LogDirs dirs(true);
    StatusLines status;
    ASSERT_TRUE(WriteFileBytes(dirs.log, LogBytes(Records(2))));
    EditAndCrash(dirs, [](LogDocument& doc) {
        for (int i = 0; i < 1200; ++i) {
            if (!doc.AddRecord(true))
                ::_exit(3);
            Store(doc, 3 + i, "import " + std::to_string(i));
        }
    });
    {
        LogDocument doc(dirs.program, dirs.user);
        ASSERT_EQ(doc.RecordCount(), 1202);
        EXPECT_EQ(doc.Records().back().name, "import 1199");
    }
    // Cut the last record short (the document above rotated the journal away at its end).
    std::string journal = ReadFileBytes(dirs.File("LOGMDFY.~MP"));
    ASSERT_FALSE(journal.empty());
    ASSERT_TRUE(WriteFileBytes(dirs.File("LOGMDFY.TMP"), journal.substr(0, journal.size() - 20)));
    LogDocument doc(dirs.program, dirs.user);
    EXPECT_EQ(doc.RecordCount(), 1201);
    EXPECT_TRUE(status.Has("No More Records Found"));
}

TEST(LogRecovery, RecoveryHeaderFallbacks)
{
    LogDirs dirs;
    StatusLines status;
    ObsRecordHeader header;
    header.ListById(ObsRecordHeader::Locations).AddEntry("Backyard", 1);
    ASSERT_TRUE(WriteFileBytes(dirs.log, LogFile::Encode(header, RuravAvaviv(), Records(2), false)));
    EditAndCrash(dirs, [](LogDocument& doc) {
        doc.Header().ListById(ObsRecordHeader::Locations).AddEntry("Dark site", 2);
        Store(doc, 1, "edited");  // the journal's creation writes both recovery headers
    });
    const std::string good = ReadFileBytes(dirs.File("LOGHDR.TMP"));
    const std::string journal = ReadFileBytes(dirs.File("LOGMDFY.TMP"));

    // No "LOGHDR.TMP": the backup's header stays and the journal is replayed.
    ::unlink(dirs.File("LOGHDR.TMP").c_str());
    ::unlink(dirs.File("LOGHDR.~MP").c_str());
    {
        LogDocument doc(dirs.program, dirs.user);
        EXPECT_EQ(doc.Header().ListById(ObsRecordHeader::Locations).TextForId(1), "Backyard");
        EXPECT_EQ(doc.Header().ListById(ObsRecordHeader::Locations).TextForId(2), "");
        EXPECT_EQ(doc.Records()[0].name, "edited");
    }
    // A damaged trailing signature: the second copy is read instead.
    std::string damaged = good;
    damaged[damaged.size() - 2] ^= 1;
    ASSERT_TRUE(WriteFileBytes(dirs.File("LOGMDFY.TMP"), journal));
    ASSERT_TRUE(WriteFileBytes(dirs.File("LOGHDR.TMP"), damaged));
    ASSERT_TRUE(WriteFileBytes(dirs.File("LOGHDR.~MP"), good));
    {
        LogDocument doc(dirs.program, dirs.user);
        EXPECT_TRUE(status.Has("Bad Read of Header in Header Recovery file"));
        EXPECT_TRUE(status.Has("Attempting to read backup temp header"));
        EXPECT_EQ(doc.Header().ListById(ObsRecordHeader::Locations).TextForId(2), "Dark site");
    }
    // Both damaged: reported as a failure, but the stored records are still put back.
    ASSERT_TRUE(WriteFileBytes(dirs.File("LOGMDFY.TMP"), journal));
    ASSERT_TRUE(WriteFileBytes(dirs.File("LOGHDR.TMP"), damaged));
    ASSERT_TRUE(WriteFileBytes(dirs.File("LOGHDR.~MP"), damaged));
    LogDocument doc(dirs.program, dirs.user);
    EXPECT_TRUE(status.Has("Sorry, Unable to recover file."));
    EXPECT_EQ(doc.Records()[0].name, "edited");
}

TEST(LogRecovery, JournalWithoutItsSignature)
{
    LogDirs dirs;
    StatusLines status;
    ASSERT_TRUE(WriteFileBytes(dirs.File("LOGMDFY.TMP"), "something else entirely"));
    LogDocument doc(dirs.program, dirs.user);
    EXPECT_TRUE(status.Has("Logmdfy.tmp empty or missing header information"));
    EXPECT_EQ(doc.GetTitle(), "RECOVERY.LOG");
    EXPECT_EQ(doc.RecordCount(), 0);
}

// A journal cut short before it names its log (nothing at all, or a part of its signature)
// holds nothing to put back: the log opens as it was saved, and the journal is moved aside,
// said once and not met again.
TEST(LogRecovery, JournalCutToNothingLeavesTheLogAsItIs)
{
    LogDirs dirs;
    ASSERT_TRUE(WriteFileBytes(dirs.log, LogBytes(Records(3))));
    EditAndCrash(dirs, [](LogDocument& doc) { Store(doc, 2, "lost with the journal"); });
    const std::string journal = ReadFileBytes(dirs.File("LOGMDFY.TMP"));
    for (const std::size_t length : {std::size_t(0), std::size_t(30)}) {
        SCOPED_TRACE(length);
        ASSERT_TRUE(WriteFileBytes(dirs.File("LOGMDFY.TMP"), journal.substr(0, length)));
        std::remove(dirs.File("LOGMDFY.TMP.bad").c_str());
        {
            StatusLines status;
            LogDocument doc(dirs.program, dirs.user);
            EXPECT_FALSE(doc.IsRecovering());
            ASSERT_TRUE(doc.Open(0, dirs.log));
            doc.SetDocPath(dirs.log);
            EXPECT_EQ(doc.GetTitle(), "Nights.log");
            EXPECT_FALSE(doc.IsDirty());
            EXPECT_EQ(Names(doc.Records()), Names(Records(3)));
            EXPECT_FALSE(status.Has("Logmdfy.tmp empty or missing header information")) << status.All();
            ASSERT_TRUE(doc.RecoveryNoticeDue());
            const std::string notice = doc.RecoveryNotice();
            EXPECT_NE(notice.find("empty"), std::string::npos) << notice;
            EXPECT_NE(notice.find("kept as " + dirs.File("LOGMDFY.TMP.bad")), std::string::npos) << notice;
            EXPECT_EQ(notice.find("PARTIAL"), std::string::npos) << notice;
        }
        EXPECT_EQ(ReadFileBytes(dirs.File("LOGMDFY.TMP.bad")), journal.substr(0, length));
        EXPECT_FALSE(std::filesystem::exists(dirs.File("LOGMDFY.TMP")));
        LogDocument again(dirs.program, dirs.user);
        EXPECT_FALSE(again.RecoveryNoticeDue());
    }
}

// A new log that was never saved has all its records in the journal: recovered after a kill,
// it is whole, and the user is told so and asked to give it a name.
TEST(LogRecovery, NewLogKilledBeforeItsFirstSaveComesBackWhole)
{
    LogDirs dirs;
    const int status = InChild([&] {
        LogDocument doc(dirs.program, dirs.user);
        for (const char* name : {"M 81", "M 82"}) {
            const auto added = doc.AddRecord(true);
            if (!added)
                return 1;
            Store(doc, added->number, name);
        }
        ::kill(::getpid(), SIGKILL);
        return 2;
    });
    ASSERT_EQ(status, 100 + SIGKILL);

    StatusLines lines;
    LogDocument doc(dirs.program, dirs.user);
    ASSERT_TRUE(doc.IsRecovering());
    EXPECT_FALSE(doc.IsPartialRecovery());
    EXPECT_EQ(Names(doc.Records()), (std::map<int, std::string>{{1, "M 81"}, {2, "M 82"}}));
    EXPECT_FALSE(lines.Has("PARTIAL RECOVERY: only the records stored since the last save are in RECOVERY.LOG"))
        << lines.All();
    const std::string notice = doc.RecoveryNotice();
    EXPECT_NE(notice.find("new observing log"), std::string::npos) << notice;
    EXPECT_NE(notice.find("recovered whole: all 2 records you stored are back"), std::string::npos) << notice;
    EXPECT_NE(notice.find("File > Save As"), std::string::npos) << notice;
    for (const char* wrong : {"PARTIAL", "not the whole log", "last saved copy", "Open the log from where it is now"})
        EXPECT_EQ(notice.find(wrong), std::string::npos) << wrong << " in: " << notice;

    // Saved under the name the user gives it, it is a log like any other.
    ASSERT_TRUE(doc.Open(0));
    doc.SetDocPath(dirs.user + "Galaxies.log");
    ASSERT_TRUE(doc.Commit());
    EXPECT_FALSE(doc.IsRecovering());
    LogDocument saved(dirs.program, dirs.user);
    EXPECT_FALSE(saved.IsRecovering());
    ASSERT_TRUE(saved.Open(0, dirs.user + "Galaxies.log"));
    EXPECT_EQ(Names(saved.Records()), Names(doc.Records()));
}

TEST(LogRecovery, NormalCloseLeavesNoJournal)
{
    LogDirs dirs;
    ASSERT_TRUE(WriteFileBytes(dirs.log, LogBytes(Records(2))));
    {
        LogDocument doc(dirs.program, dirs.user);
        ASSERT_TRUE(doc.Open(0, dirs.log));
        Store(doc, 2, "edited, then closed without saving");
    }
    EXPECT_TRUE(ReadFileBytes(dirs.File("LOGMDFY.TMP")).empty());
    LogDocument doc(dirs.program, dirs.user);
    EXPECT_FALSE(doc.IsRecovering());
}

// Each recovered log is worked on and crashes again before it was saved: nothing of either
// session may be lost, however many times that happens.
TEST(LogRecovery, RepeatedCrashesBeforeTheRebuiltLogIsSaved)
{
    LogDirs dirs;
    ASSERT_TRUE(WriteFileBytes(dirs.log, LogBytes(Records(6))));
    EditAndCrash(dirs, [](LogDocument& doc) { Store(doc, 1, "edit before the first crash"); });
    for (int crash = 2; crash <= 4; ++crash) {
        ASSERT_EQ(InChild([&] {
            LogDocument doc(dirs.program, dirs.user);
            if (!doc.IsRecovering())
                return 1;
            Store(doc, crash, "edit before crash " + std::to_string(crash));
            if (!doc.AddRecord(true))
                return 2;
            Store(doc, 5 + crash, "new before crash " + std::to_string(crash));
            ::_exit(0);
        }), 0);
    }
    LogDocument doc(dirs.program, dirs.user);
    ASSERT_TRUE(doc.IsRecovering());
    const auto names = Names(doc.Records());
    ASSERT_EQ(names.size(), 9u);
    EXPECT_EQ(names.at(1), "edit before the first crash");
    for (int crash = 2; crash <= 4; ++crash) {
        EXPECT_EQ(names.at(crash), "edit before crash " + std::to_string(crash));
        EXPECT_EQ(names.at(5 + crash), "new before crash " + std::to_string(crash));
    }
    EXPECT_EQ(names.at(5), "NGC 104");
}

// A store whose journal append failed half-way (a full disk) hides none of the later ones,
// and itself goes into the journal with the next store that can be written; also when the
// torn append could not even be cut off, and a new journal is started.
TEST(LogRecovery, FailedAppendFollowedByAGoodOneThenACrash)
{
    for (const bool cutFails : {false, true}) {
        LogDirs dirs;
        StatusLines status;
        ASSERT_TRUE(WriteFileBytes(dirs.log, LogBytes(Records(4))));
        EditAndCrash(dirs, [&](LogDocument& doc) {
            Store(doc, 1, "journaled");
            // The append's write fails half-way, and so does the cut after it when cutFails.
            fw::FileFaults::Arm(1, cutFails ? 2 : 1);
            Store(doc, 2, "append failed");
            fw::FileFaults::Disarm();
            if (fw::FileFaults::Count() != 2 || !fw::FileFaults::Injected())
                ::_exit(2);  // the append and the cut were not the journal's two writes
            Store(doc, 3, "after the failure");
        });
        LogDocument doc(dirs.program, dirs.user);
        const auto names = Names(doc.Records());
        ASSERT_EQ(names.size(), 4u) << "cut fails: " << cutFails;
        EXPECT_EQ(names.at(1), "journaled") << "cut fails: " << cutFails;
        EXPECT_EQ(names.at(2), "append failed") << "cut fails: " << cutFails;
        EXPECT_EQ(names.at(3), "after the failure") << "cut fails: " << cutFails;
    }
}

// The journal's records apply to the copy of the log they were stored on: when the backup
// copy is gone that is the log itself; with a journal of the older form (no record of its
// copy), the newest copy that reads whole.
TEST(LogRecovery, RebuildsFromTheCopyTheJournalWasKeptOn)
{
    {
        LogDirs dirs;
        ASSERT_TRUE(WriteFileBytes(dirs.log, LogBytes(Records(7))));
        EditAndCrash(dirs, [](LogDocument& doc) { Store(doc, 3, "edited"); });
        ASSERT_EQ(::unlink(dirs.File("Nights.~og").c_str()), 0);
        LogDocument doc(dirs.program, dirs.user);
        const auto names = Names(doc.Records());
        ASSERT_EQ(names.size(), 7u);
        EXPECT_EQ(names.at(3), "edited");
    }
    {
        // A save that replaced the log and was killed before it retired the journal: the
        // records marked for deletion were left out of the new log, the journal still holds
        // one of them, and the old backup copy is what the journal applies to.
        LogDirs dirs;
        ASSERT_TRUE(WriteFileBytes(dirs.log, LogBytes(Records(7))));
        EditAndCrash(dirs, [](LogDocument& doc) {
            Store(doc, 3, "edited");
            Store(doc, 6, "edited, then deleted");
        });
        std::vector<ObsRecord> saved = Records(7);
        saved[2].name = "edited";
        saved.erase(saved.begin() + 5);
        ASSERT_TRUE(WriteFileBytes(dirs.log, LogBytes(saved)));
        LogDocument doc(dirs.program, dirs.user);
        const auto names = Names(doc.Records());
        ASSERT_EQ(names.size(), 7u);
        EXPECT_EQ(names.at(3), "edited");
        EXPECT_EQ(names.at(6), "edited, then deleted") << "what the save dropped is still offered";
    }
    {
        LogDirs dirs;
        StatusLines status;
        ASSERT_TRUE(WriteFileBytes(dirs.File("Nights.~og"), LogBytes(Records(7))));
        ASSERT_TRUE(WriteFileBytes(dirs.log, LogBytes(Records(8))));
        struct timespec times[2] = {{0, UTIME_NOW}, {0, UTIME_NOW}};
        times[0].tv_sec = times[1].tv_sec = 1000000000;
        times[0].tv_nsec = times[1].tv_nsec = 0;
        ASSERT_EQ(::utimensat(AT_FDCWD, dirs.File("Nights.~og").c_str(), times, 0), 0);
        fw::omstream journal;
        journal.writeString(LogJournal::kJournalSignature);
        journal.writeString(dirs.log);
        Record(2, "from an older journal").Write(journal);
        ASSERT_TRUE(WriteFileBytes(dirs.File("LOGMDFY.TMP"), journal.str()));
        LogDocument doc(dirs.program, dirs.user);
        EXPECT_TRUE(status.Has("Recovery appears to have been successful")) << status.All();
        const auto names = Names(doc.Records());
        ASSERT_EQ(names.size(), 8u);
        EXPECT_EQ(names.at(2), "from an older journal");
    }
}

// Every journal entry carries its length and a check: a damaged byte anywhere is never put
// back as data, and costs only the entry it hit (none when it hit the head): the reading steps
// over the damage to every whole entry after it, and says the journal was not read in full.
TEST(LogRecovery, DamagedJournalByteCostsOnlyItsOwnEntry)
{
    std::vector<ObsRecord> stored;
    for (int i = 1; i <= 3; ++i) {
        ObsRecord r = Record(i, "stored " + std::to_string(i));
        r.notes = "notes of " + std::to_string(i);
        stored.push_back(r);
    }
    const std::string head = LogJournal::EncodeHead("/logs/Nights.log", LogJournal::FingerprintOf("log"));
    std::string bytes = head;
    std::vector<std::size_t> ends;
    for (const ObsRecord& r : stored) {
        bytes += LogJournal::EncodeEntry(r);
        ends.push_back(bytes.size());
    }
    const LogJournal::Contents whole = LogJournal::Decode(bytes, nullptr);
    ASSERT_TRUE(whole.ReadInFull());
    ASSERT_EQ(whole.recordsRead, 3);
    EXPECT_EQ(whole.base, LogJournal::FingerprintOf("log"));

    for (std::size_t at = 0; at < bytes.size(); ++at)
        for (const unsigned char flip : {0x01, 0x80}) {
            std::string damaged = bytes;
            damaged[at] = static_cast<char>(damaged[at] ^ flip);
            std::vector<std::size_t> applied;
            LogJournal::Contents c = LogJournal::Decode(damaged, [&](const ObsRecord& r) {
                std::size_t i = 0;
                while (i < stored.size() && BinaryForm(stored[i]) != BinaryForm(r))
                    ++i;
                applied.push_back(i);
            });
            const std::size_t hit = at < head.size() ? stored.size()
                                                     : static_cast<std::size_t>(
                                                           std::upper_bound(ends.begin(), ends.end(), at) - ends.begin());
            std::vector<std::size_t> expected;
            for (std::size_t i = 0; i < stored.size(); ++i)
                if (i != hit)
                    expected.push_back(i);
            ASSERT_EQ(applied, expected) << "byte " << at << " damaged";
            if (hit == stored.size())
                EXPECT_TRUE(c.headDamaged && !c.ReadInFull()) << "byte " << at << " of the head damaged";
            else  // only a last entry that looks cut short may be taken for the store a crash tore
                EXPECT_TRUE(!c.ReadInFull() || (c.tornTail && hit == stored.size() - 1))
                    << "byte " << at << " damaged went unnoticed";
        }
}

// A journal that recovery could not read in full is kept aside before anything replaces it,
// the rebuilt log holds every record whose entry is whole, and stores after the recovery
// survive a further crash. A damaged head loses nothing: the log's copy is recognised by the
// fingerprint the head still holds.
TEST(LogRecovery, DamagedJournalIsKeptAsideAndLaterStoresSurviveTheNextCrash)
{
    struct Case {
        const char* what;
        std::function<std::size_t(const std::string&)> where;  // the byte damaged
        const char* record2;  // what record 2 is after the recovery
    } cases[] = {
        {"an entry", [](const std::string& j) { return j.find("edit 2") + 2; }, "NGC 101"},
        {"the head", [](const std::string&) { return std::size_t(10); }, "edit 2"},
    };
    for (const Case& c : cases) {
        LogDirs dirs;
        ASSERT_TRUE(WriteFileBytes(dirs.log, LogBytes(Records(6))));
        EditAndCrash(dirs, [](LogDocument& doc) {
            for (int n = 1; n <= 3; ++n)
                Store(doc, n, "edit " + std::to_string(n));
        });
        std::string journal = ReadFileBytes(dirs.File("LOGMDFY.TMP"));
        journal[c.where(journal)] ^= 0x04;
        ASSERT_TRUE(WriteFileBytes(dirs.File("LOGMDFY.TMP"), journal));
        ASSERT_EQ(InChild([&] {
            LogDocument doc(dirs.program, dirs.user);
            const auto names = Names(doc.Records());
            if (names.size() != 6 || names.at(1) != "edit 1" || names.at(2) != c.record2 || names.at(3) != "edit 3")
                return 1;
            if (doc.IsPartialRecovery() || doc.RecoveryNotice().find("could not be read in full; it is kept as " +
                                                                     dirs.File("LOGMDFY.TMP.bad")) == std::string::npos)
                return 2;
            Store(doc, 4, "after the recovery");
            ::_exit(0);
        }), 0) << c.what;
        EXPECT_EQ(ReadFileBytes(dirs.File("LOGMDFY.TMP.bad")), journal) << c.what;
        LogDocument doc(dirs.program, dirs.user);
        const auto names = Names(doc.Records());
        ASSERT_EQ(names.size(), 6u) << c.what;
        EXPECT_EQ(names.at(1), "edit 1") << c.what;
        EXPECT_EQ(names.at(2), c.record2) << c.what;
        EXPECT_EQ(names.at(3), "edit 3") << c.what;
        EXPECT_EQ(names.at(4), "after the recovery") << c.what;
    }
}

// A damaged journal that cannot be copied aside (a full disk) is left as it is: later stores
// do not replace it, and the user is told to save.
TEST(LogRecovery, DamagedJournalThatCannotBeKeptAsideIsNotReplaced)
{
    LogDirs dirs;
    ASSERT_TRUE(WriteFileBytes(dirs.log, LogBytes(Records(4))));
    EditAndCrash(dirs, [](LogDocument& doc) {
        Store(doc, 1, "edit 1");
        Store(doc, 2, "edit 2");
    });
    std::string journal = ReadFileBytes(dirs.File("LOGMDFY.TMP"));
    journal[journal.find("edit 1") + 2] ^= 0x04;
    ASSERT_TRUE(WriteFileBytes(dirs.File("LOGMDFY.TMP"), journal));
    ASSERT_EQ(InChild([&]() -> int {
        testsupport::FullDisk full;
        LogDocument doc(dirs.program, dirs.user);
        ObsRecord r = Record(3, "after the recovery");
        const bool stored = doc.UpdateRecord(r);
        const bool told = doc.StatusText() == "Unable to write to LOGMDFY.TMP: save the log now";
        ::_exit(stored && told && Names(doc.Records()).at(2) == "edit 2" ? 0 : 1);
    }), 0);
    EXPECT_EQ(ReadFileBytes(dirs.File("LOGMDFY.TMP")), journal);
    EXPECT_TRUE(ReadFileBytes(dirs.File("LOGMDFY.TMP.bad")).empty());
}

// A list entry made with no record stored since the last save comes back after a crash, and
// after a chain of crashes each with an entry of its own.
TEST(LogRecovery, ListEntryWithoutAStoreSurvivesAChainOfCrashes)
{
    LogDirs dirs;
    ASSERT_TRUE(WriteFileBytes(dirs.log, LogBytes(Records(3))));
    const auto addScope = [](LogDocument& doc, const std::string& scope) {
        doc.Header().ListById(ObsRecordHeader::Telescopes).AddEntry(scope, 0);
        doc.ChoiceListChanged();
    };
    EditAndCrash(dirs, [&](LogDocument& doc) { addScope(doc, "C11"); });
    ASSERT_EQ(InChild([&] {
        LogDocument doc(dirs.program, dirs.user);
        if (!doc.IsRecovering() || !Holds(doc.Header().ListById(ObsRecordHeader::Telescopes), "C11"))
            return 1;
        addScope(doc, "Dob 16");
        ::_exit(0);
    }), 0);
    LogDocument doc(dirs.program, dirs.user);
    ASSERT_TRUE(doc.IsRecovering());
    const CBdata& scopes = doc.Header().ListById(ObsRecordHeader::Telescopes);
    EXPECT_TRUE(Holds(scopes, "C11"));
    EXPECT_TRUE(Holds(scopes, "Dob 16"));
    EXPECT_EQ(doc.RecordCount(), 3);
    EXPECT_FALSE(doc.IsPartialRecovery());
}

// The log's folder renamed between the crash and the restart: the rebuild is partial (and
// says so) until the log is opened from its new place, where its copy is found by the
// journal's fingerprint and the log is rebuilt whole beside it.
TEST(LogRecovery, LogMovedAfterTheCrashIsRebuiltWholeFromItsNewPlace)
{
    LogDirs dirs;
    const std::string oldFolder = dirs.program + "old/", newFolder = dirs.program + "new/";
    ASSERT_EQ(::mkdir(oldFolder.c_str(), 0755), 0);
    ASSERT_TRUE(WriteFileBytes(oldFolder + "Nights.log", LogBytes(Records(7))));
    ASSERT_EQ(InChild([&] {
        LogDocument doc(dirs.program, dirs.user);
        if (!doc.Open(0, oldFolder + "Nights.log"))
            return 1;
        doc.SetDocPath(oldFolder + "Nights.log");
        Store(doc, 2, "edited before the crash");
        ::_exit(0);
    }), 0);
    ASSERT_EQ(::rename(oldFolder.c_str(), newFolder.c_str()), 0);

    ASSERT_EQ(InChild([&]() -> int {
        LogDocument doc(dirs.program, dirs.user);
        const bool partial = doc.IsRecovering() && doc.IsPartialRecovery() && doc.RecordCount() == 1 &&
                             doc.RecoveryNotice().find("PARTIAL RECOVERY") != std::string::npos;
        ::_exit(partial ? 0 : 1);  // no destructor: the journal stays
    }), 0);
    // Opened as the document manager opens a log: the path first, then Open.
    LogDocument doc(dirs.program, dirs.user);
    doc.SetDocPath(newFolder + "Nights.log");
    ASSERT_TRUE(doc.Open(0));
    EXPECT_FALSE(doc.IsPartialRecovery());
    const auto names = Names(doc.Records());
    ASSERT_EQ(names.size(), 7u);
    EXPECT_EQ(names.at(2), "edited before the crash");
    EXPECT_EQ(doc.RecoveredLogPath(), newFolder + "Nights.log");
    EXPECT_EQ(doc.GetDocPath(), newFolder + "RECOVERY.LOG");
    EXPECT_EQ(doc.RecoveryNotice().find("PARTIAL"), std::string::npos) << doc.RecoveryNotice();
}

// ---- killed at any moment -------------------------------------------------------------------

namespace {

// What a record holds as the kill test follows it: its name and its telescope's text, so that
// a record whose list entry was lost shows as changed.
using Values = std::map<int, std::string>;

std::string ValueOf(const ObsRecord& r, const ObsRecordHeader& header)
{
    return r.name + "|" + header.ListById(ObsRecordHeader::Telescopes).TextForId(r.telescope);
}

// The lists the kill test adds entries to.
const ObsRecordHeader::ListId kSetUpLists[] = {ObsRecordHeader::Telescopes, ObsRecordHeader::Eyepieces,
                                               ObsRecordHeader::Filters, ObsRecordHeader::Locations};

// The log's lists, followed as number 0 (no record has it): a list entry lost by a crash
// shows as a change of it.
std::string ListValue(const ObsRecordHeader& header)
{
    std::string text = "list";
    for (const auto id : kSetUpLists) {
        const CBdata& list = header.ListById(id);
        text += "|";
        for (std::int32_t i = 0; i < list.Count(); ++i)
            text += ";" + list.TextAt(i);
    }
    return text;
}

Values ValuesOf(const std::vector<ObsRecord>& records, const ObsRecordHeader& header)
{
    Values values;
    for (const auto& r : records)
        values[r.number] = ValueOf(r, header);
    values[0] = ListValue(header);
    return values;
}

// What the child reports, one line per step, written before ("s", "c") and after ("S", "C")
// each store and save.
struct Model {
    Values stored;     // every completed store
    Values committed;  // the log file after the last completed save
    Values saving;     // what the save in progress writes
    std::set<int> marked;  // marked for deletion since the last save
    std::pair<int, std::string> pendingStore{0, ""};
    bool storing = false;
    bool committing = false;

    void Apply(const std::string& line)
    {
        std::istringstream in(line);
        char op = 0;
        in >> op;
        if (op == 's') {
            in >> pendingStore.first;
            in.get();
            std::getline(in, pendingStore.second);
            storing = true;
        } else if (op == 'S') {
            stored[pendingStore.first] = pendingStore.second;
            storing = false;
        } else if (op == 'd') {
            int n = 0;
            in >> n;
            marked.insert(n);
        } else if (op == 'c') {
            saving = stored;
            for (int n : marked)
                saving.erase(n);
            committing = true;
        } else if (op == 'C') {
            stored = committed = saving;
            marked.clear();
            committing = false;
        }
    }
    // The states a reader may find after the kill.
    std::vector<Values> Acceptable() const
    {
        std::vector<Values> states{stored};
        if (storing) {
            auto with = stored;
            with[pendingStore.first] = pendingStore.second;
            states.push_back(with);
        }
        if (committing)
            states.push_back(saving);
        return states;
    }
};

void Report(int fd, const std::string& line)
{
    const std::string l = line + "\n";
    if (::write(fd, l.data(), l.size()) < 0)
        ::_exit(5);
}

// Works on the log for ever: in the log rebuilt after the last crash when there is one (without
// saving it first), else in the log as opened. Stores edits of old records and new records,
// adds telescopes to the log's list followed by a record that names them, adds entries to the
// lists as the list set-up does (both reported as a store of number 0), marks some records
// for deletion and, when it saves, saves now and then, reporting each step.
[[noreturn]] void EditForEver(const LogDirs& dirs, int fd, unsigned seed, bool saves)
{
    LogDocument doc(dirs.program, dirs.user);
    if (!doc.IsRecovering() && !doc.Open(0, dirs.log))
        ::_exit(6);
    doc.SetDocPath(dirs.log);
    Report(fd, "R");
    std::mt19937 random(seed);
    const auto tag = [seed](int step) { return std::to_string(seed) + "." + std::to_string(step); };
    // A list entry, reported as a store of number 0.
    const auto addEntry = [&](CBdata& list, const std::string& text) {
        const std::int32_t before = list.Count();
        list.AddEntry(text, 0);
        if (list.Count() == before)
            ::_exit(9);
        Report(fd, "s 0 " + ListValue(doc.Header()));
        doc.ChoiceListChanged();
        Report(fd, "S");
    };
    // An entry renamed as the list set-up renames one, reported the same way.
    const auto renameEntry = [&](CBdata& list, std::int32_t id, const std::string& text) {
        list.AddOrReplace(CBentry(text, id));
        if (list.TextForId(id) != text)
            ::_exit(9);
        Report(fd, "s 0 " + ListValue(doc.Header()));
        doc.ChoiceListChanged();
        Report(fd, "S");
    };
    bool saved = false;
    for (int step = 0;; ++step) {
        // Often a list set-up entry comes first after a save, when there is no journal yet.
        const int choice = saved && random() % 3 == 0 ? 12 : static_cast<int>(random() % 20);
        saved = false;
        if (choice < 10 && doc.RecordCount() > 0) {
            ObsRecord edit = doc.Records()[random() % doc.Records().size()];
            edit.name = "edit " + tag(step);
            Report(fd, "s " + std::to_string(edit.number) + " " + ValueOf(edit, doc.Header()));
            doc.UpdateRecord(edit);
            Report(fd, "S");
        } else if (choice == 12) {
            // An entry of the list set-up, with no record stored after it: a new one, or in a
            // full list one renamed (not a telescope, whose names the records are followed by).
            const ObsRecordHeader::ListId id = kSetUpLists[random() % 4];
            CBdata& list = doc.Header().ListById(id);
            if (list.Count() < 300)
                addEntry(list, "set-up " + tag(step));
            else if (id != ObsRecordHeader::Telescopes)
                renameEntry(list, list.IdAt(static_cast<std::int32_t>(random() % 300)), "renamed " + tag(step));
            else
                continue;
            // Now and then the user looks at the list a while: the kill often falls here.
            if (random() % 4 == 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
        } else if (choice < 12 && doc.RecordCount() > 0) {
            // A telescope new to the list, as the form adds it, then a record that names it.
            CBdata& scopes = doc.Header().ListById(ObsRecordHeader::Telescopes);
            ObsRecord edit = doc.Records()[random() % doc.Records().size()];
            if (scopes.Count() < 100) {
                addEntry(scopes, "scope " + tag(step));
                edit.telescope = scopes.IdAt(scopes.Count() - 1);
            } else {
                edit.telescope = scopes.IdAt(static_cast<std::int32_t>(random() % 100));
            }
            edit.name = "scope edit " + tag(step);
            Report(fd, "s " + std::to_string(edit.number) + " " + ValueOf(edit, doc.Header()));
            doc.UpdateRecord(edit);
            Report(fd, "S");
        } else if (choice < 17 && doc.RecordCount() < 300) {
            auto added = doc.AddRecord(true);
            if (!added)
                ::_exit(7);
            added->name = "new " + tag(step);
            Report(fd, "s " + std::to_string(added->number) + " " + ValueOf(*added, doc.Header()));
            doc.UpdateRecord(*added);
            Report(fd, "S");
        } else if (choice < 19 && doc.RecordCount() > 0) {
            const std::int32_t index = static_cast<std::int32_t>(random() % doc.Records().size());
            Report(fd, "d " + std::to_string(doc.Records()[static_cast<std::size_t>(index)].number));
            doc.SetDeletionMark(index, true);
        } else if (saves && random() % 3 == 0) {
            Report(fd, "c");
            if (!doc.Commit(true))
                ::_exit(8);
            Report(fd, "C");
            saved = true;
        }
    }
}

// Rounds of the kill test (one kill each): 200 in the suite; as many as STELLUM_KILL_ROUNDS asks
// for a longer run (thousands: minutes).
int KillRounds()
{
    const char* rounds = std::getenv("STELLUM_KILL_ROUNDS");
    return rounds && std::atoi(rounds) > 0 ? std::atoi(rounds) : 200;
}

// A byte inside the record of a journal entry that a later entry of the same record
// supersedes, or inside the journal's head; npos when the journal has neither form.
std::size_t HarmlessDamage(const std::string& journal, const std::string& logPath, std::mt19937& random)
{
    const std::size_t first = LogJournal::EncodeHead(logPath, {}).size();
    if (journal.size() < first || random() % 3 == 0)
        return journal.size() < first ? std::string::npos : 4 + random() % 40;  // the signature
    const auto word = [&](std::size_t at) {
        std::uint32_t w = 0;
        for (int i = 0; i < 4; ++i)
            w |= static_cast<std::uint32_t>(static_cast<unsigned char>(journal[at + std::size_t(i)])) << (8 * i);
        return w;
    };
    std::vector<std::pair<std::size_t, std::uint32_t>> entries;  // start, record number
    for (std::size_t at = first; at + 12 <= journal.size();) {
        const std::uint32_t length = word(at);
        if (length > journal.size() - at - 8)
            break;
        entries.emplace_back(at, word(at + 8));
        at += 8 + length;
    }
    for (std::size_t i = 0; i < entries.size(); ++i)
        for (std::size_t j = i + 1; j < entries.size(); ++j)
            if (entries[j].second == entries[i].second)
                return entries[i].first + 16 + random() % 8;
    return std::string::npos;
}

void CopyFileIfThere(const std::string& from, const std::string& to)
{
    ::unlink(to.c_str());
    std::string bytes;
    if (fw::ReadWholeFile(from, bytes)) {
        ASSERT_TRUE(WriteFileBytes(to, bytes));
    }
}

} // namespace

// A process that works on the log is killed at random moments; each next process takes up the
// log as the last one left it, recovered after the crash and not saved first. Many processes
// never save, so that crashes follow one another with no save between them. Looked at from
// outside after each kill: the log file is always whole and the last save's (or the one in
// progress), and what a reopen gives holds every stored observation, unchanged, once.
TEST(LogRecovery, KilledAtAnyMomentLosesNoStoredRecord)
{
    LogDirs dirs(true);
    LogDirs check(true);  // where the state after a kill is read without disturbing it
    // No telescope yet: every record that names one names an entry the log's list holds.
    std::vector<ObsRecord> records = Records(40);
    for (ObsRecord& r : records)
        r.telescope = 0;
    ASSERT_TRUE(WriteFileBytes(dirs.log, LogBytes(records)));
    Values state = ValuesOf(records, ObsRecordHeader());
    Values committedState = state;
    std::mt19937 random(20261210);
    const int rounds = KillRounds();
    int recovered = 0, storesSeen = 0, savesSeen = 0, damaged = 0, listEntries = 0;
    int lost = 0, changed = 0, duplicated = 0, notStored = 0;
    // Crashes since the last completed save, and how many such chains ended at each length.
    int chain = 0;
    std::map<int, int> chains;
    // Rounds that stored after recovering from a journal damaged by the round before.
    bool damagedBefore = false;
    int storesAfterDamage = 0;
    for (int round = 0; round < rounds; ++round) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const unsigned seed = static_cast<unsigned>(random());
        const bool saves = random() % 2 == 0;
        const pid_t pid = ::fork();
        if (pid == 0) {
            StatusWindow = nullptr;
            ::close(fds[0]);
            EditForEver(dirs, fds[1], seed, saves);
        }
        ::close(fds[1]);
        // Mostly killed while it edits, counted from when the log is ready; now and then while
        // it opens or rebuilds the log.
        std::string lines;
        char buffer[4096];
        if (random() % 5 != 0) {
            while (lines.find("R\n") == std::string::npos) {
                const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
                if (n <= 0)
                    break;
                lines.append(buffer, static_cast<std::size_t>(n));
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 40000));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "child ended by itself with " << WEXITSTATUS(status);
        for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
            lines.append(buffer, static_cast<std::size_t>(n));
        ::close(fds[0]);
        Model model;
        model.stored = state;
        model.committed = committedState;
        int storesNow = 0, savesNow = 0;
        bool listEntry = false;  // the store begun is a list entry
        std::istringstream in(lines);
        for (std::string line; std::getline(in, line);)
            if (!line.empty()) {
                if (line[0] == 's')
                    listEntry = line.rfind("s 0 ", 0) == 0;
                storesNow += line[0] == 'S';
                listEntries += line[0] == 'S' && listEntry;
                savesNow += line[0] == 'C';
                model.Apply(line);
            }
        storesSeen += storesNow;
        savesSeen += savesNow;
        if (savesNow > 0) {
            if (chain > 0)
                ++chains[chain];
            chain = 1;
        } else {
            ++chain;
        }
        storesAfterDamage += damagedBefore && storesNow > 0;
        damagedBefore = false;

        // The log file is always whole: the last save's or the one in progress.
        {
            ObsRecordHeader header;
            RuravAvaviv filter;
            std::vector<ObsRecord> onDisk;
            LogFile::Sink sink;
            sink.record = [&](std::int32_t, std::int32_t, const ObsRecord& r) { onDisk.push_back(r); };
            ASSERT_EQ(LogFile::Decode(ReadFileBytes(dirs.log), header, filter, sink).error, LogFile::Error::None)
                << "round " << round;
            const Values values = ValuesOf(onDisk, header);
            EXPECT_TRUE(values == model.committed || (model.committing && values == model.saving)) << "round " << round;
            committedState = values;
        }

        // A reopen, from a copy of the crash files (the log and its backup copy are only read).
        for (const char* name : {"LOGMDFY.TMP", "LOGHDR.TMP", "LOGHDR.~MP"})
            CopyFileIfThere(dirs.File(name), check.File(name));
        LogDocument doc(check.program, check.user);
        if (doc.IsRecovering())
            ++recovered;
        else
            ASSERT_TRUE(doc.Open(0, dirs.log)) << "round " << round;
        const Values values = ValuesOf(doc.Records(), doc.Header());
        const int twice = doc.RecordCount() + 1 - static_cast<int>(values.size());
        duplicated += twice;
        EXPECT_EQ(twice, 0) << "round " << round << ": a record number twice";
        const auto acceptable = model.Acceptable();
        if (std::find(acceptable.begin(), acceptable.end(), values) == acceptable.end()) {
            int lostNow = 0, changedNow = 0, extraNow = 0;
            for (const auto& [number, value] : model.stored) {
                const auto it = values.find(number);
                lostNow += it == values.end();
                changedNow += it != values.end() && it->second != value;
            }
            for (const auto& entry : values)
                extraNow += model.stored.count(entry.first) == 0;
            lost += lostNow;
            changed += changedNow;
            notStored += extraNow;
            ADD_FAILURE() << "round " << round << ": " << lostNow << " lost, " << changedNow << " changed, "
                          << extraNow << " not stored";
        }
        state = values;

        // Now and then a byte of the journal is damaged where it costs no record (the head, or
        // an entry a later one supersedes): the next process recovers from it, keeps it aside,
        // and goes on storing.
        std::string journal = ReadFileBytes(dirs.File("LOGMDFY.TMP"));
        const std::size_t at = random() % 6 == 0 ? HarmlessDamage(journal, dirs.log, random) : std::string::npos;
        if (at != std::string::npos && at < journal.size()) {
            journal[at] = static_cast<char>(journal[at] ^ 0x10);
            ASSERT_TRUE(WriteFileBytes(dirs.File("LOGMDFY.TMP"), journal));
            ++damaged;
            damagedBefore = true;
            CopyFileIfThere(dirs.File("LOGMDFY.TMP"), check.File("LOGMDFY.TMP"));
            LogDocument again(check.program, check.user);
            ASSERT_TRUE(again.IsRecovering());
            EXPECT_EQ(ValuesOf(again.Records(), again.Header()), state) << "round " << round << ": damaged byte " << at;
        }
        // The copies kept aside are not what is followed here.
        for (const std::string& dir : {dirs.program, check.program})
            for (const auto& entry : std::filesystem::directory_iterator(dir))
                if (entry.path().filename().string().rfind("LOGMDFY.TMP.bad", 0) == 0)
                    std::filesystem::remove(entry.path());
    }
    ++chains[chain];
    int shortChains = 0, longChains = 0, longest = 0;
    for (const auto& [length, count] : chains) {
        shortChains += length >= 2 && length <= 5 ? count : 0;
        longChains += length > 5 ? count : 0;
        longest = std::max(longest, length);
    }
    EXPECT_GT(recovered, 0);
    EXPECT_GT(shortChains, 0);
    std::printf("killed %d times: %d reopens rebuilt the log after the crash; %d chains of 2-5 crashes and %d longer "
                "(up to %d) without a save between them; %d stores (%d list entries) and %d saves completed; %d "
                "journals damaged, %d followed by stores; %d records lost, %d changed, %d duplicated, %d not stored\n",
                rounds, recovered, shortChains, longChains, longest, storesSeen, listEntries, savesSeen, damaged,
                storesAfterDamage, lost, changed, duplicated, notStored);
}

// The file-operation gate that the fault-injection tests of the programs' saves use: it counts
// each change to the disk, fails the chosen one as the system would, and the file helpers
// then fail cleanly.
#include "framework/gui/RecentFiles.h"
#include "framework/stream/AppendFile.h"
#include "framework/stream/AtomicFile.h"
#include "framework/stream/FileFaults.h"
#include "framework/sys/WinFileSystem.h"
#include "framework/testsupport/FileFaultRun.h"
#include "framework/testsupport/RootFixture.h"
#include "framework/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

int EntriesIn(const std::string& dir)
{
    int n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir))
        ++n;
    return n;
}

} // namespace

// A replacement is a create, a write and a rename; failing any one of them leaves the old file
// and no temporary, with the error the system would give.
TEST(FileFaults, AReplacementFailsAtEachOfItsOperationsAndLeavesTheOldFile)
{
    testsupport::TempDir dir;
    const std::string path = dir.file("STLMCNFG.RSX");
    ASSERT_TRUE(testsupport::WriteFileBytes(path, "old"));
    fw::FileFaults::Arm();
    ASSERT_TRUE(fw::WriteFileReplacing(path, "new bytes"));
    fw::FileFaults::Disarm();
    ASSERT_EQ(fw::FileFaults::Count(), 3);
    const std::vector<fw::FileFaults::Operation> counted = fw::FileFaults::Operations();
    const struct {
        fw::FileOp op;
        int error;
    } expected[] = {{fw::FileOp::Create, ENOSPC}, {fw::FileOp::Write, ENOSPC}, {fw::FileOp::Rename, EIO}};
    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE(k);
        const auto& want = expected[k - 1];
        EXPECT_EQ(counted[static_cast<std::size_t>(k - 1)].op, want.op);
        EXPECT_EQ(counted[static_cast<std::size_t>(k - 1)].path, path);
        ASSERT_TRUE(testsupport::WriteFileBytes(path, "old"));
        fw::FileFaults::Arm(k);
        errno = 0;
        EXPECT_FALSE(fw::WriteFileReplacing(path, "new bytes"));
        EXPECT_EQ(errno, want.error);
        fw::FileFaults::Disarm();
        EXPECT_TRUE(fw::FileFaults::Injected());
        EXPECT_EQ(testsupport::ReadFileBytes(path), "old");
        EXPECT_EQ(EntriesIn(dir.path()), 1) << "no temporary left";
    }
    // Unarmed nothing is counted and nothing fails.
    EXPECT_TRUE(fw::WriteFileReplacing(path, "new bytes"));
    EXPECT_EQ(fw::FileFaults::Count(), 3) << "the last armed run's operations stay";
}

// A run stopped just before an operation, as a kill stops it, has done the ones before it
// and none after: stopped before a replacement's rename, the old file stands beside the
// complete temporary.
TEST(FileFaults, ARunStoppedBeforeAnOperationHasDoneOnlyTheOnesBeforeIt)
{
    testsupport::TempDir dir;
    const std::string path = dir.file("STLMCNFG.RSX");
    ASSERT_TRUE(testsupport::WriteFileBytes(path, "old"));
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        fw::FileFaults::ArmToStop(3, [] { _exit(7); });
        fw::WriteFileReplacing(path, "new bytes");
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 7) << "stopped at the rename";
    EXPECT_EQ(testsupport::ReadFileBytes(path), "old");
    std::vector<std::string> left;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        if (e.path() != path) left.push_back(testsupport::ReadFileBytes(e.path().string()));
    EXPECT_EQ(left, std::vector<std::string>{"new bytes"});
}

// A refused append writes part of its bytes, as a full disk does.
TEST(FileFaults, ARefusedAppendLeavesPartOfItsBytes)
{
    testsupport::TempDir dir;
    const std::string path = dir.file("LOGMDFY.TMP");
    ASSERT_TRUE(testsupport::WriteFileBytes(path, "head|"));
    fw::AppendFile file;
    ASSERT_TRUE(file.Open(path));
    fw::FileFaults::Arm(1);
    EXPECT_FALSE(file.Append("12345678"));
    fw::FileFaults::Disarm();
    EXPECT_EQ(testsupport::ReadFileBytes(path), "head|1234");
}

// Making a path's directories asks the gate once for each one that is missing, never for those
// already there; a refused one fails the call, and nothing beneath it is made.
TEST(FileFaults, MakingDirectoriesAsksOnlyForTheMissingOnes)
{
    testsupport::TempDir dir;
    const std::string data = dir.path() + "data";
    const std::string target = data + "/applications/";
    fw::FileFaults::Arm();
    ASSERT_TRUE(fw::MakeDirectories(target));
    fw::FileFaults::Disarm();
    ASSERT_EQ(fw::FileFaults::Count(), 2);
    EXPECT_EQ(fw::FileFaults::Operations()[0].path, data);
    EXPECT_TRUE(std::filesystem::is_directory(target));
    for (int k = 1; k <= 2; ++k) {
        SCOPED_TRACE(k);
        std::filesystem::remove_all(data);
        fw::FileFaults::Arm(k);
        errno = 0;
        EXPECT_FALSE(fw::MakeDirectories(target));
        EXPECT_EQ(errno, ENOSPC);
        fw::FileFaults::Disarm();
        EXPECT_EQ(std::filesystem::is_directory(data), k == 2);
        EXPECT_FALSE(std::filesystem::exists(target));
    }
    std::filesystem::remove_all(data);
    ASSERT_TRUE(testsupport::WriteFileBytes(data, "a file in the way"));
    EXPECT_FALSE(fw::MakeDirectories(target));
}

class FileFaultsOnTheMachine : public RootFixture {};

// On the emulated machine every change passes the gate: a file written through the stdio
// stream that Open gives fails at the write the test chose (at the latest when it is closed),
// with part of its bytes written; directories, removals and renames fail as refused.
TEST_F(FileFaultsOnTheMachine, EveryChangeOfTheMachinePassesTheGate)
{
    const auto writeFile = [] {
        FILE* f = fw::WinFileSystem::Open("C:\\notes.txt", "wb");
        if (!f) return false;
        const bool written = std::fwrite("0123456789", 1, 10, f) == 10;
        return (std::fclose(f) == 0) && written;
    };
    const auto sequence = [&] {
        return fw::WinFileSystem::CreateDirectory("C:\\Dir") && writeFile() &&
               fw::WinFileSystem::MoveFile("C:\\notes.txt", "C:\\Dir\\notes.txt") &&
               fw::WinFileSystem::DeleteFile("C:\\Dir\\notes.txt") && fw::WinFileSystem::RemoveDirectory("C:\\Dir");
    };
    fw::FileFaults::Arm();
    ASSERT_TRUE(sequence());
    fw::FileFaults::Disarm();
    std::string ops;
    for (const auto& o : fw::FileFaults::Operations())
        ops += std::string(fw::FileFaults::Name(o.op)) + " ";
    EXPECT_EQ(ops, "create create write rename remove remove ");
    for (int k = 1; k <= fw::FileFaults::Count(); ++k) {
        SCOPED_TRACE(k);
        std::filesystem::remove_all(C("Dir"));
        std::filesystem::remove(C("notes.txt"));
        fw::FileFaults::Arm(k);
        EXPECT_FALSE(sequence());
        fw::FileFaults::Disarm();
        EXPECT_TRUE(fw::FileFaults::Injected());
        if (k == 3) {
            EXPECT_EQ(Read("notes.txt"), "01234") << "a refused write leaves part of its bytes";
        }
    }
}

// The recent-files profile "Stellum.ini", saved when a document is opened or saved, with each
// of its file operations failing in turn: the file is the old list or the new one, the caller
// is told (the planner then says so once), and choosing the file again writes the new list.
TEST(RecentFilesFaults, ASaveWithAnyFileOperationFailingLeavesTheOldOrTheNewListAndIsTold)
{
    testsupport::TempDir dir;
    const std::string ini = dir.file("Stellum.ini");
    const std::string chosen = "/home/beobachter/Pl\xC3\xA4ne/M\xC3\xA4rz.sl4";
    const auto restore = [&] {
        fw::RecentFiles recent(ini, 4);
        recent.RemoveMenuChoice(chosen);
        for (const char* path : {"/data/a.log", "/data/b.sl4"})
            ASSERT_TRUE(recent.SaveMenuChoice(path));
    };
    restore();
    const std::string old = testsupport::Contents(ini);
    bool saved = false;
    const int count = testsupport::CountFileOperations([&] { saved = fw::RecentFiles(ini, 4).SaveMenuChoice(chosen); });
    const std::string kinds = testsupport::OperationKinds();
    ASSERT_TRUE(saved);
    const std::string fresh = testsupport::Contents(ini);
    ASSERT_NE(fresh, old);
    for (int k = 1; k <= count; ++k) {
        restore();
        fw::RecentFiles recent(ini, 4);
        ASSERT_TRUE(testsupport::RunFailing(k, [&] { saved = recent.SaveMenuChoice(chosen); }));
        SCOPED_TRACE(testsupport::FaultTrace(k, count));
        const std::string now = testsupport::Contents(ini);
        EXPECT_TRUE(now == old || now == fresh) << now;
        if (now != fresh) {
            EXPECT_FALSE(saved) << "a list that was not written is not said to be saved";
        }
        EXPECT_EQ(recent.Files().front(), chosen) << "the menu holds the list for this run";
        EXPECT_TRUE(recent.SaveMenuChoice(chosen)) << "choosing it again saves the list";
        EXPECT_EQ(testsupport::Contents(ini), fresh);
    }
    std::printf("recent files (Stellum.ini) save: %d file operations (%s), each failed in turn\n", count, kinds.c_str());
}

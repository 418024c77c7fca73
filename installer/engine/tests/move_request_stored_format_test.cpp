// The mover's request "movexe.ini" pinned by a file the installer wrote
// (installer/engine/tests/data/movexe.ini): it reads to the request written out below, and the
// same request written again gives the same bytes but for the requester's process id.
#include "installer/engine/MoveRequest.h"

#include "framework/testsupport/RootFixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>

using namespace kw;

namespace {

const std::string kFixture = std::string(STELLUM_SOURCE_DIR) + "/installer/engine/tests/data/movexe.ini";
// The process id the committed request names.
const std::string kCommittedRequester = "p=31337";

// Paths the machine does not hold, so that they are written as given (no 8.3 forms).
MoveRequest Expected()
{
    MoveRequest r;
    r.file = "C:\\Programme\\Stellum \xC3\x9C" "bersicht\\Uninstall\\kwmain";
    r.target = "C:\\WINDOWS\\TEMP\\Stellum";
    r.execute = 1;
    return r;
}

struct MoveRequestStoredFormat : RootFixture {};

} // namespace

TEST_F(MoveRequestStoredFormat, TheCommittedRequestReadsToItsValuesAndWritesBack)
{
    const std::string committed = testsupport::ReadFileBytes(kFixture);
    ASSERT_NE(committed.find(kCommittedRequester), std::string::npos);
    ASSERT_TRUE(Write("WINDOWS/movexe.ini", committed));
    MoveRequest read;
    long requester = 0;
    ASSERT_TRUE(ReadMoveRequest(read, requester));
    EXPECT_EQ(read.file, Expected().file);
    EXPECT_EQ(read.target, Expected().target);
    EXPECT_EQ(read.execute, 1);
    EXPECT_EQ(requester, 31337);

    ASSERT_TRUE(std::remove(C("WINDOWS/movexe.ini").c_str()) == 0);
    ASSERT_TRUE(WriteMoveRequest(Expected()));
    std::string expected = committed;
    expected.replace(expected.find(kCommittedRequester), kCommittedRequester.size(),
                     "p=" + std::to_string(static_cast<long>(getpid())));
    EXPECT_EQ(Read("WINDOWS/movexe.ini"), expected);
}

// A test program finds the build's data whoever starts it, and a run that cannot read the data
// says so by failing, not by skipping into a PASSED.
#include "framework/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The case that the runs below start: it needs a delivered data file.
TEST(TestData, NeedsTheDeliveredSample)
{
    STELLUM_REQUIRE_DATA(testsupport::ProgramDataDir("User/Sample.log"));
    STELLUM_REQUIRE_DATA(testsupport::RawDataDir());
}

struct ChildRun {
    int status = -1;
    std::string output;
};

// This program, started again with only the one case above, in the environment the prefix sets
// (an `env` argument list), as a person starts it by hand.
ChildRun RunAlone(const std::string& env)
{
    const std::string command = "env " + env + " /proc/" + std::to_string(::getpid()) +
                                "/exe --gtest_filter=TestData.NeedsTheDeliveredSample 2>&1";
    ChildRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer{};
    size_t n = 0;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) run.output.append(buffer.data(), n);
    const int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(TestData, AProgramStartedByHandFindsTheDataOrFailsLoudly)
{
    STELLUM_REQUIRE_DATA(testsupport::ProgramDataDir("User/Sample.log"));
    testsupport::TempDir empty;
    const std::string nowhere = "STELLUM_PROGRAM_DIR=" + empty.path() + " STELLUM_RAW_DATA=" + empty.path();
    struct Case {
        const char* what;
        std::string env;
        int status;
        bool skipped;
    };
    const Case cases[] = {
        {"outside ctest's environment", "-u STELLUM_PROGRAM_DIR -u STELLUM_RAW_DATA -u CI", 0, false},
        {"with the data missing", "-u CI -u STELLUM_SKIP_MISSING_DATA " + nowhere, 1, false},
        {"with the data missing and the skip asked for", "-u CI STELLUM_SKIP_MISSING_DATA=1 " + nowhere, 0, true},
        {"with the skip asked for under CI", "CI=true STELLUM_SKIP_MISSING_DATA=1 " + nowhere, 1, false},
    };
    for (const Case& c : cases) {
        const ChildRun run = RunAlone(c.env);
        EXPECT_EQ(run.status, c.status) << c.what << "\n" << run.output;
        EXPECT_EQ(run.output.find("[  SKIPPED ]") != std::string::npos, c.skipped) << c.what << "\n" << run.output;
        EXPECT_NE(run.output.find("1 test"), std::string::npos) << c.what << "\n" << run.output;
    }
}

} // namespace

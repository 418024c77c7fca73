/*
 * Implements the test helpers: environment variables set for a scope, temporary directories that
 * remove themselves, program directories built from links and copies, and readers and writers of
 * whole files. Most file and directory helpers turn filesystem errors into empty results or false.
 * LinkProgramFiles instead fails the calling test, and the committed-file readers return a failing
 * assertion that names the file. The environment lookups return "" whenever their variable or its
 * probe file is missing, and STELLUM_REQUIRE_DATA then turns that into a failure or a skip.
 */
#include "framework/testsupport/TestSupport.h"

#include "framework/stream/StringUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <sstream>

#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace testsupport {

ScopedEnv::ScopedEnv(std::string name, const char* value) : name_(std::move(name))
{
    // Only a variable that is set is saved. One set to the empty string is saved as "" and comes
    // back set, not unset.
    if (const char* old = std::getenv(name_.c_str())) saved_ = old;
    if (value)
        setenv(name_.c_str(), value, 1);
    else
        unsetenv(name_.c_str());
}

ScopedEnv::~ScopedEnv()
{
    if (saved_)
        setenv(name_.c_str(), saved_->c_str(), 1);
    else
        unsetenv(name_.c_str());
}

TempDir::TempDir()
{
    std::random_device rd;
    // A name that is already taken makes create_directory return false, so another random name is
    // tried. After 100 collisions or errors the constructor throws.
    for (int attempt = 0; attempt < 100; ++attempt) {
        fs::path p = fs::temp_directory_path() / ("stellum-test-" + std::to_string(rd()));
        std::error_code ec;
        if (fs::create_directory(p, ec)) {
            // The trailing '/' lets callers append a file name directly, as file() does.
            path_ = p.string() + "/";
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary directory");
}

TempDir::~TempDir()
{
    std::error_code ec;
    // The error_code overload keeps the destructor from throwing when removal fails.
    fs::remove_all(path_, ec);
}

std::vector<std::string> FileNames(const std::string& dir)
{
    std::vector<std::string> names;
    std::error_code ec;
    // A missing or unreadable directory leaves the iterator at its end, which gives an empty list.
    for (const auto& e : fs::directory_iterator(dir, ec)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

int PdfPageCount(const std::string& bytes)
{
    // The [^s] keeps /Type /Pages tree nodes out of the count, so only the page objects themselves
    // are counted.
    const std::regex page("/Type\\s*/Page[^s]");
    return static_cast<int>(std::distance(std::sregex_iterator(bytes.begin(), bytes.end(), page), std::sregex_iterator()));
}

std::string SnapshotPath(const std::string& name)
{
    const char* dir = std::getenv("STELLUM_SNAPSHOT_DIR");
    if (!dir || !*dir) return std::string();
    return std::string(dir) + "/" + name;
}

void LinkProgramFiles(const std::string& programDir, const std::string& dir, std::vector<std::string> names)
{
    std::error_code ec;
    fs::create_directories(dir + "User", ec);
    if (names.empty()) {
        for (const auto& entry : fs::directory_iterator(programDir, ec))
            if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
    }
    for (const std::string& name : names) {
        // An rfind from position 0 is a prefix test: "User/x.cfg" is copied, while "catalog.dat"
        // is linked.
        if (name.rfind("User/", 0) == 0) {
            fs::copy_file(programDir + name, dir + name, fs::copy_options::overwrite_existing, ec);
            if (ec) ADD_FAILURE() << "cannot copy " << name << ": " << ec.message();
        } else {
            // create_symlink fails when dir already holds that name. Like a failed copy, this is
            // recorded with ADD_FAILURE, and the remaining names are still processed.
            fs::create_symlink(programDir + name, dir + name, ec);
            if (ec) ADD_FAILURE() << "cannot link " << name << ": " << ec.message();
        }
    }
}

long EndedPid()
{
    const pid_t child = ::fork();
    // The child exits at once and waitpid reaps it, so the returned pid names a process that has
    // already ended.
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return static_cast<long>(child);
}

bool MissingDataMaySkip()
{
    const char* ci = std::getenv("CI");
    const char* skip = std::getenv("STELLUM_SKIP_MISSING_DATA");
    // CI=true overrides STELLUM_SKIP_MISSING_DATA=1, so a run on CI never skips.
    return !(ci && std::string(ci) == "true") && skip && std::string(skip) == "1";
}

std::string RawDataDir()
{
    const char* env = std::getenv("STELLUM_RAW_DATA");
    if (!env || !*env)
        return {};
    std::string dir = env;
    // A set variable that names no directory counts as missing.
    if (!fs::is_directory(dir))
        return {};
    return fw::WithTrailingSlash(dir);
}

std::string ProgramDataDir(const std::string& probeFile)
{
    const char* env = std::getenv("STELLUM_PROGRAM_DIR");
    if (!env || !*env)
        return {};
    std::string dir = fw::WithTrailingSlash(env);
    if (!fs::exists(dir + probeFile))
        return {};
    return dir;
}

std::string ReadFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {};
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool WriteFileBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

::testing::AssertionResult ReadCommittedFile(const std::string& path, std::string& bytes)
{
    bytes = ReadFileBytes(path);
    // An empty committed file is reported like a missing one, because ReadFileBytes returns "" for
    // both.
    if (bytes.empty())
        return ::testing::AssertionFailure() << "committed file missing or empty: " << path;
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult CopyCommittedFile(const std::string& path, const std::string& to, std::string& bytes)
{
    ::testing::AssertionResult read = ReadCommittedFile(path, bytes);
    if (!read)
        return read;
    if (!WriteFileBytes(to, bytes))
        return ::testing::AssertionFailure() << "cannot copy " << path << " to " << to;
    return ::testing::AssertionSuccess();
}

} // namespace testsupport

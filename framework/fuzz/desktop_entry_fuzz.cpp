// A desktop entry of the program's file type read from any bytes, as another program may have
// left it: registering over it makes the entry start this program, and removing this program
// then leaves no entry that starts it (it is given back to a program the bytes name, or goes).
#include "framework/sys/DesktopAssociation.h"

#include "framework/fuzz/FuzzFiles.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string dir;

void SetUp()
{
    dir = fuzzsupport::ScratchDirectory("desktop-entry-fuzz");
    ::setenv("XDG_DATA_HOME", (dir + "/data").c_str(), 1);
    // Programs that the bytes may name as the association's earlier owner.
    fuzzsupport::WriteAll(dir + "/a", "a program");
    fuzzsupport::WriteAll(dir + "/b", "another program");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (dir.empty()) SetUp();
    fw::DesktopAssociation association{"stellum-planner", "application/x-stellum-planner", "Stellum planner document",
                                       "*.sl4", "Stellum", dir + "/me"};
    fuzzsupport::WriteAll(dir + "/me", "this program");
    std::error_code ec;
    fs::create_directories(dir + "/data/applications", ec);
    fuzzsupport::WriteAll(association.DesktopEntryPath(), std::string(reinterpret_cast<const char*>(data), size));
    if (!association.Register()) std::abort();
    const std::string exec = "Exec=\"" + association.programPath + "\" %f\n";
    if (fuzzsupport::ReadAll(association.DesktopEntryPath()).find(exec) == std::string::npos) std::abort();
    if (!fw::DesktopAssociation::UnregisterProgram(association.programPath)) std::abort();
    if (fuzzsupport::ReadAll(association.DesktopEntryPath()).find(exec) != std::string::npos) std::abort();
    fs::remove_all(dir + "/data", ec);
    return 0;
}

// The recent-files list read from any bytes as its profile file: at most its maximum of
// entries, none empty, none twice; a damaged file is kept aside as it was before the list
// replaces it, and a list written back reads back the same, undamaged.
#include "framework/fuzz/FuzzFiles.h"
#include "framework/gui/RecentFiles.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string path = fuzzsupport::ScratchDirectory("recent-fuzz") + "/Stellum.ini";
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::remove((path + ".bad").c_str());
    fuzzsupport::WriteAll(path, bytes);
    fw::RecentFiles recent(path, 4);
    const auto& files = recent.Files();
    if (files.size() > 4) std::abort();
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (files[i].empty()) std::abort();
        for (std::size_t j = 0; j < i; ++j)
            if (files[i] == files[j]) std::abort();
    }
    const bool damaged = recent.Damaged();
    if (!recent.SaveMenuChoice("/x/new.sl4")) std::abort();
    if (damaged && fuzzsupport::ReadAll(path + ".bad") != bytes) std::abort();
    fw::RecentFiles again(path, 4);
    if (again.Damaged() || again.Files() != recent.Files()) std::abort();
    return 0;
}

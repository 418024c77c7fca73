#include "framework/gui/RecentFiles.h"

#include "framework/stream/AppendFile.h"
#include "framework/stream/AtomicFile.h"
#include "framework/stream/StringUtil.h"
#include "framework/sys/ProfileLine.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace fw {

namespace {
const char* const kSection = "Recent Files";
}

RecentFiles::RecentFiles(std::string profilePath, int maxFiles)
    : profilePath_(ResolvePathIgnoringCase(profilePath)), maxFiles_(std::max(maxFiles, 0))
{
    // A file whose name differs only in letter case is the one read, kept and written back.
    RemoveStaleTemporaries(profilePath_);
    Read();
}

void RecentFiles::Read()
{
    files_.clear();
    damaged_ = false;
    std::string bytes;
    if (!ReadWholeFile(profilePath_, bytes, kMaxProfileBytes)) {
        // Missing is a first start; anything else standing at the name is damaged.
        damaged_ = errno != ENOENT;
        return;
    }
    // The file holds the list's header and its entries, nothing else: any other line (another
    // section, another key, a comment, text that is no entry, a zero byte) would be lost at
    // the next write.
    damaged_ = bytes.find('\0') != std::string::npos;
    bool inSection = false;
    std::vector<std::pair<int, std::string>> entries;
    std::size_t from = 0;
    while (from < bytes.size()) {
        std::size_t end = bytes.find('\n', from);
        if (end == std::string::npos) end = bytes.size();
        const ProfileLine parsed(bytes.substr(from, end - from));
        from = end + 1;
        if (parsed.IsBlank()) continue;
        if (parsed.IsHeader()) {
            inSection = parsed.IsHeaderOf(kSection);
            damaged_ = damaged_ || !inSection;
            continue;
        }
        const std::string& name = parsed.entryName();
        const int number = name.size() >= 5 && name.compare(0, 4, "File") == 0 ? std::atoi(name.c_str() + 4) : 0;
        if (!inSection || !parsed.IsEntry() || number < 1 || number > maxFiles_ || parsed.entryValue().empty()) {
            damaged_ = true;
            continue;
        }
        entries.emplace_back(number, parsed.entryValue());
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& e : entries)
        if (std::find(files_.begin(), files_.end(), e.second) == files_.end()) files_.push_back(e.second);
}

std::string RecentFiles::KeepDamaged()
{
    if (!damaged_) return {};
    const std::string backup = KeepDamagedFile(profilePath_);
    if (backup.empty()) return {};
    // The list as far as it could be read takes the damaged file's place.
    damaged_ = false;
    Write();
    return backup;
}

bool RecentFiles::Write()
{
    // What a damaged file held beyond the list stays with the user.
    if (damaged_ && KeepDamaged().empty()) return false;
    std::string text = "[" + std::string(kSection) + "]\n";
    for (std::size_t i = 0; i < files_.size(); ++i)
        text += "File" + std::to_string(i + 1) + "=" + files_[i] + "\n";
    // A file that cannot be written leaves the list as it was on disk; the menu still shows
    // the new list for this run.
    return WriteFileReplacing(profilePath_, text);
}

bool RecentFiles::SaveMenuChoice(const std::string& path)
{
    // A line break in a name would end its entry in the file and start another.
    if (path.empty() || maxFiles_ == 0 || path.find_first_of("\r\n") != std::string::npos) return true;
    files_.erase(std::remove(files_.begin(), files_.end(), path), files_.end());
    files_.insert(files_.begin(), path);
    if (static_cast<int>(files_.size()) > maxFiles_) files_.resize(static_cast<std::size_t>(maxFiles_));
    return Write();
}

bool RecentFiles::RemoveMenuChoice(const std::string& path)
{
    auto old = files_.size();
    files_.erase(std::remove(files_.begin(), files_.end(), path), files_.end());
    return files_.size() == old || Write();
}

bool RecentFiles::IsMenuCommand(int command) const
{
    int index = command - CM_MRU_FIRST;
    return index >= 0 && index < static_cast<int>(files_.size());
}

std::string RecentFiles::GetMenuText(int command) const
{
    return IsMenuCommand(command) ? files_[static_cast<std::size_t>(command - CM_MRU_FIRST)]
                                  : std::string();
}

std::string RecentFiles::MenuText(int index) const
{
    if (index < 0 || index >= static_cast<int>(files_.size())) return {};
    std::string path;
    for (char c : files_[static_cast<std::size_t>(index)]) {
        if (c == '&') path += '&'; // shown as itself, not as a mnemonic
        path += c;
    }
    return "&" + std::to_string(index + 1) + " " + path;
}

} // namespace fw

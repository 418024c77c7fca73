// The recent-files list: the last few documents opened or saved, newest first, kept in a
// small INI file and shown in the File menu before Exit, where choosing one sends its
// command (CM_MRU_FIRST + index).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace fw {

constexpr int CM_MRU_FIRST = 25001;

class RecentFiles {
public:
    // The most a profile file may hold: far more than the list of a few paths that the
    // program writes; a longer one (a link to an endless device, say) is not read.
    static constexpr std::size_t kMaxProfileBytes = std::size_t(1) << 20;

    // Reads the list from the profile file (section "Recent Files", keys File1 ...).
    RecentFiles(std::string profilePath, int maxFiles);

    // True when a profile file is there but holds what the list cannot read (it cannot be read
    // at all, is too long, or holds lines other than the list's header and its entries), so
    // that writing the list would lose it; the entries that could be read are on the list.
    bool Damaged() const { return damaged_; }
    // Keeps a damaged profile file aside under a backup name (as KeepDamagedFile does), then
    // writes the list as far as it was read in its place; the backup's path, or "" when it
    // could not be kept. Until it is kept, the list is not written over it.
    std::string KeepDamaged();

    // Puts the path first (once), drops what falls beyond the maximum and writes the file.
    // False when the file could not be written: it stays as it was on disk, and the list
    // holds the change for this run.
    bool SaveMenuChoice(const std::string& path);
    // Takes the path off the list and writes the file; false as above.
    bool RemoveMenuChoice(const std::string& path);
    // The path of a menu command (CM_MRU_FIRST + index); "" for another command.
    std::string GetMenuText(int command) const;
    bool IsMenuCommand(int command) const;
    const std::vector<std::string>& Files() const { return files_; }
    int MaxFiles() const { return maxFiles_; }
    const std::string& ProfilePath() const { return profilePath_; }
    // The menu text of entry index ("&1 /path/name.sl4").
    std::string MenuText(int index) const;

private:
    void Read();
    bool Write();

    std::string profilePath_;
    int maxFiles_;
    std::vector<std::string> files_;
    bool damaged_ = false;
};

} // namespace fw

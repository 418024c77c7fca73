// Where a user starts an installed uninstaller: its entry in the registry's list of programs
// to uninstall (the program that its UninstallString names) and its items in the program
// groups. While the uninstall runs as the uninstaller's copy at the drive root, they name that
// copy, so that an uninstall cut short at any moment is started again from where the user
// looks for it; they are the last of the product to go.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "installer/engine/OpLogRecord.h"
#include "installer/support/RegKey.h"

namespace kw {

class InstallOperations;

class UninstallerEntries {
public:
    // The entries that start the uninstaller as one of these programs (Windows paths: the
    // uninstaller in its back directory, its copy at the drive root).
    explicit UninstallerEntries(std::vector<std::string> programs = {});

    // Looks the entries up in the registry and the program groups.
    void Find();
    bool Empty() const { return keys_.empty() && items_.empty(); }
    const std::vector<RegKey>& Keys() const { return keys_; }
    const std::vector<std::pair<std::string, std::string>>& Items() const { return items_; }

    // Whether a command line (a program path, quoted or not, in its long or short form, with
    // or without arguments) starts one of the programs.
    bool Starts(const std::string& command) const;
    // Whether the program that a command line starts is there.
    static bool ProgramExists(const std::string& command);
    // Whether the group is what an uninstall cut short at its very end left of the entry
    // points: it holds nothing but items of that name, whose program is gone.
    static bool LeftOverGroup(const std::string& group, const std::string& itemName);

    // Whether the log record made or changed one of the entries, or made a registry key or a
    // group that holds one.
    bool Holds(const OpLogRecord& record) const;

    // Points every entry at the program (changes that the log does not record): false when
    // one could not be changed.
    bool PointAt(const std::string& program, InstallOperations& operations);

    // Removes the uninstall entries, each with its values in one step, then (undoing their
    // records, newest first) the keys that the install made to hold them, unless something
    // else is in them. False, after a report, when an entry could not be removed.
    bool RemoveRegistryEntries(const std::vector<const OpLogRecord*>& records, InstallOperations& operations);
    // Removes the items, each with its group in one step where the install made the group
    // (one of the records says so; with no records at all, where the items leave it empty)
    // and nothing else is in it. False, after a report, when one could not be removed.
    bool RemoveItems(const std::vector<const OpLogRecord*>& records, bool haveRecords, InstallOperations& operations);

private:
    bool NamesAnEntryKey(const RegKey& key) const;
    bool IsEntryItem(const std::string& group, const std::string& name) const;
    bool HoldsEntryItem(const std::string& group) const;

    std::vector<std::string> hostPrograms_;
    std::vector<RegKey> keys_;
    std::vector<std::pair<std::string, std::string>> items_; // group, item name
};

} // namespace kw

/*
 * Finds and changes the places a user starts the uninstaller: registry uninstall keys whose
 * UninstallString starts one of the given programs, and Program Manager items whose command line
 * does. Programs are compared as host files, so quoting and long or short forms of one path match
 * alike. Find fills the key and item lists that Holds, PointAt, RemoveRegistryEntries and
 * RemoveItems work from, so it must run before them. PointAt redirects the entries to another
 * program, and the Remove methods delete them, keys and groups where one step can take them. Each
 * Program Manager read connects the shared client and disconnects it again.
 */
#include "installer/engine/UninstallerEntries.h"

#include "framework/stream/StringUtil.h"
#include "framework/sys/RegistryStore.h"
#include "framework/sys/WinRoot.h"
#include "installer/engine/InstallOperations.h"
#include "installer/support/FilePath.h"
#include "installer/support/GroupLink.h"
#include "installer/support/OsInfo.h"
#include "installer/support/PathBuffer.h"

#include <algorithm>
#include <cstring>
#include <strings.h>
#include <sys/stat.h>

namespace kw {

namespace {

// The host file that a Windows path names (short names resolved where they exist), "" for none.
std::string HostOf(const std::string& path)
{
    // Empty when no Windows root is current, the path is empty, or the root cannot map it to a
    // host file.
    std::string host;
    const fw::WinRoot* root = fw::WinRoot::Current();
    return root && !path.empty() && root->ToHost(path, host) ? host : std::string();
}

// The program of a command line: its first word, or the text in double quotation marks.
std::string ProgramOf(const std::string& command)
{
    // Leading spaces are skipped. Example: `  "C:\A B\X.EXE" /u` gives `C:\A B\X.EXE`, and an
    // unclosed quote takes the rest of the line. `C:\X\U.EXE /q` gives `C:\X\U.EXE`. With no
    // space, npos minus start is clamped by substr to the rest.
    const size_t start = command.find_first_not_of(' ');
    if (start == std::string::npos) return {};
    if (command[start] == '"') {
        const size_t end = command.find('"', start + 1);
        return command.substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1);
    }
    return command.substr(start, command.find(' ', start) - start);
}

// A key and one of its descendants (strictly below it), on the same root.
bool IsAncestorOf(const RegKey& key, const RegKey& below)
{
    // Example: key "Software\A" (n = 10) and below "Software\A\B" (12 characters): 12 > 11,
    // below[10] is '\', and the prefixes match ignoring case. The length test keeps "Software\A\"
    // and the key itself from counting.
    const size_t n = std::strlen(key.Path());
    return key.Root() == below.Root() && std::strlen(below.Path()) > n + 1 && below.Path()[n] == '\\' &&
           strncasecmp(key.Path(), below.Path(), n) == 0;
}

bool SameKey(const RegKey& a, const RegKey& b)
{
    return a.Root() == b.Root() && strcasecmp(a.Path(), b.Path()) == 0;
}

// The items of a group, through the Program Manager client (empty when it cannot be read).
std::vector<ProgmanItem> ProgmanItemsOf(const std::string& group)
{
    std::vector<ProgmanItem> items;
    ProgmanClient& client = ProgmanClient::Instance();
    if (!client.Connect()) return items;
    ProgmanGroupItems list;
    // The items are copied out before the array that GetGroupItems filled is freed.
    if (client.Link() && client.Link()->GetGroupItems(group.c_str(), list))
        items.assign(list.items, list.items + list.count);
    delete[] list.items;
    client.Disconnect(false);
    return items;
}

std::vector<std::string> ProgmanGroupNames()
{
    std::vector<std::string> names;
    ProgmanClient& client = ProgmanClient::Instance();
    if (!client.Connect()) return names;
    if (char* list = client.Link() ? client.Link()->GroupList() : nullptr) {
        std::string text = list;
        delete[] list;
        // The group list is split at CRLF, and empty lines are skipped: "Main\r\n\r\nGames" gives
        // Main and Games. at = end + 2 steps past the separator, and a last name without CRLF is
        // kept.
        for (size_t at = 0; at < text.size();) {
            size_t end = text.find("\r\n", at);
            if (end == std::string::npos) end = text.size();
            if (end > at) names.push_back(text.substr(at, end - at));
            at = end + 2;
        }
    }
    client.Disconnect(false);
    return names;
}

} // namespace

UninstallerEntries::UninstallerEntries(std::vector<std::string> programs)
{
    // A program with no host file is dropped, so nothing can match it.
    for (const std::string& program : programs)
        if (std::string host = HostOf(program); !host.empty()) hostPrograms_.push_back(host);
}

bool UninstallerEntries::Starts(const std::string& command) const
{
    // Both sides are host paths, compared ignoring case; a command whose program has no host file
    // never matches.
    const std::string host = HostOf(ProgramOf(command));
    return !host.empty() && std::any_of(hostPrograms_.begin(), hostPrograms_.end(),
                                        [&](const std::string& p) { return fw::EqualsIgnoreCase(p, host); });
}

bool UninstallerEntries::ProgramExists(const std::string& command)
{
    const std::string host = HostOf(ProgramOf(command));
    struct stat st {};
    // Only a regular file counts; a directory of that name does not.
    return !host.empty() && ::stat(host.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool UninstallerEntries::LeftOverGroup(const std::string& group, const std::string& itemName)
{
    const std::vector<ProgmanItem> items = ProgmanItemsOf(group);
    // A group that is empty or cannot be read is not a left-over: all_of alone would pass it.
    return !items.empty() && std::all_of(items.begin(), items.end(), [&](const ProgmanItem& item) {
        return fw::EqualsIgnoreCase(item.name, itemName) && !ProgramExists(item.commandLine);
    });
}

void UninstallerEntries::Find()
{
    // Cleared first, so calling Find again replaces the lists instead of adding duplicates.
    keys_.clear();
    items_.clear();
    const RegKey list(RegKey::kLocalMachine, UninstallListKeyPath().c_str());
    for (int n = 0; n < list.CountSubkeys(); ++n) {
        RegKey entry;
        char command[1024] = {};
        // A key whose UninstallString cannot be read into the 1024-byte buffer is skipped.
        if (list.SubkeyAt(n, entry) && entry.QueryString("UninstallString", command, sizeof command) && Starts(command))
            keys_.push_back(entry);
    }
    for (const std::string& group : ProgmanGroupNames())
        for (const ProgmanItem& item : ProgmanItemsOf(group))
            if (Starts(item.commandLine)) items_.emplace_back(group, item.name);
}

bool UninstallerEntries::NamesAnEntryKey(const RegKey& key) const
{
    return std::any_of(keys_.begin(), keys_.end(), [&](const RegKey& k) { return SameKey(k, key); });
}

bool UninstallerEntries::IsEntryItem(const std::string& group, const std::string& name) const
{
    return std::any_of(items_.begin(), items_.end(), [&](const auto& item) {
        return fw::EqualsIgnoreCase(item.first, group) && fw::EqualsIgnoreCase(item.second, name);
    });
}

bool UninstallerEntries::HoldsEntryItem(const std::string& group) const
{
    return std::any_of(items_.begin(), items_.end(), [&](const auto& item) { return fw::EqualsIgnoreCase(item.first, group); });
}

bool UninstallerEntries::Holds(const OpLogRecord& record) const
{
    switch (record.TypeCode()) {
    // A created key counts when it is an entry key or an ancestor of one (IsAncestorOf(key, k):
    // the record's key above entry key k); value records count only on an entry key itself.
    case OpType::kRegKeyCreated: {
        const RegKey& key = static_cast<const RegistryRecord&>(record).key;
        return std::any_of(keys_.begin(), keys_.end(), [&](const RegKey& k) { return SameKey(k, key) || IsAncestorOf(key, k); });
    }
    case OpType::kRegValueCreated:
    case OpType::kRegValueChanged:
    case OpType::kRegValueDeleted: return NamesAnEntryKey(static_cast<const RegistryRecord&>(record).key);
    case OpType::kItemCreated: {
        const auto& r = static_cast<const StringsRecord&>(record);
        return IsEntryItem(r.Text(0).Text(), r.Text(1).Text());
    }
    case OpType::kItemDeleted: {
        const auto& r = static_cast<const ItemDeletedRecord&>(record);
        return IsEntryItem(r.group.Text(), r.ItemName());
    }
    // A created group counts when Find saw an entry item in it.
    case OpType::kGroupCreated: return HoldsEntryItem(static_cast<const StringsRecord&>(record).Text(0).Text());
    default: return false;
    }
}

bool UninstallerEntries::PointAt(const std::string& program, InstallOperations& operations)
{
    bool ok = true;
    for (const RegKey& key : keys_) {
        RegKey entry(key);
        char command[1024] = {};
        // An entry that already names the program is left alone, so a second call changes nothing.
        // The call comes before "&& ok", so one failure does not stop the other entries.
        if (entry.QueryString("UninstallString", command, sizeof command) && SamePath(command, program.c_str())) continue;
        ok = operations.SetRegString(key, "UninstallString", program.c_str()) && ok;
    }
    // An item's command is the program's short form, as the installer writes it.
    PathBuffer shortForm;
    // Falls back to the long path when no short form can be made.
    const std::string command = shortForm.SetText(program.c_str()) && ToShortPathName(shortForm) ? shortForm.Text() : program;
    for (const auto& [group, name] : items_) {
        // Taken by copy so that the changed command line can be handed to ReplaceProgmanItem.
        for (ProgmanItem item : ProgmanItemsOf(group)) {
            if (!fw::EqualsIgnoreCase(item.name, name) || SamePath(item.commandLine, command.c_str())) continue;
            // Replaced in one step: the group never lacks the item that starts the uninstaller.
            ok = ProgmanItem::SetField(item.commandLine, sizeof item.commandLine, command.c_str()) &&
                 operations.ReplaceProgmanItem(group.c_str(), item) && ok;
        }
    }
    return ok;
}

bool UninstallerEntries::RemoveRegistryEntries(const std::vector<const OpLogRecord*>& records,
                                               InstallOperations& operations)
{
    for (const RegKey& key : keys_) {
        RegKey entry(key);
        // The key with its values in one step: the entry is whole until it is gone.
        if (entry.Exists() && !entry.Delete()) {
            operations.Report("Unable to delete registration key %s", key.Path());
            return false;
        }
    }
    // Newest records first, so keys made below others are undone before their parents. Only
    // created keys strictly above an entry key are touched. A result other than kFailed goes on to
    // the next record.
    for (auto r = records.rbegin(); r != records.rend(); ++r) {
        if ((*r)->TypeCode() != OpType::kRegKeyCreated) continue;
        const RegKey& key = static_cast<const RegistryRecord&>(**r).key;
        if (std::any_of(keys_.begin(), keys_.end(), [&](const RegKey& k) { return IsAncestorOf(key, k); }) &&
            const_cast<OpLogRecord*>(*r)->Undo(operations) == UndoResult::kFailed)
            return false;
    }
    return true;
}

bool UninstallerEntries::RemoveItems(const std::vector<const OpLogRecord*>& records, bool haveRecords,
                                     InstallOperations& operations)
{
    bool ok = true;
    std::vector<std::string> groups;
    // The distinct groups, compared ignoring case, in the order Find met them.
    for (const auto& item : items_)
        if (std::none_of(groups.begin(), groups.end(), [&](const std::string& g) { return fw::EqualsIgnoreCase(g, item.first); }))
            groups.push_back(item.first);
    for (const std::string& group : groups) {
        // With no records at all the group is taken as made by the install.
        const bool made = !haveRecords || std::any_of(records.begin(), records.end(), [&](const OpLogRecord* r) {
            return r->TypeCode() == OpType::kGroupCreated &&
                   fw::EqualsIgnoreCase(static_cast<const StringsRecord&>(*r).Text(0).Text(), group);
        });
        const std::vector<ProgmanItem> inGroup = ProgmanItemsOf(group);
        // An empty listing passes all_of, so it counts as holding only entries.
        const bool onlyEntries = std::all_of(inGroup.begin(), inGroup.end(),
                                             [&](const ProgmanItem& item) { return IsEntryItem(group, item.name); });
        if (made && onlyEntries) {
            ok = operations.DeleteGroup(group.c_str()) && ok; // its items with it, in one step
            continue;
        }
        // Otherwise the group stays, and each entry item in it is deleted by name.
        for (const auto& [g, name] : items_)
            if (fw::EqualsIgnoreCase(g, group)) ok = operations.DeleteProgmanItem(group.c_str(), name.c_str()) && ok;
    }
    return ok;
}

} // namespace kw

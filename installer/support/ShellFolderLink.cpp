/*
 * Keeps program groups as directories under the Start menu's Programs folder and items as shell
 * link files inside them, read and written through the framework's ShellLink. The folder is read
 * from the registry on each call, and Connect succeeds only when it is known. ShowGroup and
 * CreateGroup set current_, the group that AddItem, DeleteItem and ReplaceItem then work in, so
 * one of them must come first. The query methods take their group by name, and they also find
 * items stored as .pif files.
 */
#include "installer/support/ShellFolderLink.h"

#include "framework/sys/ShellLink.h"
#include "framework/sys/WinFileSystem.h"
#include "installer/support/FilePath.h"
#include "installer/support/PathBuffer.h"
#include "installer/support/RegKey.h"

#include <cstring>
#include <sstream>
#include <vector>

namespace kw {

namespace {
const char* OrEmpty(const char* t) { return t ? t : ""; }

std::string ShortOrAsGiven(const char* path)
{
    if (!path || !*path) return {};
    PathBuffer p;
    if (p.SetText(path) && ToShortPathName(p)) return p.Text();
    return path;
}

std::vector<std::string> Entries(const std::string& dir, bool directories)
{
    std::vector<std::string> names;
    fw::WinFind find;
    fw::WinFindData e;
    // Files and directories are both listed and then kept by whether their directory flag matches
    // directories; dot names are skipped.
    for (bool more = find.First(dir + "\\*.*", e); more; more = find.Next(e)) {
        if (fw::WinFileSystem::IsDotName(e.name)) continue;
        if (((e.attributes & fw::kAttrDirectory) != 0) == directories) names.push_back(e.name);
    }
    return names;
}
} // namespace

std::string ShellFolderLink::ProgramsFolder()
{
    RegKey key(2, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders");
    char buffer[RegKey::kPathSize];
    if (!key.QueryString("Programs", buffer, sizeof buffer)) return {};
    return buffer;
}

std::string ShellFolderLink::GroupDir(const char* group) const
{
    std::string programs = ProgramsFolder();
    // The result is empty when the folder is unknown, the name is empty, or the name holds a path
    // separator, drive colon, wildcard, quote or redirection character.
    if (programs.empty() || !group || !*group || std::strpbrk(group, "\\/:*?\"<>|")) return {};
    return programs + "\\" + group;
}

bool ShellFolderLink::Connect(bool) { return !ProgramsFolder().empty(); }
bool ShellFolderLink::Disconnect(bool) { return true; }

bool ShellFolderLink::ShowGroup(const char* name, int)
{
    // The name is only remembered; the show command is ignored and the group need not exist.
    current_ = OrEmpty(name);
    return true;
}

bool ShellFolderLink::CreateGroup(const char* name)
{
    std::string dir = GroupDir(name);
    if (dir.empty()) return false;
    // current_ is set before the directory is made, so it names the group even when making the
    // directory fails.
    current_ = OrEmpty(name);
    // Any result of MakeDirectory other than 2 counts as success.
    return MakeDirectory(dir.c_str()) != 2;
}

bool ShellFolderLink::DeleteGroup(const char* name)
{
    std::string dir = GroupDir(name);
    if (dir.empty() || !DirectoryExists(dir.c_str())) return false;
    // Links are removed through ShellLink and other files are deleted, then subfolders are removed
    // whole. Only the final RemoveDirectory decides the result.
    for (const std::string& f : Entries(dir, false)) {
        std::string path = dir + "\\" + f;
        if (HasExtension(f.c_str(), ".lnk")) fw::ShellLink::Remove(path);
        else fw::WinFileSystem::DeleteFile(path);
    }
    for (const std::string& d : Entries(dir, true)) RemoveTree((dir + "\\" + d).c_str());
    return fw::WinFileSystem::RemoveDirectory(dir);
}

bool ShellFolderLink::AddItem(const ProgmanItem& item)
{
    std::string dir = GroupDir(current_.c_str());
    if (dir.empty() || !item.name[0] || std::strpbrk(item.name, "\\/:*?\"<>|")) return false;
    fw::ShellLink link;
    // The first word of the command line becomes the link's target and the rest, without leading
    // blanks and tabs, its arguments. For example, "C:\STELLUM\STLM32.EXE /q x" gives target
    // C:\STELLUM\STLM32.EXE and arguments "/q x".
    std::istringstream in(item.commandLine);
    in >> link.path;
    std::string rest;
    std::getline(in, rest);
    size_t b = rest.find_first_not_of(" \t");
    link.arguments = b == std::string::npos ? "" : rest.substr(b);
    link.workingDirectory = ShortOrAsGiven(item.workingDirectory);
    link.iconPath = ShortOrAsGiven(item.iconPath);
    link.iconIndex = item.iconIndex;
    link.hotKey = item.hotKey;
    // GetItem maps a show command of 7 back to minimised; the x and y positions are not stored.
    link.showCommand = item.minimised ? 7 : 1;
    return link.Save(dir + "\\" + item.name + ".lnk");
}

bool ShellFolderLink::AddItem(const char* name, const char* commandLine, const char* iconPath, int iconIndex,
                              const char* workingDirectory)
{
    ProgmanItem item;
    // Any text too long for its field refuses the whole item; hot key, position and minimised keep
    // their defaults.
    if (!ProgmanItem::SetField(item.name, sizeof item.name, OrEmpty(name)) ||
        !ProgmanItem::SetField(item.commandLine, sizeof item.commandLine, OrEmpty(commandLine)) ||
        !ProgmanItem::SetField(item.iconPath, sizeof item.iconPath, OrEmpty(iconPath)) ||
        !ProgmanItem::SetField(item.workingDirectory, sizeof item.workingDirectory, OrEmpty(workingDirectory)))
        return false;
    item.iconIndex = iconIndex;
    return AddItem(item);
}

bool ShellFolderLink::DeleteItem(const char* name)
{
    std::string dir = GroupDir(current_.c_str());
    if (dir.empty()) return false;
    std::string link = dir + "\\" + OrEmpty(name) + ".lnk", pif = dir + "\\" + OrEmpty(name) + ".pif";
    if (PathExists(link.c_str())) return fw::ShellLink::Remove(link);
    if (PathExists(pif.c_str())) return fw::WinFileSystem::DeleteFile(pif);
    // An item with neither file counts as deleted.
    return true;
}

bool ShellFolderLink::ReplaceItem(const ProgmanItem& item)
{
    // The new link is saved over the old one.
    std::string dir = GroupDir(current_.c_str());
    // Replacing needs an existing link, which AddItem then saves over.
    return !dir.empty() && PathExists((dir + "\\" + item.name + ".lnk").c_str()) && AddItem(item);
}

bool ShellFolderLink::GroupExists(const char* name)
{
    std::string dir = GroupDir(name);
    return !dir.empty() && DirectoryExists(dir.c_str());
}

bool ShellFolderLink::ItemExists(const char* group, const char* name)
{
    std::string dir = GroupDir(group);
    if (dir.empty()) return false;
    return PathExists((dir + "\\" + OrEmpty(name) + ".lnk").c_str()) || PathExists((dir + "\\" + OrEmpty(name) + ".pif").c_str());
}

bool ShellFolderLink::GetItem(const char* group, const char* name, ProgmanItem& item)
{
    std::string dir = GroupDir(group);
    if (dir.empty()) return false;
    std::string path = dir + "\\" + OrEmpty(name) + ".lnk";
    // The .pif name is used when no .lnk exists; loading fails when neither file is there.
    if (!PathExists(path.c_str())) path = dir + "\\" + OrEmpty(name) + ".pif";
    fw::ShellLink link;
    if (!link.Load(path)) return false;
    item = ProgmanItem();
    // The command is rebuilt as target, space and arguments, the form that AddItem splits.
    std::string command = link.arguments.empty() ? link.path : link.path + " " + link.arguments;
    std::string file = FileNamePart(path.c_str());
    // Both extensions are four characters long, so dropping the last four leaves the item name.
    bool ok = ProgmanItem::SetField(item.name, sizeof item.name, file.substr(0, file.size() - 4).c_str());
    ok = ProgmanItem::SetField(item.commandLine, sizeof item.commandLine, command.c_str()) && ok;
    ok = ProgmanItem::SetField(item.iconPath, sizeof item.iconPath, link.iconPath.c_str()) && ok;
    ok = ProgmanItem::SetField(item.workingDirectory, sizeof item.workingDirectory, link.workingDirectory.c_str()) && ok;
    item.iconIndex = link.iconIndex;
    item.hotKey = link.hotKey;
    item.minimised = link.showCommand == 7;
    return ok;
}

bool ShellFolderLink::GetGroupItems(const char* group, ProgmanGroupItems& list)
{
    list = ProgmanGroupItems();
    std::string dir = GroupDir(group);
    if (dir.empty() || !DirectoryExists(dir.c_str())) return false;
    if (!ProgmanItem::SetField(list.group, sizeof list.group, OrEmpty(group))) return false;
    std::vector<std::string> files = Entries(dir, false);
    // There is one slot per file (at least one), so count can never run past the array; the caller
    // frees items with delete[].
    list.items = new ProgmanItem[files.size() ? files.size() : 1];
    bool ok = true;
    for (const std::string& f : files) {
        // Names under five characters cannot hold a name plus a four-character extension, so they
        // are skipped. Another file whose stripped name has no .lnk or .pif makes the result
        // false, while the rest are still filled.
        if (f.size() < 5) continue;
        if (GetItem(group, f.substr(0, f.size() - 4).c_str(), list.items[list.count])) ++list.count;
        else ok = false;
    }
    return ok;
}

char* ShellFolderLink::GroupList()
{
    std::string programs = ProgramsFolder();
    if (programs.empty()) return nullptr;
    std::string text;
    // Subfolder names are joined by CR LF with no trailing break, giving an empty text when there
    // are none; the caller frees the buffer with delete[].
    for (const std::string& d : Entries(programs, true)) text += (text.empty() ? "" : "\r\n") + d;
    char* out = new char[text.size() + 1];
    std::memcpy(out, text.c_str(), text.size() + 1);
    return out;
}

} // namespace kw

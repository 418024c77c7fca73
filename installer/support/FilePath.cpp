/*
 * Path-text and file-system helpers for the installer, working on Windows-style paths. Text
 * operations break a path into drive, directory, name and extension with Split, edit those parts,
 * and rebuild the path with Merge. Each result goes into a PathName through SetText, and that
 * call's success becomes the function's result. Work on disk goes through fw::WinFileSystem, with
 * FileFind used for directory listings and RegKey for one registry value. Text turns a null path
 * into empty text, so null inputs behave like empty ones. The module path is process state kept in
 * gModulePath; SetModulePath changes it and a StateReset restores its default.
 */
#include "installer/support/FilePath.h"

#include "framework/stream/StateReset.h"
#include "framework/stream/StringUtil.h"
#include "framework/sys/WinFileSystem.h"
#include "installer/support/CheckFailed.h"
#include "installer/support/FileFind.h"
#include "installer/support/PathBuffer.h"
#include "installer/support/RegKey.h"

#include <cctype>
#include <cstdarg>
#include <cstring>
#include <string>
#include <unistd.h>

namespace kw {

namespace {

std::string gModulePath = "C:\\kwmain.exe";
// Gives fw::StateReset a lambda that puts back the default module path, undoing any earlier
// SetModulePath.
const fw::StateReset resetModulePath{[] { gModulePath = "C:\\kwmain.exe"; }};

// Both backslash and slash count as separators here, but several functions below search for a
// backslash only.
bool IsSep(char c) { return c == '\\' || c == '/'; }

// Concatenating the four fields in order gives back the split text. For example, "C:\a\b.txt.gz"
// gives "C:", "\a\", "b.txt" and ".gz".
struct Parts {
    std::string drive, dir, name, ext;
};

// Splits as the system's path splitter does: drive "X:", directory up to and including the
// last separator, name, extension from the last "." of the last component.
Parts Split(const std::string& p)
{
    Parts r;
    size_t i = 0;
    // A drive is taken whenever the second character is a colon. Unlike IsBareDrive, the first
    // character is not checked to be a letter.
    if (p.size() >= 2 && p[1] == ':') {
        r.drive = p.substr(0, 2);
        i = 2;
    }
    size_t lastSep = std::string::npos;
    for (size_t k = i; k < p.size(); ++k)
        if (IsSep(p[k])) lastSep = k;
    size_t nameStart = i;
    if (lastSep != std::string::npos) {
        // The directory keeps its trailing separator, so Merge can join it to the name without
        // adding one.
        r.dir = p.substr(i, lastSep + 1 - i);
        nameStart = lastSep + 1;
    }
    std::string file = p.substr(nameStart);
    // The dot is searched only within the last component, so "a.b\c" has no extension. A name that
    // starts with a dot, such as ".cfg", gives an empty name and the extension ".cfg".
    size_t dot = file.find_last_of('.');
    if (dot == std::string::npos) {
        r.name = file;
    } else {
        r.name = file.substr(0, dot);
        r.ext = file.substr(dot);
    }
    return r;
}

std::string Merge(const Parts& r)
{
    std::string out = r.drive + r.dir;
    // A backslash is added only when the directory lacks a trailing separator and a name or
    // extension follows it. A directory-only result is left as it is.
    if (!r.dir.empty() && !IsSep(r.dir.back()) && !(r.name.empty() && r.ext.empty())) out += '\\';
    return out + r.name + r.ext;
}

bool Put(PathName& out, const std::string& text) { return out.SetText(text.c_str()); }

std::string Text(const char* p) { return p ? p : ""; }

bool WithVaFormat(std::string& out, size_t size, const char* format, va_list args)
{
    char buffer[1024];
    // The count given to vsnprintf is the smaller of size and the local buffer. A result of size
    // characters or more, such as 1500 characters against a size of 1024, means the text was cut
    // off, so the function returns false.
    int n = std::vsnprintf(buffer, size < sizeof buffer ? size : sizeof buffer, format, args);
    if (n < 0 || static_cast<size_t>(n) >= size) return false;
    out = buffer;
    return true;
}

} // namespace

// ---- path text

bool FullPath(const char* path, PathName& out)
{
    std::string full = fw::WinFileSystem::FullPath(Text(path));
    // An empty full path from WinFileSystem means failure, and out is left unchanged.
    if (full.empty()) return false;
    return Put(out, full);
}

bool DirectoryOf(const char* path, PathName& out)
{
    Parts p = Split(Text(path));
    std::string d = p.drive + p.dir;
    // The trailing separator is removed except on a root. "C:\a\b.txt" gives "C:\a", but
    // "C:\b.txt" keeps "C:\". A bare name gives empty text.
    if (d.size() > 1 && IsSep(d.back()) && !(d.size() == 3 && d[1] == ':') &&
        !(d.size() == 1))
        d.pop_back();
    return Put(out, d);
}

bool FileNameOf(const char* path, PathName& out) { return Put(out, FileNamePart(path)); }

// Returns a pointer into the caller's own text, past any drive and the last separator, so it lives
// only as long as that text. "C:x.txt" gives "x.txt".
const char* FileNamePart(const char* path)
{
    if (!path) return "";
    const char* name = path;
    if (path[0] && path[1] == ':') name = path + 2;
    for (const char* p = name; *p; ++p)
        if (IsSep(*p)) name = p + 1;
    return name;
}

bool DriveRootOf(const char* path, PathName& out)
{
    std::string full = fw::WinFileSystem::FullPath(Text(path));
    // Takes the first three characters of the full path, such as "C:\". A full path shorter than
    // that is refused.
    if (full.size() < 3) return false;
    return Put(out, full.substr(0, 3));
}

bool ParentPath(const char* path, PathName& out)
{
    std::string p = Text(path);
    // A bare drive has no parent. The split prefers the last backslash and looks for a slash only
    // when there is no backslash at all. "C:\a\b" gives "C:\a", and "C:\a" gives "C:".
    if (IsBareDrive(path)) return false;
    size_t at = p.find_last_of('\\');
    if (at == std::string::npos) at = p.find_last_of('/');
    if (at == std::string::npos) return false;
    return Put(out, p.substr(0, at));
}

bool NormalizePath(PathName& path) { return Put(path, Merge(Split(path.Text()))); }

bool JoinPath(PathName& out, const char* directory, const char* name)
{
    std::string d = Text(directory);
    // Only a trailing backslash counts as present here. An empty directory yields the name alone.
    if (!d.empty() && d.back() != '\\') d += '\\';
    return Put(out, d + Text(name));
}

std::string JoinedPath(const std::string& directory, const std::string& name)
{
    // JoinedPath accepts either separator at the end of the directory and returns the name alone
    // when the directory is empty.
    if (directory.empty()) return name;
    const char last = directory.back();
    return directory + (last == '\\' || last == '/' ? "" : "\\") + name;
}

bool JoinPaths(PathName& path, const char* name)
{
    // Copies the text first because JoinPath writes into the same PathName it would otherwise be
    // reading from.
    std::string d = path.Text();
    return JoinPath(path, d.c_str(), name);
}

bool ReplaceDirectory(PathName& path, const char* directory)
{
    // The name is copied out of path before JoinPath overwrites path.
    std::string name = FileNamePart(path.Text());
    return JoinPath(path, directory, name.c_str());
}

bool SetFileName(PathName& path, const char* name)
{
    Parts p = Split(path.Text());
    p.name = Text(name);
    // The old extension is dropped, so "C:\a\b.txt" with the name "c" becomes "C:\a\c". A wanted
    // extension must be part of the new name.
    p.ext.clear();
    return Put(path, Merge(p));
}

bool AppendToName(PathName& path, const char* text)
{
    Parts p = Split(path.Text());
    // The text goes before the extension: "b.txt" plus "_1" gives "b_1.txt".
    p.name += Text(text);
    return Put(path, Merge(p));
}

bool SetExtension(PathName& path, const char* ext)
{
    Parts p = Split(path.Text());
    std::string e = Text(ext);
    // A missing dot is supplied, so "bak" becomes ".bak". Empty text removes the extension.
    p.ext = (e.empty() || e[0] == '.') ? e : "." + e;
    return Put(path, Merge(p));
}

bool SetLastExtensionChar(PathName& path, char c)
{
    Parts p = Split(path.Text());
    // Worked cases: ".exe" with '_' gives ".ex_"; ".tx" gives ".tx_"; no extension gives "._". In
    // an extension of four or more characters, only the last character is replaced.
    if (p.ext.empty())
        p.ext = std::string(".") + c;
    else if (p.ext.size() >= 4) // a dot and three letters (or more)
        p.ext.back() = c;
    else
        p.ext += c;
    return Put(path, Merge(p));
}

bool HasExtension(const char* path, const char* ext)
{
    // The extension must start with a dot. Otherwise a check failure is reported under module
    // FPATH and the answer is false.
    if (!ext || ext[0] != '.') {
        CheckFailed("FPATH", 857, false);
        return false;
    }
    std::string p = Text(path), e = ext;
    // The match is a case-insensitive suffix test on the whole text, so "SETUP.DLL" matches
    // ".dll".
    return p.size() >= e.size() && fw::EqualsIgnoreCase(p.substr(p.size() - e.size()), e);
}

bool IsDll(const char* path) { return HasExtension(path, ".dll"); }
bool IsOcx(const char* path) { return HasExtension(path, ".ocx"); }
bool IsVbx(const char* path) { return HasExtension(path, ".vbx"); }

bool IsBareDrive(const char* path)
{
    // True only for a letter, a colon and the end of the text: "C:" is a bare drive, but "C:\" is
    // not.
    return path && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':' &&
           path[2] == 0;
}

bool IsEmptyPath(const char* path) { return !path || !*path; }

// Compares the text only, without making either path full, so "C:\a" and "C:\a\" differ.
bool SamePath(const char* a, const char* b) { return fw::EqualsIgnoreCase(Text(a), Text(b)); }

// Returns the part of path below directory, or null. "C:\a\b" under "C:\a" or under "C:\a\" gives
// "b". Equal texts give a pointer to the empty end. "C:\ab" under "C:\a" gives null.
const char* IsInsideDirectory(const char* path, const char* directory)
{
    if (!path || !directory) return nullptr;
    size_t n = std::strlen(directory);
    if (std::strlen(path) < n || !fw::EqualsIgnoreCase(std::string(path, n), directory))
        return nullptr;
    if (path[n] == 0) return path + n;
    if (path[n] == '\\') return path + n + 1;
    if (n > 0 && directory[n - 1] == '\\') return path + n;
    return nullptr;
}

bool RelativePath(const char* file, const char* base, PathName& out)
{
    std::string dir = Text(file);
    size_t at = dir.find_last_of('\\');
    if (at == std::string::npos) return false;
    dir.resize(at);
    std::string b = Text(base);
    while (!b.empty() && b.back() == '\\') b.pop_back();
    for (;;) {
        // Example: file "C:\a\b\f.txt" with base "C:\a\". The directory "C:\a\b" does not match.
        // One level up, "C:\a" matches, and the result is "b\f.txt".
        if (fw::EqualsIgnoreCase(dir, b)) return Put(out, std::string(file).substr(dir.size() + 1));
        size_t up = dir.find_last_of('\\');
        // The search stops at a path with no backslash left or at a drive root.
        if (up == std::string::npos || (up == 2 && dir.size() == 3)) return false;
        dir.resize(up);
        // After walking up to a bare drive such as "C:", the search continues only if base is that
        // same drive. The next pass then matches and returns everything after "C:\".
        if (dir.size() == 2 && dir[1] == ':' && !(b.size() == 2 && fw::EqualsIgnoreCase(dir, b)))
            return false;
    }
}

int DriveIndex(const char* path)
{
    if (!path || !std::isalpha(static_cast<unsigned char>(path[0])) || path[1] != ':') return -1;
    // Maps 'A' or 'a' to 0 through 'Z' to 25, and anything without a drive letter and colon to -1.
    return std::tolower(static_cast<unsigned char>(path[0])) - 'a';
}

bool SetDrive(PathName& path, int n)
{
    // Valid drive numbers run from 0 to 25, giving "A:" to "Z:". SetDriveRoot adds the backslash,
    // so 2 gives "C:\".
    if (n < 0 || n > 25) return false;
    char t[3] = {static_cast<char>('A' + n), ':', 0};
    return path.SetText(t);
}

bool SetDriveRoot(PathName& path, int n)
{
    if (n < 0 || n > 25) return false;
    char t[4] = {static_cast<char>('A' + n), ':', '\\', 0};
    return path.SetText(t);
}

bool FormatPath(PathName& path, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text;
    // The formatted text may hold at most 1023 characters. Longer text is a check failure, and
    // path is left unchanged.
    bool ok = WithVaFormat(text, 1024, format, args);
    va_end(args);
    if (!ok) {
        CheckFailed("FPATH", __LINE__, false);
        return false;
    }
    return Put(path, text);
}

// ---- text operations

bool AddTrailingBackslash(char* buffer, size_t size)
{
    // The buffer must be null-terminated, and size counts the whole buffer including the
    // terminator. Adding a backslash needs two free characters. For example, "abc" in 4 characters
    // is refused, and empty text becomes "\".
    size_t n = std::strlen(buffer);
    if (n > 0 && buffer[n - 1] == '\\') return true;
    if (n + 2 > size) return false;
    buffer[n] = '\\';
    buffer[n + 1] = 0;
    return true;
}

void CutToDirectoryPart(char* buffer)
{
    // Only a backslash is searched for. The text is cut after it, and text without one becomes
    // empty.
    char* last = std::strrchr(buffer, '\\');
    if (last) last[1] = 0;
    else buffer[0] = 0;
}

bool QuoteText(char* buffer, size_t size)
{
    size_t n = std::strlen(buffer);
    // Quoting needs room for two quotes and the terminator. memmove is used because the source and
    // destination overlap.
    if (n + 3 > size) return false;
    std::memmove(buffer + 1, buffer, n);
    buffer[0] = '"';
    buffer[n + 1] = '"';
    buffer[n + 2] = 0;
    return true;
}

const char* SkipSpaces(const char* text)
{
    while (text && *text && std::isspace(static_cast<unsigned char>(*text))) ++text;
    return text;
}

bool CopyTrimmed(char* out, size_t size, const char* text)
{
    std::string t = fw::Trim(Text(text));
    // When the trimmed text does not fit, out is set to empty text (if size allows) and the result
    // is false.
    if (t.size() + 1 > size) {
        if (size) out[0] = 0;
        return false;
    }
    std::memcpy(out, t.c_str(), t.size() + 1);
    return true;
}

// ---- files and directories

bool PathExists(const char* path)
{
    // A bare drive is checked against the drives that WinRoot knows of. Any other path is checked
    // with Access mode 0, which tests only that it exists.
    if (IsBareDrive(path)) return fw::WinRoot::Current() && fw::WinRoot::Current()->Drive(path[0]);
    return fw::WinFileSystem::Access(Text(path), 0) == 0;
}

// Access mode 2 tests for write permission.
bool PathWritable(const char* path) { return fw::WinFileSystem::Access(Text(path), 2) == 0; }

bool DirectoryExists(const char* path) { return fw::WinFileSystem::IsDirectory(Text(path)); }

bool DirectoryNotEmpty(const char* path)
{
    PathBuffer pattern;
    // Lists "*.*" in the directory. "." and ".." are skipped, and the first other entry makes the
    // answer true.
    if (!JoinPath(pattern, path, "*.*")) return false;
    FileFind find;
    for (bool ok = find.First(pattern.Text()); ok; ok = find.Next())
        if (!find.IsDotEntry()) return true;
    return false;
}

long FileLength(const char* path)
{
    FILE* f = fw::WinFileSystem::Open(Text(path), "rb");
    // An unopenable file gives -1. The results of seeking and telling are not checked.
    if (!f) return -1;
    std::fseek(f, 0, SEEK_END);
    long n = std::ftell(f);
    std::fclose(f);
    return n;
}

bool SetFileLength(const char* path, long length)
{
    FILE* f = fw::WinFileSystem::Open(Text(path), "r+b");
    // An existing file is opened without clearing it, and a missing one is created. ftruncate then
    // cuts or extends it to the length. The result is true only when both the truncation and the
    // close succeed.
    if (!f) f = fw::WinFileSystem::Open(Text(path), "wb");
    if (!f) return false;
    bool ok = ftruncate(fw::WinFileSystem::HostDescriptor(f), length) == 0;
    return std::fclose(f) == 0 && ok;
}

int GetAttributes(const char* path, uint32_t& attributes)
{
    uint32_t a = fw::WinFileSystem::GetAttributes(Text(path));
    // On failure the result is -1 and attributes is left unchanged.
    if (a == fw::kAttrInvalid) return -1;
    attributes = a;
    return 0;
}

int SetAttributes(const char* path, uint32_t attributes)
{
    return fw::WinFileSystem::SetAttributes(Text(path), attributes) ? 0 : -1;
}

bool ForceDeleteFile(const char* path)
{
    // A failed delete is retried once after the attributes are set to normal. The answer depends
    // on whether the file is gone afterward, so a file that was already missing counts as deleted.
    if (!fw::WinFileSystem::DeleteFile(Text(path))) {
        fw::WinFileSystem::SetAttributes(Text(path), fw::kAttrNormal);
        fw::WinFileSystem::DeleteFile(Text(path));
    }
    return !fw::WinFileSystem::Exists(Text(path));
}

bool MoveFilePath(const char* from, const char* to)
{
    return fw::WinFileSystem::MoveFile(Text(from), Text(to));
}

bool RenameInDirectory(const char* directory, const char* from, const char* to)
{
    // The process's current directory is switched so that relative names resolve in directory. It
    // is restored afterward whether or not the move succeeded.
    std::string saved = fw::WinFileSystem::CurrentDirectory();
    if (!fw::WinFileSystem::SetCurrentDirectory(Text(directory))) return false;
    bool ok = fw::WinFileSystem::MoveFile(Text(from), Text(to));
    fw::WinFileSystem::SetCurrentDirectory(saved);
    return ok;
}

bool ChangeDirectory(const char* path) { return fw::WinFileSystem::SetCurrentDirectory(Text(path)); }

int MakeDirectory(const char* path)
{
    // Returns 1 when the directory already exists, 0 when it was created and 2 on failure.
    if (fw::WinFileSystem::IsDirectory(Text(path))) return 1;
    return fw::WinFileSystem::CreateDirectory(Text(path)) ? 0 : 2;
}

int MakePathText(const char* path)
{
    // A bare drive gets a backslash so the full path names that drive's root. Returns 1 for an
    // existing writable directory, 2 for failure or an existing unwritable one and 0 when
    // directories were created.
    std::string full = fw::WinFileSystem::FullPath(IsBareDrive(path) ? Text(path) + "\\" : Text(path));
    if (full.empty()) return 2;
    if (fw::WinFileSystem::IsDirectory(full)) return PathWritable(full.c_str()) ? 1 : 2;
    // Starts past "C:\" and creates each missing level in turn: "C:\a\b" makes "C:\a", then
    // "C:\a\b".
    size_t at = 3;
    while (at <= full.size()) {
        size_t next = full.find('\\', at);
        if (next == std::string::npos) next = full.size();
        std::string level = full.substr(0, next);
        if (!fw::WinFileSystem::IsDirectory(level) && !fw::WinFileSystem::CreateDirectory(level)) return 2;
        at = next + 1;
    }
    return 0;
}

bool RemoveDirectory(const char* path)
{
    std::string full = fw::WinFileSystem::FullPath(Text(path));
    if (full.empty()) return false;
    // Moves the process's current directory to the drive root first, so the directory being
    // removed is not the current one. An already missing directory counts as removed.
    fw::WinFileSystem::SetCurrentDirectory(full.substr(0, 3));
    if (!fw::WinFileSystem::Exists(full)) return true;
    fw::WinFileSystem::RemoveDirectory(full);
    return !fw::WinFileSystem::Exists(full);
}

bool RemoveTree(const char* path)
{
    // Removes depth-first. Failures on single entries are ignored, and the answer is whether the
    // directory itself is gone at the end.
    PathBuffer pattern;
    if (!JoinPath(pattern, path, "*.*")) return false;
    {
        FileFind find;
        for (bool ok = find.First(pattern.Text()); ok; ok = find.Next()) {
            if (find.IsDotEntry()) continue;
            const char* n = find.Name();
            PathBuffer entry;
            if (!JoinPath(entry, path, n)) continue;
            // A symbolic link is listed as a plain file, so it is removed, never entered.
            if (find.IsDirectory())
                RemoveTree(entry.Text());
            else
                ForceDeleteFile(entry.Text());
        }
    }
    // The listing's FileFind ends with the block above, before the directory itself is removed.
    return RemoveDirectory(path);
}

bool GetFileTimestamp(const char* path, Timestamp& stamp)
{
    int64_t w, a;
    // Only the write time is used; the access time that is read is ignored.
    if (!fw::WinFileSystem::GetFileTimes(Text(path), w, a)) return false;
    stamp = Timestamp::FromUnixTime(w);
    return true;
}

bool SetFileTimestamp(const char* path, const Timestamp& stamp)
{
    int64_t t = stamp.ToUnixTime();
    // The write time and the access time are both set to the same moment.
    return fw::WinFileSystem::SetFileTimes(Text(path), t, t);
}

int CompareFileTimes(const char* a, const char* b)
{
    Timestamp sa, sb;
    // A missing file keeps its default Timestamp for the comparison. The result is 2 only when an
    // existing file's time cannot be read.
    if (PathExists(a) && !GetFileTimestamp(a, sa)) return 2;
    if (PathExists(b) && !GetFileTimestamp(b, sb)) return 2;
    return sa.Compare(sb);
}

void SetModulePath(const char* path) { gModulePath = Text(path); }

bool ModuleFileName(PathName& out) { return Put(out, gModulePath); }

// With the default module path "C:\kwmain.exe", this gives "C:\".
bool ModuleDirectory(PathName& out) { return DirectoryOf(gModulePath.c_str(), out); }

bool CurrentDirectory(PathName& out)
{
    std::string d = fw::WinFileSystem::CurrentDirectory();
    // An empty current directory counts as failure.
    return !d.empty() && Put(out, d);
}

bool WindowsDirectory(PathName& out)
{
    // False when there is no current WinRoot.
    return fw::WinRoot::Current() && Put(out, fw::WinRoot::Current()->WindowsDirectory());
}

bool SystemDirectory(PathName& out)
{
    return fw::WinRoot::Current() && Put(out, fw::WinRoot::Current()->SystemDirectory());
}

bool SharedFilesDirectory(PathName& out)
{
    // Shared files belong in the system directory.
    return SystemDirectory(out);
}

bool CommonFilesDirectory(PathName& out)
{
    RegKey key;
    key.Set(0, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion");
    char buffer[RegKey::kPathSize];
    // An empty or unreadable CommonFilesDir value falls back to the shared files directory.
    if (key.QueryString("CommonFilesDir", buffer, sizeof buffer) && buffer[0])
        return Put(out, buffer);
    return SharedFilesDirectory(out);
}

bool ActualName(PathName& path)
{
    FileFind find;
    if (!find.First(path.Text())) return false;
    std::string p = path.Text();
    size_t at = p.find_last_of("\\/");
    // The directory part is kept as it was written, and the last component is replaced by the name
    // that FileFind reports for its first match.
    std::string result = at == std::string::npos ? std::string(find.Name())
                                                 : p.substr(0, at + 1) + find.Name();
    return Put(path, result);
}

bool ShortName(PathName& path)
{
    FileFind find;
    if (!find.First(path.Text())) return false;
    // When no short name is reported, the path stays as it is and the answer is still true.
    if (!*find.Data().shortName.c_str()) return true;
    std::string p = path.Text();
    size_t at = p.find_last_of("\\/");
    std::string result = at == std::string::npos ? find.Data().shortName
                                                 : p.substr(0, at + 1) + find.Data().shortName;
    return Put(path, result);
}

bool ToShortPathName(PathName& path)
{
    std::string out;
    if (!fw::WinFileSystem::ShortPath(path.Text(), out)) return false;
    return Put(path, out);
}

bool MakeBackupName(PathName& out, const char* path)
{
    // "C:\a\f.txt" becomes "C:\a\f.bak". If that exists, "f.000" through "f.999" are tried in
    // order, and false is returned when every one exists.
    if (!out.SetText(path) || !SetExtension(out, "bak")) return false;
    if (!PathExists(out.Text())) return true;
    for (int n = 0; n < 1000; ++n) {
        char ext[8];
        std::snprintf(ext, sizeof ext, "%03d", n);
        if (!SetExtension(out, ext)) return false;
        if (!PathExists(out.Text())) return true;
    }
    return false;
}

bool UniqueFileName(PathName& out, const char* directory, const char* prefix)
{
    for (int n = 0; n < 1000000; ++n) {
        char number[16];
        // The counter gives names such as prefix "001.234" for n = 1234, allowing up to a million
        // candidates.
        std::snprintf(number, sizeof number, "%03d.%03d", n / 1000, n % 1000);
        std::string name = Text(prefix) + number;
        if (!JoinPath(out, directory, name.c_str())) return false;
        if (!PathExists(out.Text())) return true;
    }
    return false;
}

bool UniqueFileNameBeside(PathName& out, const char* file, const char* prefix)
{
    PathBuffer dir;
    // The unique name is sought in the directory that holds file.
    if (!DirectoryOf(file, dir)) return false;
    return UniqueFileName(out, dir.Text(), prefix);
}

}  // namespace kw

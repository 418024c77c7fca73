/*
 * Carries out the emulated Windows file calls on the host's POSIX file system through the current
 * WinRoot. WinRoot turns drive paths into host paths and keeps the drives, the files in use and
 * the stored attributes. Each call resolves its path first, with HostToWrite refusing read-only
 * drives for anything that changes an entry. It then examines the entry with lstat and asks
 * FileFaults before changing anything. Only after the change succeeds does it update the root's
 * records with ForgetFile or MoveFileRecord. A symbolic link is followed only into a drive. While
 * FileFaults is armed, streams opened to write go through a GatedFile cookie stream, and
 * HostDescriptor maps such a stream back to its descriptor. WinFind, MatchPattern and
 * ShortNameAmong give directory listings with wildcard matching and 8.3 short names.
 */
#include "framework/sys/WinFileSystem.h"

#include "framework/stream/AtomicFile.h"
#include "framework/stream/FileFaults.h"
#include "framework/stream/StringUtil.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace fw {

namespace fs = std::filesystem;

namespace {

// Null when no machine is current, in which case every Host helper fails.
WinRoot* Root() { return WinRoot::Current(); }

bool Host(const std::string& path, std::string& host, bool* link = nullptr)
{
    WinRoot* r = Root();
    return r && r->ToHost(path, host, link);
}

// The host path of an entry that is about to be written, made, changed or removed: refused
// on a CD-ROM drive, which no program can write.
bool HostToWrite(const std::string& path, std::string& host, bool* link = nullptr)
{
    WinRoot* r = Root();
    return r && !r->IsOnReadOnlyDrive(path) && r->ToHost(path, host, link);
}

bool Lstat(const std::string& host, struct stat& st) { return lstat(host.c_str(), &st) == 0; }
// The host path of an existing entry and its status (a link's own, never its target's).
bool HostEntry(const std::string& path, std::string& host, struct stat& st)
{
    return Host(path, host) && Lstat(host, st);
}
// The same for an entry about to be changed or removed: refused on a CD-ROM drive.
bool HostEntryToWrite(const std::string& path, std::string& host, struct stat& st)
{
    return HostToWrite(path, host) && Lstat(host, st);
}

// "r+" counts as writing as well as "w" and "a".
bool IsWritableMode(const char* mode)
{
    return std::strpbrk(mode, "wa+") != nullptr;
}

// A link is followed only when what it points at exists and lies inside one of the machine's
// drives; target is then the resolved host path, to be used in place of the link. A link
// whose target is missing is refused: opening it to write would create the target wherever
// it points.
bool ResolveLinkInside(const std::string& host, std::string& target)
{
    std::error_code ec;
    // canonical resolves every link and fails when the target is missing.
    const fs::path resolved = fs::canonical(host, ec);
    if (ec) return false;
    WinRoot* r = Root();
    // Root() is non-null here because callers reach this only after Host succeeded, which needs a
    // root.
    for (char letter : r->DriveLetters()) {
        fs::path dir = fs::canonical(r->Drive(letter)->hostDir, ec);
        if (ec) continue;
        // The drive directory is compared with a trailing slash, so a sibling host directory such
        // as ".../c2" is not taken for ".../c".
        const std::string d = WithTrailingSlash(dir.string());
        if (resolved.string().compare(0, d.size(), d) == 0) {
            target = resolved.string();
            return true;
        }
    }
    return false;
}

// A drive's root directory ("C:\") is never removed, moved or replaced.
bool IsDriveRoot(const std::string& path)
{
    // FullPath gives "C:\" for a root, which is 3 characters long. An unresolvable path gives an
    // empty string and so never counts as a root.
    return WinFileSystem::FullPath(path).size() == 3;
}

std::string LastName(const std::string& full)
{
    size_t p = full.find_last_of('\\');
    return p == std::string::npos ? full : full.substr(p + 1);
}

std::vector<std::string> ListHostDir(const std::string& host)
{
    std::vector<std::string> names;
    DIR* d = opendir(host.c_str());
    if (!d) return names;
    while (dirent* e = readdir(d)) {
        if (WinFileSystem::IsDotName(e->d_name)) continue;
        names.push_back(e->d_name);
    }
    closedir(d);
    // Case-insensitive order, with a byte comparison breaking ties, makes the listing the same on
    // every run even for names differing only in case. A directory that cannot be opened lists as
    // empty.
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        int c = CompareIgnoreCase(a, b);
        return c != 0 ? c < 0 : a < b;
    });
    return names;
}

// '*' matches any run of characters and '?' exactly one, with letters compared case-insensitively.
// Consecutive stars are collapsed, and a trailing star matches the rest of the name. For example,
// "a*c" against "abxc" tries the rest of the pattern at "bxc", then "xc", then "c", and succeeds.
bool MatchFrom(const char* p, const char* n)
{
    for (; *p; ++p) {
        if (*p == '*') {
            while (p[1] == '*') ++p;
            if (!p[1]) return true;
            for (const char* s = n; *s; ++s)
                if (MatchFrom(p + 1, s)) return true;
            // The star may also swallow the whole remaining name, leaving only the rest of the
            // pattern to match the empty tail.
            return MatchFrom(p + 1, n + std::strlen(n));
        }
        if (!*n) return false;
        if (*p != '?' && std::tolower(static_cast<unsigned char>(*p)) !=
                             std::tolower(static_cast<unsigned char>(*n)))
            return false;
        ++n;
    }
    return *n == 0;
}

bool Fits83(const std::string& name)
{
    // "." and ".." count as fitting, while an empty name does not.
    if (name.empty() || WinFileSystem::IsDotName(name)) return !name.empty();
    size_t dot = name.find('.');
    // Only one dot is allowed, so "a.tar.gz" needs a short name. Lowercase letters still fit, so
    // "readme.txt" is kept as it is.
    if (dot != std::string::npos && name.find('.', dot + 1) != std::string::npos) return false;
    std::string base = name.substr(0, dot);
    std::string ext = dot == std::string::npos ? "" : name.substr(dot + 1);
    if (base.empty() || base.size() > 8 || ext.size() > 3) return false;
    for (char c : name)
        if (c == ' ' || std::strchr("+,;=[]", c) || static_cast<unsigned char>(c) > 127) return false;
    return true;
}

// Spaces and dots are dropped, characters forbidden in 8.3 names become '_', and the result is
// uppercased and cut at max characters.
std::string Clean83(const std::string& s, size_t max)
{
    std::string out;
    for (char c : s) {
        if (c == ' ' || c == '.') continue;
        if (std::strchr("+,;=[]", c) || static_cast<unsigned char>(c) > 127) c = '_';
        out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (out.size() == max) break;
    }
    return out;
}

void FillFindData(const std::string& host, const std::string& winPath, const std::string& name,
                  const std::vector<std::string>& siblings, WinFindData& d)
{
    struct stat st;
    d = WinFindData();
    d.name = name;
    // An entry that vanished between listing and lstat keeps only its name.
    if (!Lstat(host, st)) return;
    d.attributes = WinFileSystem::GetAttributes(winPath);
    d.size = S_ISREG(st.st_mode) ? st.st_size : 0;
    d.writeTime = st.st_mtime;
    d.accessTime = st.st_atime;
    if (!WinFileSystem::IsDotName(name)) {
        std::string s = WinFileSystem::ShortNameAmong(name, siblings);
        // shortName stays empty whenever the name already fits 8.3.
        if (s != name) d.shortName = s;
    }
}

// While a test counts or fails the file operations, a file opened to be written or appended
// to is handed out through a stream of its own, each of whose writes to the file passes the
// gate: a refused one writes the first half of its bytes, and the stream's later writes fail
// too, as on a full disk. The descriptor stays reachable through HostDescriptor.
struct GatedFile {
    // inner is the real host stream, and outer is the cookie stream handed to the caller.
    FILE* inner;
    FILE* outer;
    std::string path;
    // refused is sticky: once one write is refused, every later write of the stream fails.
    bool refused;
};

std::map<FILE*, FILE*>& GatedFiles()
{
    // Maps each outer stream to its inner one for HostDescriptor. An entry is removed in
    // GatedClose.
    static std::map<FILE*, FILE*> files;
    return files;
}

ssize_t GatedRead(void* cookie, char* buffer, size_t size)
{
    FILE* f = static_cast<GatedFile*>(cookie)->inner;
    const size_t n = std::fread(buffer, 1, size, f);
    // Reports an error only when nothing was read and the inner stream flags one. A short read
    // counts as success.
    return n == 0 && std::ferror(f) ? -1 : static_cast<ssize_t>(n);
}

ssize_t GatedWrite(void* cookie, const char* buffer, size_t size)
{
    auto* g = static_cast<GatedFile*>(cookie);
    if (g->refused) {
        errno = ENOSPC;
        return 0;
    }
    g->refused = !FileFaults::Allow(FileOp::Write, g->path);
    // For example, a refused write of 10 bytes puts 5 bytes into the file and reports 5, so the
    // caller sees a short write with ENOSPC.
    const size_t n = std::fwrite(buffer, 1, g->refused ? size / 2 : size, g->inner);
    if (g->refused) errno = ENOSPC;
    return static_cast<ssize_t>(n);
}

int GatedSeek(void* cookie, off64_t* offset, int whence)
{
    FILE* f = static_cast<GatedFile*>(cookie)->inner;
    // The cookie seek must hand the new position back through offset.
    if (fseeko(f, *offset, whence) != 0) return -1;
    *offset = ftello(f);
    return *offset < 0 ? -1 : 0;
}

int GatedClose(void* cookie)
{
    auto* g = static_cast<GatedFile*>(cookie);
    // The mapping is dropped before the cookie is freed, so HostDescriptor never finds a stream
    // that is gone.
    GatedFiles().erase(g->outer);
    const int result = std::fclose(g->inner);
    delete g;
    return result;
}

FILE* Gated(FILE* inner, const std::string& path, const char* mode)
{
    if (!inner) return nullptr;
    // Unbuffered beneath: each write of the outer stream reaches the file as it is made.
    std::setvbuf(inner, nullptr, _IONBF, 0);
    auto* g = new GatedFile{inner, nullptr, path, false};
    FILE* outer = fopencookie(g, mode, {GatedRead, GatedWrite, GatedSeek, GatedClose});
    // When the cookie stream cannot be made, the real file is closed too, and the caller sees a
    // failed open.
    if (!outer) {
        std::fclose(inner);
        delete g;
        return nullptr;
    }
    g->outer = outer;
    GatedFiles()[outer] = inner;
    return outer;
}

} // namespace

bool WinFind::First(const std::string& pattern, WinFindData& out)
{
    Close();
    std::string s = pattern;
    // For example, "C:*.txt" splits into directory "C:\" and pattern "*.txt". "\*.txt" leaves an
    // empty directory, which becomes "\", the root of the current drive.
    std::replace(s.begin(), s.end(), '/', '\\');
    size_t p = s.find_last_of('\\');
    std::string dir = p == std::string::npos ? "." : s.substr(0, p);
    std::string pat = p == std::string::npos ? s : s.substr(p + 1);
    if (p == std::string::npos && s.size() >= 2 && s[1] == ':') {
        dir = s.substr(0, 2);
        pat = s.substr(2);
    }
    if (dir.size() == 2 && dir[1] == ':') dir += '\\';
    if (dir.empty()) dir = "\\";
    std::string full = WinFileSystem::FullPath(dir);
    std::string host;
    bool link = false;
    // A directory reached through a link is refused instead of listed.
    if (full.empty() || pat.empty() || !Host(full, host, &link) || link) return false;
    struct stat st;
    if (!Lstat(host, st) || !S_ISDIR(st.st_mode)) return false;
    std::vector<std::string> names = ListHostDir(host);
    std::string prefix = full.size() == 3 ? full : full + "\\";
    // "." and ".." are listed only in directories below a drive root, and they come before the
    // sorted names.
    if (full.size() > 3) {
        for (const char* dot : {".", ".."}) {
            if (!WinFileSystem::MatchPattern(pat, dot)) continue;
            WinFindData d;
            d.name = dot;
            d.attributes = kAttrDirectory;
            entries_.push_back(d);
        }
    }
    for (const std::string& n : names) {
        if (!WinFileSystem::MatchPattern(pat, n)) continue;
        WinFindData d;
        // All names of the directory are passed as siblings, not only the matching ones, so short
        // names are numbered the same whatever the pattern.
        FillFindData(host + "/" + n, prefix + n, n, names, d);
        entries_.push_back(d);
    }
    // No match leaves the search closed, and First returns false.
    if (entries_.empty()) return false;
    open_ = true;
    next_ = 0;
    return Next(out);
}

bool WinFind::Next(WinFindData& out)
{
    if (!open_ || next_ >= entries_.size()) return false;
    out = entries_[next_++];
    return true;
}

void WinFind::Close()
{
    entries_.clear();
    next_ = 0;
    open_ = false;
}

bool WinFileSystem::MatchPattern(const std::string& pattern, const std::string& name)
{
    // "*.*" and "*" match every name, including names without a dot.
    if (pattern == "*.*" || pattern == "*") return true;
    if (MatchFrom(pattern.c_str(), name.c_str())) return true;
    // A name without an extension stands for one with an empty extension: "a.*" finds "a".
    const size_t n = pattern.size();
    return name.find('.') == std::string::npos && n >= 2 && pattern.compare(n - 2, 2, ".*") == 0 &&
           MatchFrom(pattern.substr(0, n - 2).c_str(), name.c_str());
}

FILE* WinFileSystem::Open(const std::string& path, const char* mode)
{
    std::string host;
    bool link = false;
    const bool writing = IsWritableMode(mode);
    // A link is replaced by its resolved target, so every check below applies to the file actually
    // opened.
    if (!(writing ? HostToWrite(path, host, &link) : Host(path, host, &link))) return nullptr;
    if (link && !ResolveLinkInside(host, host)) return nullptr;
    struct stat st;
    bool exists = lstat(host.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode)) return nullptr;
    if (writing && exists) {
        // Writing to an existing file is refused when its owner write bit is clear or the root has
        // it in use.
        if (!(st.st_mode & S_IWUSR) || Root()->IsInUse(path)) return nullptr;
    }
    std::string m;
    // 't' is dropped, so the host fopen sees only standard mode letters.
    for (const char* c = mode; *c; ++c)
        if (*c != 't') m += *c;
    if (!writing) return std::fopen(host.c_str(), m.c_str());
    // An open for writing makes or truncates the file, unless it only updates one in place.
    if (!FileFaults::Allow(m[0] == 'r' ? FileOp::Write : FileOp::Create, path)) return nullptr;
    FILE* f = std::fopen(host.c_str(), m.c_str());
    // "r+" streams are never gated, even while FileFaults is armed.
    return FileFaults::Armed() && m[0] != 'r' ? Gated(f, path, m.c_str()) : f;
}

int WinFileSystem::HostDescriptor(FILE* file)
{
    const auto it = GatedFiles().find(file);
    // A cookie stream has no descriptor of its own, so the inner stream's descriptor is returned
    // for it.
    return fileno(it == GatedFiles().end() ? file : it->second);
}

bool WinFileSystem::ReplaceFile(const std::string& path, const std::string& bytes)
{
    std::string host;
    bool link = false;
    if (!HostToWrite(path, host, &link)) return false;
    if (link && !ResolveLinkInside(host, host)) return false;
    struct stat st;
    // A missing file passes: the replacement creates it. An existing one must be a writable file
    // that is not in use.
    if (lstat(host.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode) || !(st.st_mode & S_IWUSR) || Root()->IsInUse(path)) return false;
    }
    return WriteFileReplacing(host, bytes);
}

int WinFileSystem::Access(const std::string& path, int mode)
{
    std::string host;
    struct stat st;
    if (!HostEntry(path, host, st)) return -1;
    // Bit 2 asks about writing, which only a file whose owner write bit is clear fails.
    // Directories and links always pass. The result is 0 or -1.
    if ((mode & 2) && !S_ISDIR(st.st_mode) && !S_ISLNK(st.st_mode) && !(st.st_mode & S_IWUSR))
        return -1;
    return 0;
}

bool WinFileSystem::IsDirectory(const std::string& path)
{
    std::string host;
    struct stat st;
    return HostEntry(path, host, st) && S_ISDIR(st.st_mode);
}

bool WinFileSystem::CreateDirectory(const std::string& path)
{
    std::string host;
    // mkdir fails when anything already exists at the path.
    return HostToWrite(path, host) && FileFaults::Allow(FileOp::Create, path) && mkdir(host.c_str(), 0755) == 0;
}

bool WinFileSystem::RemoveDirectory(const std::string& path)
{
    std::string host;
    struct stat st;
    if (IsDriveRoot(path) || !HostEntryToWrite(path, host, st) || !S_ISDIR(st.st_mode)) return false;
    // rmdir fails on a non-empty directory. The root's records are dropped only after the removal
    // succeeded.
    if (!FileFaults::Allow(FileOp::Remove, path) || rmdir(host.c_str()) != 0) return false;
    Root()->ForgetFile(path);
    return true;
}

bool WinFileSystem::DeleteFile(const std::string& path)
{
    std::string host;
    struct stat st;
    if (!HostEntryToWrite(path, host, st) || S_ISDIR(st.st_mode)) return false;
    // A link is deleted regardless of its mode bits, while a regular file needs the owner write
    // bit.
    if (!S_ISLNK(st.st_mode) && !(st.st_mode & S_IWUSR)) return false;
    if (Root()->IsInUse(path)) return false;
    if (!FileFaults::Allow(FileOp::Remove, path) || unlink(host.c_str()) != 0) return false;
    Root()->ForgetFile(path);
    return true;
}

bool WinFileSystem::MoveFile(const std::string& from, const std::string& to)
{
    return MoveFileEx(from, to, 0);
}

bool WinFileSystem::MoveFileEx(const std::string& from, const std::string& to, uint32_t flags)
{
    WinRoot* r = Root();
    if (!r || r->IsOnReadOnlyDrive(from) || r->IsOnReadOnlyDrive(to)) return false;
    if (flags & kMoveDelayUntilReboot) {
        // Only the NT family can schedule a replacement; the others use wininit.ini.
        if (r->Os().platform != kPlatformWin32NT) return false;
        r->AddPendingRename(from, to);
        return true;
    }
    std::string hf, ht;
    struct stat sf, stt;
    if (IsDriveRoot(from) || IsDriveRoot(to)) return false;
    if (!Host(from, hf) || !Host(to, ht) || !Lstat(hf, sf)) return false;
    if (r->IsInUse(from)) return false;
    std::string fullTo = FullPath(to);
    // Both spellings lead to the same host file when only letter case differs. For example,
    // "C:\A\readme.txt" moved to "C:\A\README.TXT" renames the host file to the new spelling of
    // the last name.
    if (hf == ht) {
        // Same file under another spelling: change the spelling of the name.
        std::string parent = hf.substr(0, hf.find_last_of('/'));
        ht = parent + "/" + LastName(fullTo);
    } else if (Lstat(ht, stt)) {
        // An existing target is replaced only with kMoveReplaceExisting, and never when it is a
        // directory, a read-only file or a file in use.
        if (!(flags & kMoveReplaceExisting) || S_ISDIR(stt.st_mode)) return false;
        if (!S_ISLNK(stt.st_mode) && !(stt.st_mode & S_IWUSR)) return false;
        if (r->IsInUse(to)) return false;
    }
    if (!FileFaults::Allow(FileOp::Rename, to)) return false;
    if (std::rename(hf.c_str(), ht.c_str()) != 0) return false;
    // The target's old record is forgotten before the source's record is carried over to it.
    r->ForgetFile(to);
    r->MoveFileRecord(from, to);
    return true;
}

bool WinFileSystem::CopyFile(const std::string& from, const std::string& to, bool failIfExists)
{
    // Only the existence of the target is checked here. Open makes every other check on both
    // names.
    if (failIfExists && Exists(to)) return false;
    FILE* in = Open(from, "rb");
    if (!in) return false;
    FILE* out = Open(to, "wb");
    if (!out) {
        std::fclose(in);
        return false;
    }
    char buf[8192];
    bool ok = true;
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, in)) > 0)
        if (std::fwrite(buf, 1, n, out) != n) ok = false;
    if (std::ferror(in)) ok = false;
    // The copy takes the source's permissions (read-only included) from the open files, so
    // neither name is looked up again.
    struct stat st;
    // HostDescriptor is needed because out may be a gated cookie stream that has no descriptor.
    if (ok && fstat(fileno(in), &st) == 0 && S_ISREG(st.st_mode)) ok = fchmod(HostDescriptor(out), st.st_mode & 0777) == 0;
    std::fclose(in);
    if (std::fclose(out) != 0) ok = false;
    int64_t w, a;
    // Times are set after the close, so no later flush can move the write time. A failure to set
    // them does not change the result.
    if (ok && GetFileTimes(from, w, a)) SetFileTimes(to, w, a);
    return ok;
}

uint32_t WinFileSystem::GetAttributes(const std::string& path)
{
    std::string host;
    struct stat st;
    if (!HostEntry(path, host, st)) return kAttrInvalid;
    uint32_t a = Root()->StoredAttributes(path);
    if (S_ISDIR(st.st_mode)) a |= kAttrDirectory;
    else if (!S_ISLNK(st.st_mode) && !(st.st_mode & S_IWUSR)) a |= kAttrReadOnly;
    return a == 0 ? kAttrNormal : a;
}

bool WinFileSystem::SetAttributes(const std::string& path, uint32_t attributes)
{
    std::string host;
    struct stat st;
    if (!HostEntryToWrite(path, host, st)) return false;
    if (!S_ISLNK(st.st_mode) && !S_ISDIR(st.st_mode)) {
        mode_t m = st.st_mode & 07777;
        // Setting read-only clears all three write bits, while clearing it restores only the
        // owner's. For example, 0664 becomes 0444 and then 0644.
        m = (attributes & kAttrReadOnly) ? (m & ~(S_IWUSR | S_IWGRP | S_IWOTH)) : (m | S_IWUSR);
        if (chmod(host.c_str(), m) != 0) return false;
    }
    // Directories and links keep their host modes, but the attributes are stored for every entry.
    Root()->SetStoredAttributes(path, attributes);
    return true;
}

bool WinFileSystem::MakeRunnable(const std::string& path)
{
    std::string host;
    struct stat st;
    if (!HostEntryToWrite(path, host, st) || !S_ISREG(st.st_mode)) return false;
    const mode_t m = st.st_mode & 07777;
    // Each class that may read also gets to execute: 0640 becomes 0750. When nothing changes,
    // chmod is skipped.
    const mode_t x = ((m & S_IRUSR) ? S_IXUSR : 0) | ((m & S_IRGRP) ? S_IXGRP : 0) | ((m & S_IROTH) ? S_IXOTH : 0);
    return (m | x) == m || chmod(host.c_str(), m | x) == 0;
}

int64_t WinFileSystem::FileSize(const std::string& path)
{
    std::string host;
    struct stat st;
    // -1 for a missing entry or a directory. A link reports its own size.
    if (!HostEntry(path, host, st) || S_ISDIR(st.st_mode)) return -1;
    return st.st_size;
}

bool WinFileSystem::GetFileTimes(const std::string& path, int64_t& writeTime, int64_t& accessTime)
{
    std::string host;
    struct stat st;
    if (!HostEntry(path, host, st)) return false;
    writeTime = st.st_mtime;
    accessTime = st.st_atime;
    return true;
}

bool WinFileSystem::SetFileTimes(const std::string& path, int64_t writeTime, int64_t accessTime)
{
    std::string host;
    if (!HostToWrite(path, host)) return false;
    struct timespec ts[2];
    ts[0].tv_sec = accessTime;
    ts[0].tv_nsec = 0;
    ts[1].tv_sec = writeTime;
    ts[1].tv_nsec = 0;
    // Both times are whole seconds, in the access-then-write order utimensat takes.
    // AT_SYMLINK_NOFOLLOW sets a link's own times.
    return utimensat(AT_FDCWD, host.c_str(), ts, AT_SYMLINK_NOFOLLOW) == 0;
}

std::string WinFileSystem::FullPath(const std::string& path)
{
    WinRoot* r = Root();
    return r ? r->FullPath(path) : std::string();
}

static bool WalkComponents(const std::string& path, std::string& out, bool shortNames)
{
    std::string full = WinFileSystem::FullPath(path);
    if (full.empty()) return false;
    // The walk starts at the drive root. result holds the spelling returned, while actual holds
    // the real names used to list each next level.
    std::string result = full.substr(0, 3), actual = result;
    size_t i = 3;
    while (i < full.size()) {
        size_t j = full.find('\\', i);
        if (j == std::string::npos) j = full.size();
        std::string comp = full.substr(i, j - i);
        i = j + 1;
        std::string host;
        if (!Host(actual, host)) return false;
        std::vector<std::string> names = ListHostDir(host);
        // An exact match is preferred, and a case-insensitive one is taken only when none exists.
        // For example, "c:\program files" walks to "C:\Program Files", or as short names to
        // "C:\PROGRA~1".
        auto it = std::find(names.begin(), names.end(), comp);
        if (it == names.end())
            it = std::find_if(names.begin(), names.end(),
                              [&](const std::string& n) { return EqualsIgnoreCase(n, comp); });
        // A missing component fails and leaves out unchanged.
        if (it == names.end()) return false;
        std::string name = shortNames ? WinFileSystem::ShortNameAmong(*it, names) : *it;
        if (result.size() > 3) result += '\\';
        result += name;
        if (actual.size() > 3) actual += '\\';
        actual += *it;
    }
    out = result;
    return true;
}

bool WinFileSystem::ActualPath(const std::string& path, std::string& out)
{
    return WalkComponents(path, out, false);
}

bool WinFileSystem::ShortPath(const std::string& path, std::string& out)
{
    return WalkComponents(path, out, true);
}

std::string WinFileSystem::ShortNameAmong(const std::string& name,
                                          const std::vector<std::string>& siblings)
{
    if (Fits83(name)) return name;
    auto stem = [](const std::string& n) {
        size_t dot = n.find_last_of('.');
        // A leading dot does not start an extension: ".profile" gives base "PROFIL" and no
        // extension.
        std::string base = dot == std::string::npos || dot == 0 ? n : n.substr(0, dot);
        std::string ext = dot == std::string::npos || dot == 0 ? "" : n.substr(dot + 1);
        std::string b = Clean83(base, 6);
        if (b.empty()) b = "_";
        return std::make_pair(b, Clean83(ext, 3));
    };
    auto mine = stem(name);
    std::vector<std::string> same;
    for (const std::string& s : siblings)
        if (!Fits83(s) && stem(s) == mine) same.push_back(s);
    // The name is added when absent from siblings, so it still receives a number.
    if (std::find(same.begin(), same.end(), name) == same.end()) same.push_back(name);
    std::sort(same.begin(), same.end(), [](const std::string& a, const std::string& b) {
        int c = CompareIgnoreCase(a, b);
        return c != 0 ? c < 0 : a < b;
    });
    // The number is the name's position in the sorted group. For example, "Long File A.txt" and
    // "Long File B.txt" become "LONGFI~1.TXT" and "LONGFI~2.TXT".
    size_t n = std::find(same.begin(), same.end(), name) - same.begin() + 1;
    std::string num = "~" + std::to_string(n);
    // A longer number shortens the base: "~10" leaves five characters.
    std::string base = mine.first.substr(0, 8 - num.size());
    return base + num + (mine.second.empty() ? "" : "." + mine.second);
}

std::string WinFileSystem::CurrentDirectory()
{
    WinRoot* r = Root();
    return r ? r->CurrentDirectory() : std::string();
}

bool WinFileSystem::SetCurrentDirectory(const std::string& path)
{
    WinRoot* r = Root();
    return r && r->SetCurrentDirectory(path);
}

DriveType WinFileSystem::GetDriveType(char letter, bool* exists)
{
    const DriveInfo* d = Root() ? Root()->Drive(letter) : nullptr;
    if (exists) *exists = d != nullptr;
    // A missing drive reads as Fixed, and exists tells the caller it is missing.
    return d ? d->type : DriveType::Fixed;
}

long long WinFileSystem::FreeSpace(char letter)
{
    const DriveInfo* d = Root() ? Root()->Drive(letter) : nullptr;
    if (!d) return -1;
    // A forced value of zero or more overrides the host's free space.
    if (d->forcedFreeBytes >= 0) return d->forcedFreeBytes;
    struct statvfs vf;
    if (statvfs(d->hostDir.c_str(), &vf) != 0) return -1;
    // f_bavail counts the blocks available to unprivileged users, and f_frsize is their size in
    // bytes.
    return static_cast<long long>(vf.f_bavail) * static_cast<long long>(vf.f_frsize);
}

bool WinFileSystem::WriteHostFileAtomically(const std::string& host, const std::string& bytes)
{
    // The path is a host path, so no drive checks or faults apply.
    return WriteFileReplacing(host, bytes);
}

HostRead WinFileSystem::ReadHostFile(const std::string& host, std::string& bytes)
{
    bytes.clear();
    // O_NOFOLLOW refuses a link as the final name, and O_NONBLOCK keeps the open from waiting on a
    // FIFO, which fstat then refuses.
    const int fd = ::open(host.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return errno == ENOENT ? HostRead::Missing : HostRead::Unreadable;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return HostRead::Unreadable;
    }
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            // No partly read content is ever returned.
            bytes.clear();
            return HostRead::Unreadable;
        }
        if (n == 0) break;
        bytes.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return HostRead::Read;
}

bool WinFileSystem::IsHostDirectoryLink(const std::string& hostDir)
{
    std::string d = hostDir;
    while (d.size() > 1 && d.back() == '/') d.pop_back();
    struct stat st;
    return lstat(d.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

}  // namespace fw

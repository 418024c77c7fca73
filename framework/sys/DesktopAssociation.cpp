#include "framework/sys/DesktopAssociation.h"

#include "framework/stream/AtomicFile.h"
#include "framework/stream/FileFaults.h"

#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <vector>

namespace fw {

namespace {

bool WriteWithDirectories(const std::string& path, const std::string& text)
{
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos || !MakeDirectories(path.substr(0, slash + 1))) return false;
    return WriteFileReplacing(path, text);
}

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Removes the file when it holds the marker; true when it is gone or was never there, or
// holds something else (then it is left alone).
bool RemoveIfOurs(const std::string& path, const std::string& marker)
{
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return true;
    if (!S_ISREG(st.st_mode)) return true;
    if (ReadAll(path).find(marker) == std::string::npos) return true;
    return RemoveFile(path);
}

// Quotes a path for the Exec key of a desktop entry.
std::string ExecQuoted(const std::string& path)
{
    std::string quoted = "\"";
    for (char c : path) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

// The program of an Exec value: its first word, unquoted as ExecQuoted quotes it.
std::string ExecProgram(const std::string& exec)
{
    std::string program;
    if (exec.empty() || exec[0] != '"') return exec.substr(0, exec.find(' '));
    for (std::size_t i = 1; i < exec.size(); ++i) {
        if (exec[i] == '"') return program;
        if (exec[i] == '\\' && i + 1 < exec.size()) ++i;
        program += exec[i];
    }
    return {}; // no closing quote: no program
}

// The value of a key of a desktop entry's text, "" when it has none.
std::string EntryValue(const std::string& text, const std::string& key)
{
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        if (line.compare(0, key.size() + 1, key + "=") == 0) return line.substr(key.size() + 1);
    return {};
}

// One spelling for two paths of the same file, whether or not it still exists.
std::string SameFileForm(const std::string& path)
{
    std::error_code ec;
    std::filesystem::path p = std::filesystem::weakly_canonical(path, ec);
    return ec ? path : p.string();
}

std::string XmlEscaped(const std::string& text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

} // namespace

std::string DesktopAssociation::DataHome()
{
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg == '/') return std::string(xdg) + (std::string(xdg).back() == '/' ? "" : "/");
    const char* home = std::getenv("HOME");
    if (home && *home) return std::string(home) + (std::string(home).back() == '/' ? "" : "/") + ".local/share/";
    return {};
}

std::string DesktopAssociation::MimePackagePath() const
{
    std::string home = DataHome();
    return home.empty() ? std::string() : home + "mime/packages/" + id + ".xml";
}

std::string DesktopAssociation::DesktopEntryPath() const
{
    std::string home = DataHome();
    return home.empty() ? std::string() : home + "applications/" + id + ".desktop";
}

namespace {
// The key of a desktop entry that names the program whose association it took over.
const char kPreviousKey[] = "X-Previous-Program";

bool IsProgramFile(const std::string& path)
{
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}
} // namespace

bool DesktopAssociation::Register() const
{
    if (DataHome().empty()) return false;
    // Another program's association that this one takes over: its program is kept in the new
    // entry, so that removing this program gives the association back to it (see
    // UnregisterProgram). Registered again by the same program, the entry keeps what it knew.
    std::string previous;
    const std::string present = ReadAll(DesktopEntryPath());
    if (present.find("MimeType=" + mimeType + ";") != std::string::npos) {
        const std::string owner = ExecProgram(EntryValue(present, "Exec"));
        previous = SameFileForm(owner) == SameFileForm(programPath) ? EntryValue(present, kPreviousKey) : owner;
    }
    if (!IsProgramFile(previous) || SameFileForm(previous) == SameFileForm(programPath)) previous.clear();
    std::string mime =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
        "  <mime-type type=\"" + XmlEscaped(mimeType) + "\">\n"
        "    <comment>" + XmlEscaped(comment) + "</comment>\n"
        "    <glob pattern=\"" + XmlEscaped(pattern) + "\"/>\n"
        "  </mime-type>\n"
        "</mime-info>\n";
    std::string entry = "[Desktop Entry]\n"
                        "Type=Application\n"
                        "Name=" + appName + "\n"
                        "Exec=" + ExecQuoted(programPath) + " %f\n"
                        "MimeType=" + mimeType + ";\n"
                        "Terminal=false\n"
                        "Categories=Education;Science;Astronomy;\n" +
                        (previous.empty() ? std::string() : std::string(kPreviousKey) + "=" + previous + "\n");
    bool mimeWritten = WriteWithDirectories(MimePackagePath(), mime);
    bool entryWritten = WriteWithDirectories(DesktopEntryPath(), entry);
    return mimeWritten && entryWritten;
}

bool DesktopAssociation::UnregisterProgram(const std::string& programPath)
{
    const std::string home = DataHome();
    if (home.empty() || programPath.empty()) return true;
    const std::string directory = home + "applications/";
    const std::string program = SameFileForm(programPath);
    std::vector<DesktopAssociation> found, taken;
    if (DIR* dir = ::opendir(directory.c_str())) {
        const std::string suffix = ".desktop";
        while (const dirent* e = ::readdir(dir)) {
            const std::string name = e->d_name;
            if (name.size() <= suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
                continue;
            struct stat st {};
            const std::string path = directory + name;
            if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
            const std::string text = ReadAll(path);
            const std::string types = EntryValue(text, "MimeType");
            const std::string exec = ExecProgram(EntryValue(text, "Exec"));
            if (types.empty() || exec.empty() || SameFileForm(exec) != program) continue;
            DesktopAssociation a;
            a.id = name.substr(0, name.size() - suffix.size());
            a.mimeType = types.substr(0, types.find(';'));
            // A program whose association this one took over, still there, has it back.
            const std::string previous = EntryValue(text, kPreviousKey);
            if (IsProgramFile(previous) && SameFileForm(previous) != program) {
                a.comment = EntryValue(text, "Comment");
                a.appName = EntryValue(text, "Name");
                a.programPath = previous;
                taken.push_back(a);
                continue;
            }
            found.push_back(a);
        }
        ::closedir(dir);
    }
    bool ok = true;
    for (const DesktopAssociation& a : found) ok = a.Unregister() && ok;
    for (const DesktopAssociation& a : taken) ok = a.GiveBack() && ok;
    return ok;
}

bool DesktopAssociation::GiveBack() const
{
    // The MIME package names no program: it stands as it is; the entry starts the program
    // that had the association before.
    std::string entry = ReadAll(DesktopEntryPath());
    std::string rewritten;
    std::istringstream lines(entry);
    for (std::string line; std::getline(lines, line);) {
        if (line.compare(0, 5, "Exec=") == 0) line = "Exec=" + ExecQuoted(programPath) + " %f";
        if (line.compare(0, std::strlen(kPreviousKey) + 1, std::string(kPreviousKey) + "=") == 0) continue;
        rewritten += line + "\n";
    }
    return WriteWithDirectories(DesktopEntryPath(), rewritten);
}

bool DesktopAssociation::Unregister() const
{
    if (DataHome().empty()) return false;
    // The desktop entry goes last, and only once the MIME package has gone: it is what
    // UnregisterProgram finds the association by, when it tries again.
    return RemoveIfOurs(MimePackagePath(), "type=\"" + XmlEscaped(mimeType) + "\"") &&
           RemoveIfOurs(DesktopEntryPath(), "MimeType=" + mimeType + ";");
}

} // namespace fw

/*
 * Carries out the installer script's dialog events: the user-name dialog, the start-up file merge,
 * the string prompt, the file search and the yes/no question. Each executor first resolves the
 * script variables the event names, then expands its texts through the installer and shows its
 * dialog through the host. Only after that does it write results back into the variables;
 * returning false fails the event. SearchForFile walks a start directory, the PATH entries or the
 * drive roots, stops at the first file whose name matches, and checks a cancel flag along the way.
 * RegisterDialogExecutors binds each executor to its event code on the installer.
 */
#include "installer/engine/DialogExecutors.h"

#include "framework/sys/WinFileSystem.h"
#include "framework/sys/WinRoot.h"
#include "installer/engine/InstallDialogs.h"
#include "installer/engine/InstallerHost.h"
#include "installer/engine/PromptDialog.h"
#include "installer/engine/ScriptEvent.h"
#include "installer/engine/ScriptInstaller.h"
#include "installer/engine/StartupMerge.h"
#include "installer/engine/UserNameDialog.h"
#include "installer/support/CheckFailed.h"
#include "installer/support/FilePath.h"
#include "installer/support/FileSearch.h"
#include "installer/support/MessageBoxDialog.h"
#include "installer/support/PathBuffer.h"
#include "installer/support/ProgressDialog.h"
#include "installer/support/ResString.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

namespace kw {

namespace {

// A text shown in a label: its lines separated by "\n" alone.
std::string ForLabel(std::string text)
{
    // Every carriage return is removed, so "a\r\nb" becomes "a\nb", and a lone "\r" disappears
    // rather than becoming a line break.
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    return text;
}

// Copies a text into a fixed buffer, cut to fit.
template <std::size_t N>
void CopyInto(char (&buffer)[N], const char* text)
{
    // snprintf always writes the terminating zero, so a longer text is cut to N-1 characters; a
    // null text gives an empty buffer.
    std::snprintf(buffer, N, "%s", text ? text : "");
}

// 1: the user-name dialog. Ints: read-only flag, kept. Texts: six variable names; the first
// names the name's variable, the second the company's; every one given must resolve.
bool UserNameEvent(ScriptEvent& e, ScriptInstaller& in, InstallerHost& host)
{
    // Every named variable is checked before the dialog opens, so a bad name fails the event
    // before anything is shown.
    for (int i = 0; i < 6; ++i)
        if (!e.Text(i).IsEmpty() && !in.StringVariable(e.Text(i).Text(), true)) return false;
    UserNameRecord record;
    record.readOnly = e.Int(0) != 0;
    if (!e.Text(0).IsEmpty()) CopyInto(record.name, in.StringVariable(e.Text(0).Text()));
    if (!e.Text(1).IsEmpty()) CopyInto(record.company, in.StringVariable(e.Text(1).Text()));
    if (!AskUserName(host, record)) return false;
    // Results are stored only after the dialog was accepted. If storing the name fails, the
    // company is not stored.
    return (e.Text(0).IsEmpty() || in.SetStringVariable(e.Text(0).Text(), record.name)) &&
           (e.Text(1).IsEmpty() || in.SetStringVariable(e.Text(1).Text(), record.company));
}

// 10: the start-up file merge. Text: the file of lines to add; ints: which file, quiet, append.
bool StartupMergeEvent(ScriptEvent& e, ScriptInstaller& in, InstallerHost& host)
{
    std::string lines;
    if (!Expand(in, e.Text(0), lines)) return false;
    PathBuffer path;
    StartupMergeRequest request;
    // A path that FullPath cannot resolve is passed on exactly as expanded.
    request.linesFile = FullPath(lines.c_str(), path) ? path.Text() : lines;
    request.configSys = e.Int(0) != 0;
    request.quiet = e.Int(1) != 0;
    request.append = e.Int(2) != 0;
    if (MergeStartupFile(host, request)) return true;
    Report("Unable to modify AUTOEXEC.BAT or CONFIG.SYS");
    return false;
}

// 12: the prompt for a string. Ints: needed space, kind, make-directory, check-space. Texts:
// initial text, body, result variable, caption, needed space as a number (directory with
// its space checked).
bool PromptEvent(ScriptEvent& e, ScriptInstaller& in, InstallerHost& host)
{
    // The result variable is checked first, so a bad name fails the event before anything is
    // expanded or shown.
    if (!in.StringVariable(e.Text(2).Text(), true)) return false;
    PromptRequest request;
    request.neededSpace = e.Int(0);
    // A kind outside kText..kGroup falls back to kText.
    request.kind = e.Int(1) >= PromptRequest::kText && e.Int(1) <= PromptRequest::kGroup ? e.Int(1) : PromptRequest::kText;
    request.makeDirectory = e.Int(2);
    request.checkSpace = e.Int(3);
    if (!Expand(in, e.Text(0), request.initial) || !Expand(in, e.Text(1), request.body, PromptRequest::kBodySize) ||
        !Expand(in, e.Text(3), request.caption))
        return false;
    if (e.Int(1) == PromptRequest::kDirectory && e.Int(3) != 0 && !e.Text(4).IsEmpty()) {
        std::string space;
        if (!Expand(in, e.Text(4), space)) return false;
        long long units = 0;
        char rest[2];
        // Exactly one conversion means a number followed by nothing but white space. "2048" gives
        // 2048, which replaces Int(0), while "2048KB" matches both conversions and "abc" matches
        // none, so both of those fail.
        if (std::sscanf(space.c_str(), "%lld%1s", &units, rest) != 1) {
            Report("Unable to convert %s to integer", space.c_str());
            return false;
        }
        request.neededSpace = units;
    }
    // The body is cleaned after expansion, so carriage returns brought in by variables are removed
    // too.
    request.body = ForLabel(request.body);
    if (!PromptForString(host, request)) return false;
    return in.SetStringVariable(e.Text(2).Text(), request.result.c_str());
}

// 22: the file search, with its progress box unless the display mode is 0.
bool FileSearchEvent(ScriptEvent& e, ScriptInstaller& in, InstallerHost& host)
{
    int* found = nullptr;
    // Both result variables are optional, but one that is given and does not resolve fails the
    // event before any search.
    if (!e.Text(2).IsEmpty() && !(found = in.IntVariable(e.Text(2).Text(), true))) return false;
    if (!e.Text(3).IsEmpty() && !in.StringVariable(e.Text(3).Text(), true)) return false;
    FileSearchRequest request;
    request.mode = e.Int(1);
    request.cdromDrives = e.Int(2) != 0;
    request.fixedDrives = e.Int(3) != 0;
    request.remoteDrives = e.Int(4) != 0;
    request.recursive = e.Int(5) != 0;
    if (!Expand(in, e.Text(0), request.start) || !Expand(in, e.Text(1), request.pattern)) return false;

    bool cancel = false;
    // The same cancel flag is handed to the box and to the search.
    ProgressDialog progress(&cancel, DialogOwner(host));
    if (e.Int(0) != 0 && progress.Create()) {
        progress.SetTitle("%s", host.ProductName().c_str());
        progress.SetLine1("%s", FillIn(73, {request.pattern}).c_str());
    }
    std::string path;
    const bool hit = SearchForFile(request, path, &cancel);
    // DestroyWindow is called on every path, whether or not the box was created.
    progress.DestroyWindow();
    if (found) *found = hit ? 1 : 0;
    // A miss stores 0 in the found variable and an empty path.
    return e.Text(3).IsEmpty() || in.SetStringVariable(e.Text(3).Text(), hit ? path.c_str() : "");
}

// 28: the yes/no question, with a third button that offers to abort the installation: an
// abort the user confirms fails the event; declining it asks the question again.
bool QuestionEvent(ScriptEvent& e, ScriptInstaller& in, InstallerHost& host)
{
    int* answer = in.IntVariable(e.Text(1).Text(), true);
    std::string text;
    if (!answer || !Expand(in, e.Text(0), text, 1024)) return false;
    const int icon = e.Int(0);
    const std::string caption = host.ProductName();
    for (;;) {
        MessageBoxDialog box;
        box.SetText("%s", ForLabel(text).c_str());
        // Only the four standard icons are accepted; any other value shows the question icon.
        box.SetStandardIcon(icon == MessageBoxDialog::kIconHand || icon == MessageBoxDialog::kIconQuestion ||
                                    icon == MessageBoxDialog::kIconExclamation || icon == MessageBoxDialog::kIconAsterisk
                                ? icon
                                : MessageBoxDialog::kIconQuestion);
        box.SetButtons3(ResText(78).c_str(), ResText(79).c_str(), ResText(86).c_str());
        const int pressed = box.RunWithOwner(DialogOwner(host), caption.c_str());
        // A negative result fails the event.
        if (pressed < 0) return false;
        // The third button (text 86) asks whether to abort. If the user confirms, the event fails;
        // if not, a fresh box asks the question again.
        if (pressed == 2) {
            if (host.QueryAbort()) return false;
            continue;
        }
        *answer = pressed == 0 ? 1 : 0;
        return true;
    }
}

// Keeps the first file whose name matches the pattern; stops when it has one or when the
// cancel flag is set.
class FirstMatch : public FileSearchVisitor {
public:
    FirstMatch(const std::string& pattern, const bool* cancel) : pattern_(pattern), cancel_(cancel) {}
    // With no cancel flag, the search never stops for cancelling.
    bool Continue() override { return !(cancel_ && *cancel_); }
    bool VisitFile(const char* path) override
    {
        // Only the file-name part of the path is matched. Returning true keeps the search going,
        // and false ends it at this first hit.
        if (!fw::WinFileSystem::MatchPattern(pattern_, FileNamePart(path))) return true;
        found_ = path;
        return false;
    }
    // Checking the cancel flag at each directory lets a recursive walk stop between folders.
    bool VisitDirectory(const char*) override { return Continue(); }
    const std::string& Found() const { return found_; }

private:
    std::string pattern_;
    const bool* cancel_;
    std::string found_;
};

bool SearchIn(const std::string& directory, const FileSearchRequest& request, std::string& found, const bool* cancel)
{
    if (cancel && *cancel) return false;
    // A bare drive ("c:") is searched from its root; the path found is a full one.
    std::string dir = directory;
    // Without the backslash, "c:" would name the drive's current directory rather than its root.
    if (dir.size() == 2 && dir[1] == ':') dir += '\\';
    PathBuffer full;
    // A path that cannot be resolved, or that is not a directory, gives no hit, so the PATH and
    // drive loops move on to the next one.
    if (!FullPath(dir.c_str(), full) || !DirectoryExists(full.Text())) return false;
    dir = full.Text();
    // Only the pattern's file-name part is matched, because the directories come from the search
    // mode.
    FirstMatch visitor(FileNamePart(request.pattern.c_str()), cancel);
    FileSearch search(request.recursive);
    search.Search(visitor, dir.c_str());
    // found is written only on a hit.
    if (visitor.Found().empty()) return false;
    found = visitor.Found();
    return true;
}

} // namespace

bool SearchForFile(const FileSearchRequest& request, std::string& found, const bool* cancel)
{
    // found is cleared first, so every miss leaves it empty.
    found.clear();
    switch (request.mode) {
    case FileSearchRequest::kStartDirectory: return SearchIn(request.start, request, found, cancel);
    case FileSearchRequest::kPathDirectories: {
        fw::WinRoot* root = fw::WinRoot::Current();
        // Without a current root, PATH is empty, its single blank entry is skipped, and nothing is
        // searched.
        const std::string path = root ? root->GetEnv("PATH") : std::string();
        std::size_t at = 0;
        // The test at <= size also visits the empty entry after a trailing ';', and at = end + 1
        // moves past the end after the last entry. For "c:\a; ;d:\b" the entries are "c:\a", " "
        // (blank, so skipped) and "d:\b".
        while (at <= path.size()) {
            std::size_t end = path.find(';', at);
            if (end == std::string::npos) end = path.size();
            std::string dir = path.substr(at, end - at);
            at = end + 1;
            const auto first = dir.find_first_not_of(" \t\r\n");
            if (first == std::string::npos) continue;
            // Spaces, tabs and line breaks are trimmed from both ends of each entry.
            dir = dir.substr(first, dir.find_last_not_of(" \t\r\n") - first + 1);
            if (SearchIn(dir, request, found, cancel)) return true;
            if (cancel && *cancel) return false;
        }
        return false;
    }
    case FileSearchRequest::kDriveRoots:
        for (char letter = 'a'; letter <= 'z'; ++letter) {
            const int kind = DriveClass(letter);
            // Drive classes 1 and 2 count as fixed, 3 as remote and 4 as CD-ROM; drives of any
            // other class are never searched.
            const bool wanted = ((kind == 1 || kind == 2) && request.fixedDrives) || (kind == 3 && request.remoteDrives) ||
                                (kind == 4 && request.cdromDrives);
            if (!wanted) continue;
            if (SearchIn(std::string(1, letter) + ":\\", request, found, cancel)) return true;
            // A cancel ends the whole search, not just the search of this drive.
            if (cancel && *cancel) return false;
        }
        return false;
    // An unknown mode finds nothing.
    default: return false;
    }
}

void RegisterDialogExecutors(ScriptInstaller& installer, InstallerHost& host)
{
    using Executor = bool (*)(ScriptEvent&, ScriptInstaller&, InstallerHost&);
    const struct {
        EventCode code;
        Executor run;
    } table[] = {
        {kEventUserName, UserNameEvent}, {kEventStartupMerge, StartupMergeEvent}, {kEventPrompt, PromptEvent},
        {kEventFileSearch, FileSearchEvent}, {kEventQuestion, QuestionEvent},
    };
    for (const auto& entry : table) {
        const Executor run = entry.run;
        // Each lambda captures host by reference, so host must outlive the installer's use of
        // these executors. The RunResult argument is not used.
        installer.SetExecutor(entry.code,
                              [run, &host](ScriptEvent& e, ScriptInstaller& in, RunResult&) { return run(e, in, host); });
    }
}

} // namespace kw

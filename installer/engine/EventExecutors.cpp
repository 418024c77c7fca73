/*
 * Runs the script events that work directly on variables, files, INI entries, the registry and
 * Program Manager items. Each executor reads its event's texts and ints by position, expands texts
 * through the installer and resolves the variables it writes. It then either stores its results or
 * hands the work to the context's InstallOperations, and most answer false as soon as an
 * expansion, evaluation, variable lookup or operation fails. RegisterDirectExecutors binds each
 * event code to its executor through a lambda that supplies the shared context. ParseHexBytes
 * turns the text of a binary registry value into bytes.
 */
#include "installer/engine/EventExecutors.h"

#include "framework/sys/RegistryStore.h"
#include "installer/engine/InstallOperations.h"
#include "installer/engine/ScriptEvent.h"
#include "installer/engine/ScriptInstaller.h"
#include "installer/support/CheckFailed.h"
#include "installer/support/FilePath.h"
#include "installer/support/IniFile.h"
#include "installer/support/PathBuffer.h"
#include "installer/support/RegKey.h"
#include "installer/support/StdioFile.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <strings.h>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <sstream>
#include <vector>

namespace kw {

namespace {

int* IntVar(ScriptInstaller& in, const HeapString& name)
{
    // Null when the name does not resolve; every caller tests the pointer and fails the event
    // before writing through it.
    return in.IntVariable(name.Text(), true);
}

bool SetText(ScriptInstaller& in, const HeapString& name, const std::string& text)
{
    return in.SetStringVariable(name.Text(), text.c_str());
}

bool SetOptionalText(ScriptInstaller& in, const HeapString& name, const std::string& value)
{
    // An empty variable name means the script does not want this result: it counts as success and
    // nothing is stored.
    return name.IsEmpty() || SetText(in, name, value);
}

std::vector<std::string> Words(const std::string& line)
{
    // Splits on whitespace by stream extraction, so runs of blanks count as one and quotes group
    // nothing: "a  \"b c\"" gives three words, and a blank line gives none.
    std::istringstream in(line);
    return {std::istream_iterator<std::string>(in), std::istream_iterator<std::string>()};
}

using Executor = bool (*)(ScriptEvent&, ScriptInstaller&, ExecutorContext&);

// 14-16: a directory into a text variable.
bool WindowsDirectoryQuery(ScriptEvent& e, ScriptInstaller& in, ExecutorContext&)
{
    PathBuffer dir;
    // A failed directory query fails the event before the variable is touched.
    return WindowsDirectory(dir) && SetText(in, e.Text(0), dir.Text());
}

bool SharedDirectoryQuery(ScriptEvent& e, ScriptInstaller& in, ExecutorContext&)
{
    PathBuffer dir;
    return SharedFilesDirectory(dir) && SetText(in, e.Text(0), dir.Text());
}

bool ProgramDirectoryQuery(ScriptEvent& e, ScriptInstaller& in, ExecutorContext& c)
{
    return SetText(in, e.Text(0), c.programDirectory);
}

// 19: text variable := expanded text.
bool SetTextEvent(ScriptEvent& e, ScriptInstaller& in, ExecutorContext&)
{
    std::string text;
    return Expand(in, e.Text(1), text) && SetText(in, e.Text(0), text);
}

// 20: int variable := evaluated expression.
bool SetNumberEvent(ScriptEvent& e, ScriptInstaller& in, ExecutorContext&)
{
    int value = 0;
    // The variable is resolved first and written only after the expression evaluates, so a failed
    // expression leaves its old value in place.
    int* v = IntVar(in, e.Text(0));
    if (!v || !in.EvaluateCondition(e.Text(1).Text(), value)) return false;
    *v = value;
    return true;
}

// 21: compares two expanded texts, with letter case (mode non-zero) or without.
bool CompareEvent(ScriptEvent& e, ScriptInstaller& in, ExecutorContext&)
{
    std::string a, b;
    int* v = IntVar(in, e.Text(2));
    if (!v || !Expand(in, e.Text(0), a, 512) || !Expand(in, e.Text(1), b, 512)) return false;
    // strcmp and strcasecmp promise only a sign, which the next line reduces to -1, 0 or 1. For
    // "abc" against "ABD" without case, 'c' < 'd' gives -1; with case, 'a' (97) > 'A' (65) gives
    // 1.
    const int order = e.Int(0) != 0 ? std::strcmp(a.c_str(), b.c_str()) : strcasecmp(a.c_str(), b.c_str());
    *v = order < 0 ? -1 : order > 0 ? 1 : 0;
    return true;
}

// 23: reads an INI entry; the int variable says whether it exists, the text variable its value.
bool IniReadEvent(ScriptEvent& e, ScriptInstaller& in, ExecutorContext&)
{
    std::string directory, file, section, entry;
    if (!Expand(in, e.Text(0), directory) || !Expand(in, e.Text(1), file) || !Expand(in, e.Text(2), section) ||
        !Expand(in, e.Text(3), entry))
        return false;
    PathBuffer path;
    if (!JoinPath(path, directory.c_str(), file.c_str())) return false;
    // Zero-filled so that the text is empty when nothing is read into it.
    char value[kIniTextSize] = {};
    // The entry counts as present only when the file exists and the read succeeds; a missing file
    // is never opened.
    const bool exists = PathExists(path.Text()) && GetIniEntry(path.Text(), section.c_str(), entry.c_str(), 0, value);
    // The text variable is written only for a present entry; otherwise it keeps whatever it held.
    return SetOptionalInt(in, e.Text(4), exists ? 1 : 0) && (!exists || SetOptionalText(in, e.Text(5), value));
}

// 24: reads a registry value: a text, failing that a 4-byte number as "%u".
bool RegistryReadEvent(ScriptEvent& e, ScriptInstaller& in, ExecutorContext&)
{
    std::string key, name;
    if (!Expand(in, e.Text(0), key) || !Expand(in, e.Text(1), name)) return false;
    RegKey k(e.Int(0), key.c_str());
    std::uint32_t type = 0, size = 0;
    // The buffer returned by QueryValue is owned here and released with delete[] on every path
    // out.
    std::unique_ptr<unsigned char[]> data(k.QueryValue(name.c_str(), type, size));
    std::string value;
    bool found = false;
    if (data && (type == fw::kRegSz || type == fw::kRegExpandSz)) {
        // strnlen keeps the text within the reported size even when the stored string has no
        // terminating zero; the text also stops at the first zero.
        value.assign(reinterpret_cast<const char*>(data.get()), strnlen(reinterpret_cast<const char*>(data.get()), size));
        found = true;
    } else if (data && type == fw::kRegDword && size == 4) {
        std::uint32_t n = 0;
        std::memcpy(&n, data.get(), 4);
        value = std::to_string(n);
        found = true;
    }
    return SetOptionalInt(in, e.Text(2), found ? 1 : 0) && (!found || SetOptionalText(in, e.Text(3), value));
}

// 6: writes a registry value of the event's kind.
bool RegistryValueEvent(ScriptEvent& e, ScriptInstaller& in, ExecutorContext& c)
{
    std::string key, name, data;
    if (!Expand(in, e.Text(0), key) || !Expand(in, e.Text(1), name)) return false;
    const RegKey k(e.Int(0), key.c_str());
    // Every case that reaches the write sets its own type.
    std::uint32_t type = fw::kRegSz;
    std::string bytes;
    // The kind as the script stores it; any other number fails the event.
    switch (e.Int(1)) {
    case kRegText:
    case kRegExpandText:
        if (!Expand(in, e.Text(2), data, 512)) return false;
        type = e.Int(1) == kRegText ? fw::kRegSz : fw::kRegExpandSz;
        // The terminating zero is part of the written size, so "abc" writes 4 bytes.
        bytes = data + '\0';
        break;
    case kRegNumber: {
        int value = 0;
        if (!in.EvaluateCondition(e.Text(2).Text(), value)) return false;
        // A negative result wraps (for example, -1 is written as 0xFFFFFFFF), and its four bytes
        // go out in the machine's byte order.
        const auto u = static_cast<std::uint32_t>(value);
        type = fw::kRegDword;
        bytes.assign(reinterpret_cast<const char*>(&u), 4);
        break;
    }
    case kRegHexBytes:
        type = fw::kRegBinary;
        if (!Expand(in, e.Text(2), data, 512) || !ParseHexBytes(data, bytes)) return false;
        break;
    case kRegFileBytes: {
        type = fw::kRegBinary;
        if (!Expand(in, e.Text(2), data)) return false;
        // The whole content of the named file; a file that cannot be read fails the event.
        if (ReadWholeFile(data.c_str(), bytes) != WholeFileRead::kOk) return false;
        break;
    }
    case kRegTextList:
        if (!Expand(in, e.Text(2), data, 512)) return false;
        type = fw::kRegMultiSz;
        // The whole expanded text is one entry of the list, followed by its own zero and the
        // list's closing zero, so "abc" writes 5 bytes.
        bytes = data + '\0' + '\0';
        break;
    case kRegKeyOnly:
        // Only the key is created; neither the value name nor the third text is used.
        return c.operations->CreateRegKey(k);
    default:
        return false;
    }
    return c.operations->SetRegValue(k, name.c_str(), type, static_cast<std::uint32_t>(bytes.size()), bytes.data());
}

// 25: text variable := the evaluated expression as "%d".
bool NumberToTextEvent(ScriptEvent& e, ScriptInstaller& in, ExecutorContext&)
{
    int value = 0;
    // std::to_string gives the "%d" form, so -5 becomes "-5".
    return in.EvaluateCondition(e.Text(1).Text(), value) && SetText(in, e.Text(0), std::to_string(value));
}

// 26: int variable := the expanded text when it is exactly one integer.
bool TextToNumberEvent(ScriptEvent& e, ScriptInstaller& in, ExecutorContext&)
{
    std::string text;
    int* v = IntVar(in, e.Text(0));
    if (!v || !Expand(in, e.Text(1), text)) return false;
    int value = 0;
    char rest[2];
    // Exactly one conversion means an integer with nothing but blanks after it. " 42 " gives 1,
    // "42x" gives 2 because %1s catches the x, "x" gives 0, and "" gives EOF.
    if (std::sscanf(text.c_str(), "%d%1s", &value, rest) != 1) {
        Report("Unable to convert %s to integer", text.c_str());
        return false;
    }
    *v = value;
    return true;
}

// 27: splits a path into its drive and directory and its name and extension.
bool SplitPathEvent(ScriptEvent& e, ScriptInstaller& in, ExecutorContext&)
{
    std::string path;
    if (!Expand(in, e.Text(0), path)) return false;
    PathBuffer directory, name;
    DirectoryOf(path.c_str(), directory);
    FileNameOf(path.c_str(), name);
    // Each part is stored only when the event names a variable for it.
    return SetOptionalText(in, e.Text(1), directory.Text()) && SetOptionalText(in, e.Text(2), name.Text());
}

// 42: moves a file; a missing source is no work.
bool MoveFileEvent(ScriptEvent& e, ScriptInstaller& in, ExecutorContext& c)
{
    std::string from, to;
    if (!Expand(in, e.Text(0), from) || !Expand(in, e.Text(1), to)) return false;
    // A missing source succeeds without calling the operations, so nothing about the move is
    // recorded.
    if (!PathExists(from.c_str())) return true;
    return c.operations->MoveFile(from.c_str(), to.c_str());
}

bool DeleteFileEvent(ScriptEvent& e, ScriptInstaller& in, ExecutorContext& c)
{
    std::string path;
    return Expand(in, e.Text(0), path) && c.operations->DeleteFile(path.c_str());
}

// 44: copies a file to its first free back-up name; a missing file is no work.
bool BackUpFileEvent(ScriptEvent& e, ScriptInstaller& in, ExecutorContext& c)
{
    std::string path;
    if (!Expand(in, e.Text(0), path)) return false;
    if (!PathExists(path.c_str())) return true;
    PathBuffer backup;
    // A failure to find a free back-up name fails the event before anything is copied.
    return MakeBackupName(backup, path.c_str()) && c.operations->CopyFile(path.c_str(), backup.Text());
}

bool DeleteItemEvent(ScriptEvent& e, ScriptInstaller& in, ExecutorContext& c)
{
    std::string group, item;
    return Expand(in, e.Text(0), group) && Expand(in, e.Text(1), item) &&
           c.operations->DeleteProgmanItem(group.c_str(), item.c_str());
}

bool MakeDirectoryEvent(ScriptEvent& e, ScriptInstaller& in, ExecutorContext& c)
{
    std::string path;
    return Expand(in, e.Text(0), path) &&
           c.operations->CreateDirectoryPath(path.c_str()) != InstallOperations::kFailed;
}

// 51, 52: the words of the script's command line.
bool ArgumentCountEvent(ScriptEvent& e, ScriptInstaller& in, ExecutorContext& c)
{
    int* v = IntVar(in, e.Text(0));
    if (!v) return false;
    *v = static_cast<int>(Words(c.commandLine).size());
    return true;
}

bool ArgumentEvent(ScriptEvent& e, ScriptInstaller& in, ExecutorContext& c)
{
    int n = 0;
    // The variable is checked first, so an unknown name fails before the expression is evaluated.
    if (!in.StringVariable(e.Text(0).Text(), true) || !in.EvaluateCondition(e.Text(1).Text(), n)) return false;
    const std::vector<std::string> words = Words(c.commandLine);
    // The index counts from zero: for "a b c", 2 gives "c" and 3 is reported.
    if (n < 0 || n >= static_cast<int>(words.size())) {
        Report("No argument at %d", n);
        return false;
    }
    return SetText(in, e.Text(0), words[static_cast<std::size_t>(n)]);
}

bool DeleteGroupEvent(ScriptEvent& e, ScriptInstaller& in, ExecutorContext& c)
{
    std::string group;
    return Expand(in, e.Text(0), group) && c.operations->DeleteGroup(group.c_str());
}

} // namespace

bool ParseHexBytes(const std::string& text, std::string& bytes)
{
    static const char kDigits[] = "0123456789abcdef";
    bytes.clear();
    // The byte count comes from the commas alone: "0a,FF" has one comma, so two bytes are read. An
    // empty text still asks for one byte and fails at the first digit.
    const std::size_t count = static_cast<std::size_t>(std::count(text.begin(), text.end(), ',')) + 1;
    std::size_t at = 0;
    for (std::size_t b = 0; b < count; ++b) {
        int value = 0;
        for (int d = 0; d < 2; ++d) {
            if (at >= text.size()) return false;
            // Digits are compared in lower case, so "FF" and "ff" are the same byte.
            const char* hit = std::strchr(kDigits, std::tolower(static_cast<unsigned char>(text[at++])));
            // strchr also finds the table's terminating zero, so a zero character in the text
            // would match without the second test.
            if (!hit || !*hit) return false;
            // The offset of the hit in the table is the digit's value: "0a" gives 0 * 16 + 10 =
            // 10.
            value = value * 16 + static_cast<int>(hit - kDigits);
        }
        bytes.push_back(static_cast<char>(value));
        // The character after each pair is skipped, whatever it is.
        ++at;  // the separator
    }
    return true;
}

void RegisterDirectExecutors(ScriptInstaller& installer, ExecutorContext& context)
{
    const struct {
        EventCode code;
        Executor run;
    } table[] = {
        {kEventRegistryValue, RegistryValueEvent},
        {kEventWindowsDirectory, WindowsDirectoryQuery},
        {kEventSharedDirectory, SharedDirectoryQuery},
        {kEventProgramDirectory, ProgramDirectoryQuery},
        {kEventSetText, SetTextEvent},
        {kEventSetNumber, SetNumberEvent},
        {kEventCompare, CompareEvent},
        {kEventIniRead, IniReadEvent},
        {kEventRegistryRead, RegistryReadEvent},
        {kEventNumberToText, NumberToTextEvent},
        {kEventTextToNumber, TextToNumberEvent},
        {kEventSplitPath, SplitPathEvent},
        {kEventMoveFile, MoveFileEvent},
        {kEventDeleteFile, DeleteFileEvent},
        {kEventBackUpFile, BackUpFileEvent},
        {kEventDeleteProgmanItem, DeleteItemEvent},
        {kEventMakeDirectory, MakeDirectoryEvent},
        {kEventArgumentCount, ArgumentCountEvent},
        {kEventArgument, ArgumentEvent},
        {kEventDeleteProgmanGroup, DeleteGroupEvent},
    };
    for (const auto& entry : table) {
        const Executor run = entry.run;
        // Each lambda holds the context by reference, not as a copy, so later changes to its
        // directory or command line reach every event run afterwards. The run result is not used.
        installer.SetExecutor(entry.code, [run, &context](ScriptEvent& e, ScriptInstaller& in, RunResult&) {
            return run(e, in, context);
        });
    }
}

} // namespace kw

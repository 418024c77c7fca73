/*
 * Runs an install script's events through executors that the caller registers per event code.
 * LoadScript finds and reads the script and hands it to SetProject, which resets the per-event
 * selection. RunEvents passes each event through ExecuteEvent, which applies the log state,
 * selection and condition before DispatchEvent calls the executor. Executors read and set
 * variables, expand texts and show user dialogs through this object, which also answers expression
 * lookups, with "s" standing for the source path. Failures are reported through Report before
 * false or an abort result is returned.
 */
#include "installer/engine/ScriptInstaller.h"

#include "installer/engine/EngineStrings.h"
#include "installer/engine/EventFactory.h"
#include "installer/support/CheckFailed.h"
#include "installer/support/FilePath.h"
#include "installer/support/PathBuffer.h"
#include "installer/support/ResString.h"
#include "installer/support/StdioFile.h"
#include "installer/support/UserDialogBox.h"
#include "framework/sys/WinFileSystem.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace kw {

// The sink starts as the shared null sink so sink_ is never null; executors_ holds one empty slot
// per event code until SetExecutor fills it.
ScriptInstaller::ScriptInstaller() : sink_(&NullLogSink()), executors_(kEventCodeCount)
{
    RegisterEngineStrings();
}

bool ScriptInstaller::LoadScript(const char* programDirectory)
{
    // Factories are registered before reading, since the reader creates each event through them.
    RegisterEventFactories();
    PathBuffer path;
    bool found = false;
    // install.inf is tried first; setup.inf is tried only when install.inf is absent or its path
    // cannot be joined.
    for (const char* name : {"install.inf", "setup.inf"}) {
        if (JoinPath(path, programDirectory, name) && PathExists(path.Text())) {
            found = true;
            break;
        }
    }
    if (!found) {
        Report("install.inf or setup.inf not found");
        return false;
    }
    auto project = std::make_unique<ScriptProject>();
    if (ReadScriptFile(*project, path.Text()) != ScriptReadResult::kOk) {
        // The script is a copy of the package's: the damage is the package's, and its file is
        // the one to name.
        PathBuffer packaged;
        std::string copy, original;
        // The package's file is named only when a source path is set and both files read to
        // identical bytes; any other case, an unreadable package file included, gets the plain
        // message.
        if (!sourcePath_.empty() && JoinPath(packaged, sourcePath_.c_str(), FileNamePart(path.Text())) &&
            ReadWholeFile(path.Text(), copy) == WholeFileRead::kOk &&
            ReadWholeFile(packaged.Text(), original) == WholeFileRead::kOk && copy == original) {
            std::string text = ResText(136);
            const size_t at = text.find("%s");
            // Only the first "%s" of the resource text is replaced; a text without one is reported
            // unchanged.
            if (at != std::string::npos) text.replace(at, 2, packaged.Text());
            // The finished text goes in as an argument rather than as the format, so a "%" in the
            // path is printed as it is.
            Report("%s", text.c_str());
        } else {
            Report("Unable to load %s", path.Text());
        }
        return false;
    }
    scriptPath_ = path.Text();
    // On any failure above, the new project dies with its unique_ptr, and the previous project and
    // script path stay.
    SetProject(std::move(project));
    return true;
}

void ScriptInstaller::SetProject(std::unique_ptr<ScriptProject> project)
{
    project_ = std::move(project);
    // Every event starts selected; a null project leaves an empty selection, which ExecuteEvent
    // then never consults.
    selection_.assign(project_ ? project_->events.size() : 0, 1);
}

void ScriptInstaller::SetExecutor(EventCode code, EventExecutor executor)
{
    // A code outside the table is ignored without a report.
    if (code >= 0 && code < kEventCodeCount) executors_[code] = std::move(executor);
}

RunResult ScriptInstaller::RunEvents()
{
    if (!project_) return kRunAborted;
    auto& events = project_->events;
    for (size_t i = 0; i < events.size(); ++i) {
        // ExecuteEvent resets this to kRunAborted, so a failing executor that sets nothing ends
        // the run as aborted; endCode_ is answered only after the last event.
        RunResult result = kRunCompleted;
        if (!ExecuteEvent(*events[i], static_cast<int>(i), result)) return result;
        // A change whose record the log could not keep would stay after an uninstall: the
        // install stops before it makes more.
        if (sink_->Failed()) {
            Report("Unable to write the installation log");
            return kRunAborted;
        }
    }
    return endCode_;
}

bool ScriptInstaller::ExecuteEvent(ScriptEvent& event, int position, RunResult& result)
{
    result = kRunAborted;
    // The log state is applied before the skip tests, so a skipped event still switches the log; a
    // value outside 0 to 2 leaves it as it was.
    if (event.logState >= 0 && event.logState <= 2) sink_->SetState(event.logState);
    // A file group left out (deselected, or its condition false) passes its share of the gauge.
    auto skip = [&] {
        if (event.TypeCode() == kEventFileGroup && gauge_) gauge_(event.Size());
        return true;
    };
    // The selection counts only for events that ask for it and only at a position inside the
    // array; if selection_[3] is 0, a selectable event 3 is skipped, and a file group there moves
    // the gauge by its Size().
    if (event.selection && position >= 0 && position < static_cast<int>(selection_.size()) &&
        selection_[position] == 0)
        return skip();
    int value;
    // A condition that does not evaluate fails the event with result still kRunAborted, which ends
    // the run.
    if (!EvaluateCondition(event.condition.Text(), value)) return false;
    if (value == 0) return skip();
    const BuildStyle* style = project_ ? project_->build.Current() : nullptr;
    // With a nonzero building mode, build events are passed over and every other event is
    // dispatched, even one that is not interpretable.
    if (style && style->BuildingMode() != 0) {
        if (event.BuildEvent()) return true; // the build tool's business: nothing to do here
        return DispatchEvent(event, result);
    }
    if (event.Interpretable()) return DispatchEvent(event, result);
    Report("An uninterpretible event is being skipped");
    return true;
}

bool ScriptInstaller::DispatchEvent(ScriptEvent& event, RunResult& result)
{
    const EventCode code = event.TypeCode();
    // The build step and code 13 have no case at all. The component selection and the start-up
    // file merge serve the installer's own purposes when their executors are registered;
    // without one they are reported like a code without a case.
    bool hasCase = code >= 0 && code < kEventCodeCount && code != kEventBuildStep && code != kEventUnassigned;
    // An event with no case or no executor is flagged through CheckFailed and counts as done, so
    // the run goes on.
    if (!hasCase || !executors_[code]) {
        CheckFailed("KWTEST", __LINE__, false);
        return true;
    }
    return executors_[code](event, *this, result);
}

int ScriptInstaller::ShowUserDialog(const char* name, QWidget* parent)
{
    const UserDialog* d = project_ ? project_->FindDialog(name) : nullptr;
    if (!d) {
        Report("User dialog %s not found", name);
        return -1;
    }
    // The description, with the variables that its fields show and set.
    UserDialogSpec spec;
    std::vector<std::pair<size_t, char*>> texts; // item, text variable
    std::vector<std::pair<size_t, int*>> numbers; // item, int variable
    bool ok = true;
    // One 512-byte buffer serves every expansion; once ok is false, expand stops writing and the
    // loop stops before the next item.
    char buffer[512];
    auto expand = [&](const HeapString& text, std::string& out) {
        ok = ok && ExpandVariables(*this, text.Text(), buffer, sizeof buffer, sourcePath_.c_str()) ==
                       ExprError::kNone;
        if (ok) out = buffer;
    };
    expand(d->title, spec.title);
    spec.centreX = d->values[1];
    spec.centreY = d->values[2];
    spec.width = d->values[3];
    spec.height = d->values[4];
    spec.helpContext = d->values[5];
    // Items past UserDialogSpec::kMaxItems are left out of the dialog.
    size_t count = std::min<size_t>(d->items.size(), UserDialogSpec::kMaxItems);
    for (size_t i = 0; ok && i < count; ++i) {
        const DialogItem& item = d->items[i];
        UserDialogItemSpec s;
        s.kind = item.values[0];
        s.x = item.values[1];
        s.y = item.values[2];
        s.width = item.values[3];
        s.height = item.values[4];
        s.value = item.values[5];
        s.readOnly = item.values[6] != 0;
        switch (s.kind) {
        case UserDialogItemSpec::kText:
        case UserDialogItemSpec::kButton: expand(item.second, s.text); break;
        case UserDialogItemSpec::kPicture: ok = s.picture.path.SetText(item.first.Text()); break;
        case UserDialogItemSpec::kEdit: {
            // The variable is made when missing, and texts remembers it so that the edited text is
            // written back after the dialog closes.
            char* v = variables_.StringVariable(item.second.Text(), true);
            ok = v != nullptr;
            if (ok) {
                s.text = v;
                texts.push_back({i, v});
            }
            break;
        }
        case UserDialogItemSpec::kList: {
            int* v = variables_.IntVariable(item.second.Text(), true);
            ok = v != nullptr;
            // The choices are expanded only when the variable exists, since expand does nothing
            // once ok is false; the variable's value becomes the selected index.
            expand(item.third, s.text);
            if (ok) {
                s.index = *v;
                numbers.push_back({i, v});
            }
            break;
        }
        case UserDialogItemSpec::kFileEdit: expand(item.first, s.file); break;
        default: break;
        }
        spec.items.push_back(std::move(s));
    }
    if (!ok) {
        Report("Error evaluting user dialog %s", name);
        return -1;
    }
    UserDialogBox box(spec, parent);
    int result = box.Run();
    // What the dialog collected goes back into the variables; an edit text longer than a
    // variable holds is cut at its 255 characters.
    for (auto& [i, v] : texts) {
        // The cut leaves at most kVariableTextSize - 1 characters, so the copy, terminator
        // included, is at most kVariableTextSize bytes.
        std::string t = spec.items[i].text.substr(0, kVariableTextSize - 1);
        std::memcpy(v, t.c_str(), t.size() + 1);
    }
    for (auto& [i, v] : numbers) *v = spec.items[i].index;
    return result;
}

int* ScriptInstaller::IntVariable(const char* name, bool create)
{
    return variables_.IntVariable(name, create);
}

char* ScriptInstaller::StringVariable(const char* name, bool create)
{
    return variables_.StringVariable(name, create);
}

bool ScriptInstaller::SetStringVariable(const char* name, const char* text)
{
    // A missing variable is made before the length check, so it exists afterwards even when the
    // text is refused.
    char* buffer = variables_.StringVariable(name, true);
    if (!buffer) {
        Report("Bad variable name in expression %s", name);
        return false;
    }
    if (SetVariableText(buffer, text)) return true;
    Report("Text too long for variable %s", name);
    return false;
}

const char* ScriptInstaller::FindString(const char* name) const
{
    // "s" answers the source path before the list is searched, so a script variable named "s" is
    // never seen through this lookup.
    if (std::strcmp(name, "s") == 0) return sourcePath_.c_str();
    return variables_.FindString(name);
}

bool ScriptInstaller::EvaluateCondition(const char* text, int& out)
{
    ExprError e = EvaluateExpression(*this, text, out);
    if (e == ExprError::kNone) return true;
    Report(ExprErrorFormat(e), text);
    return false;
}

bool ScriptInstaller::ExpandText(const char* text, char* out, size_t capacity)
{
    ExprError e = ExpandVariables(*this, text, out, capacity, sourcePath_.c_str());
    if (e == ExprError::kNone) return true;
    Report(ExprErrorFormat(e), text);
    return false;
}

bool ScriptInstaller::OpenStringsFile(const char* listText, const char* directory,
                                      std::string& pathOut)
{
    PathBuffer path;
    // The file is always named "strs" in the given directory, and "wt" replaces any earlier one.
    if (!JoinPath(path, directory, "strs")) return false;
    FILE* f = fw::WinFileSystem::Open(path.Text(), "wt");
    if (!f) {
        Report("Unable to open %s", path.Text());
        return false;
    }
    bool ok = true;
    std::string list = listText ? listText : "";
    size_t start = 0;
    // The text after the last ";" is an item too: "a;b" writes two lines, "a;" writes "a" and an
    // empty line, and an empty or null list writes one empty line.
    while (ok && start <= list.size()) {
        size_t end = list.find(';', start);
        if (end == std::string::npos) end = list.size();
        std::string item = list.substr(start, end - start);
        char line[512];
        // An item that fails to expand or to write ends the loop; ExpandText has already reported
        // its own failures.
        ok = ExpandText(item.c_str(), line, sizeof line) && std::fprintf(f, "%s\n", line) >= 0;
        start = end + 1;
    }
    // The file is closed even after a failed line, and pathOut is set whenever the file opened,
    // whatever the result.
    ok = std::fclose(f) == 0 && ok;
    pathOut = path.Text();
    return ok;
}

bool Expand(ScriptInstaller& in, const HeapString& text, std::string& out, size_t capacity)
{
    // capacity + 1 zeroed bytes leave room for capacity characters and the terminator; the default
    // 256 gives 257 bytes.
    std::vector<char> buffer(capacity + 1, 0);
    if (!in.ExpandText(text.Text(), buffer.data(), buffer.size())) return false;
    out = buffer.data();
    return true;
}

bool SetOptionalInt(ScriptInstaller& in, const HeapString& name, int value)
{
    // An empty name succeeds without making or changing any variable.
    if (name.IsEmpty()) return true;
    int* v = in.IntVariable(name.Text(), true);
    if (!v) return false;
    *v = value;
    return true;
}

} // namespace kw

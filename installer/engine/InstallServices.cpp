// The executors of the events that the install controller serves itself, registered in groups:
// the package's files and the uninstaller; changes to the system (Program Manager items, INI
// entries, programs run); the run's course with the user (the pause, the component selection,
// the end mode, text blocks and the script's user dialogs); queries about the machine; and the
// screen's windows.
#include "installer/engine/InstallController.h"

#include "framework/sys/WinFileSystem.h"
#include "framework/sys/WinRoot.h"
#include "installer/engine/ComponentDialog.h"
#include "installer/engine/ScriptEvent.h"
#include "installer/support/CheckFailed.h"
#include "installer/support/FilePath.h"
#include "installer/support/GroupLink.h"
#include "installer/support/IniFile.h"
#include "installer/support/Launch.h"
#include "installer/support/OsInfo.h"
#include "installer/support/PathBuffer.h"

#include <cstring>
#include <string>
#include <vector>

namespace kw {

void InstallController::RegisterServiceExecutors()
{
    RegisterFileExecutors();
    RegisterSystemChangeExecutors();
    RegisterCourseExecutors();
    RegisterMachineQueryExecutors();
    RegisterScreenExecutors();
}

// The package's files: file groups and the uninstaller with its own files.
void InstallController::RegisterFileExecutors()
{
    script_.SetExecutor(kEventFileGroup, [this](ScriptEvent& e, ScriptInstaller&, RunResult&) {
        const bool ok = files_.InstallFileGroup(e);
        CloseCopyingBox();
        return ok;
    });
    script_.SetExecutor(kEventUninstaller, [this](ScriptEvent& e, ScriptInstaller&, RunResult&) { return RegisterUninstaller(e); });
}

// Changes to the system: Program Manager items, INI entries and programs run.
void InstallController::RegisterSystemChangeExecutors()
{
    // A Program Manager item, its command's quoted paths in their short form.
    script_.SetExecutor(kEventProgmanItem, [this](ScriptEvent& e, ScriptInstaller& in, RunResult&) {
        std::string group, name, command, icon, directory;
        if (!Expand(in, e.Text(0), group) || !Expand(in, e.Text(1), name) ||
            !Expand(in, e.Text(2), command, 512) || !Expand(in, e.Text(3), icon) ||
            !Expand(in, e.Text(4), directory))
            return false;
        ProgmanItem item;
        item.iconIndex = e.Int(0);
        item.minimised = e.Int(1);
        if (!ProgmanItem::SetField(item.name, sizeof item.name, name.c_str()) ||
            !ProgmanItem::SetField(item.commandLine, sizeof item.commandLine, ShortenQuotedParts(command).c_str()) ||
            !ProgmanItem::SetField(item.iconPath, sizeof item.iconPath, icon.c_str()) ||
            !ProgmanItem::SetField(item.workingDirectory, sizeof item.workingDirectory, directory.c_str()))
            return false;
        return operations_.CreateGroup(group.c_str()) && operations_.AddProgmanItem(group.c_str(), item, false);
    });
    // An INI entry; the mode says add, add if missing, add beside duplicates or delete (a mode
    // out of range adds).
    script_.SetExecutor(kEventIniEntry, [this](ScriptEvent& e, ScriptInstaller& in, RunResult&) {
        std::string file, section, entry, value;
        if (!Expand(in, e.Text(0), file) || !Expand(in, e.Text(1), section) ||
            !Expand(in, e.Text(2), entry) || !Expand(in, e.Text(3), value, 512))
            return false;
        IniEntryRequest request;
        const int mode = e.Int(0);
        request.modeFlags = mode >= kIniSetEntry && mode <= kIniDeleteEntry ? static_cast<IniEntryMode>(mode) : kIniSetEntry;
        request.file.Assign(file.c_str());
        request.section.Assign(section.c_str());
        request.entry.Assign(entry.c_str());
        request.value.Assign(value.c_str());
        return WriteIniEntry(request);
    });
    // Runs a program in the event's manner; its exit code, when waited for, into a variable.
    script_.SetExecutor(kEventRunProgram, [](ScriptEvent& e, ScriptInstaller& in, RunResult&) {
        std::string program, arguments, third, directory;
        if (!Expand(in, e.Text(0), program, 128) || !Expand(in, e.Text(1), arguments, 128) ||
            !Expand(in, e.Text(2), third, 128) || !Expand(in, e.Text(3), directory))
            return false;
        std::string command = program;
        for (const std::string* part : {&arguments, &third})
            if (!part->empty()) command += " " + *part;
        LaunchRequest request;
        if (!request.SetCommand(command.c_str())) return false;
        fw::WinRoot* root = fw::WinRoot::Current();
        const std::string previous = root ? root->CurrentDirectory() : std::string();
        if (e.Int(2) == kLaunchInDirectory && root && !directory.empty()) root->SetCurrentDirectory(directory);
        int exitCode = 0;
        const bool ok = e.Int(2) == kLaunchAndWait ? LaunchAndWait(request, &exitCode) : LaunchProgram(request);
        if (root && !previous.empty()) root->SetCurrentDirectory(previous);
        if (!ok) {
            Report("Unable to execute %s", command.c_str());
            return false;
        }
        return SetOptionalInt(in, e.Text(4), exitCode);
    });
}

// The run's course with the user: the pause, the component selection, the end mode, blocks of
// text and the script's user dialogs.
void InstallController::RegisterCourseExecutors()
{
    // A pause with the event's text; its third button installs groups elsewhere and stops.
    script_.SetExecutor(kEventPause, [this](ScriptEvent& e, ScriptInstaller& in, RunResult&) {
        std::string text;
        if (!Expand(in, e.Text(0), text)) return false;
        switch (Pause(text.c_str(), e.Int(0) != 0)) {
        case kPauseGoOn: return true;
        case kPauseInstallElsewhere: InstallGroupsElsewhere(); return false;
        case kPauseFail: return false;
        }
        return false;
    });
    // The component selection; Cancel confirmed by the abort question fails the event.
    script_.SetExecutor(kEventSelectComponents, [this](ScriptEvent&, ScriptInstaller&, RunResult&) { return SelectComponents(*this); });
    // How the installation ends; a kind out of range ends it as completed.
    script_.SetExecutor(kEventEndMode, [this](ScriptEvent& e, ScriptInstaller&, RunResult& result) {
        const int kind = e.Int(0);
        return EndMode(kind >= kEndAutomatic && kind <= kEndAborted ? static_cast<EndModeKind>(kind) : kEndCompleted,
                       e.Int(1) != 0, e.Int(2) != 0, result);
    });
    // A block of text, shown in a message box titled with the product name; the event's int is
    // the box's style (its button set and icon).
    script_.SetExecutor(kEventTextBlock, [this](ScriptEvent& e, ScriptInstaller& in, RunResult&) {
        std::string text;
        if (!Expand(in, e.Text(0), text, 512)) return false;
        return ShowTextBlock(text, e.Int(0)) >= 0;
    });
    // A user dialog of the script; the pressed button into a variable.
    script_.SetExecutor(kEventUserDialog, [this](ScriptEvent& e, ScriptInstaller& in, RunResult&) {
        std::string name;
        if (!Expand(in, e.Text(0), name, 80)) return false;
        const int pressed = in.ShowUserDialog(name.c_str(), DialogParent());
        return pressed >= 0 && SetOptionalInt(in, e.Text(1), pressed);
    });
}

// Queries about the machine and the package, each into the variables the event names.
void InstallController::RegisterMachineQueryExecutors()
{
    // The first CD-ROM drive.
    script_.SetExecutor(kEventCdromQuery, [this](ScriptEvent& e, ScriptInstaller& in, RunResult&) {
        const int drive = operations_.FirstCdromDrive();
        std::string rootText;
        if (drive >= 0) rootText = std::string(1, static_cast<char>('a' + drive)) + ":\\";
        return SetOptionalInt(in, e.Text(0), drive >= 0 ? 1 : 0) &&
               (e.Text(1).IsEmpty() || in.SetStringVariable(e.Text(1).Text(), rootText.c_str()));
    });
    // The size of the selected events, in units of 10 KB.
    script_.SetExecutor(kEventSelectedSize, [this](ScriptEvent& e, ScriptInstaller& in, RunResult&) {
        int* v = in.IntVariable(e.Text(0).Text(), true);
        if (!v) return false;
        *v = SelectedSize();
        return true;
    });
    // The system's version, major and minor.
    script_.SetExecutor(kEventVersionQuery, [](ScriptEvent& e, ScriptInstaller& in, RunResult&) {
        const OsInfo& os = GetOsInfo();
        return SetOptionalInt(in, e.Text(0), os.major) && SetOptionalInt(in, e.Text(1), os.minor);
    });
    // The processor; then two tests that always pass.
    script_.SetExecutor(kEventProcessorQuery, [](ScriptEvent& e, ScriptInstaller& in, RunResult&) {
        fw::WinRoot* root = fw::WinRoot::Current();
        const int p = root ? root->Os().processor : 0;
        return SetOptionalInt(in, e.Text(0), p == 386 || p == 486 || p == 586 ? p : 0);
    });
    for (EventCode code : {kEventFirstConstantTest, kEventSecondConstantTest})
        script_.SetExecutor(code, [](ScriptEvent& e, ScriptInstaller& in, RunResult&) { return SetOptionalInt(in, e.Text(0), 1); });
    // The language index of the package in use.
    script_.SetExecutor(kEventLanguageIndex, [this](ScriptEvent& e, ScriptInstaller& in, RunResult&) {
        return SetOptionalInt(in, e.Text(0), script_.Project()->languages.Choose());
    });
}

// The screen's windows: the icon window, the status texts and the message window.
void InstallController::RegisterScreenExecutors()
{
    // The icon window; the screen's own minimise stands for it here.
    for (EventCode code : {kEventShowIconWindow, kEventHideIconWindow})
        script_.SetExecutor(code, [](ScriptEvent&, ScriptInstaller&, RunResult&) { return true; });
    // The first three status texts, each shown, then hidden, by consecutive codes.
    for (StatusText which : {kStatusPreparing, kStatusInstalling, kStatusUpdatingSystem}) {
        const int show = kEventShowFirstStatus + 2 * which;
        script_.SetExecutor(static_cast<EventCode>(show), [this, which](ScriptEvent&, ScriptInstaller&, RunResult&) {
            ShowStatus(which);
            return true;
        });
        script_.SetExecutor(static_cast<EventCode>(show + 1), [this](ScriptEvent&, ScriptInstaller&, RunResult&) {
            HideStatus();
            return true;
        });
    }
    // The message window.
    script_.SetExecutor(kEventShowMessage, [this](ScriptEvent& e, ScriptInstaller& in, RunResult&) {
        std::string title, text;
        if (!Expand(in, e.Text(0), title) || !Expand(in, e.Text(1), text, 512)) return false;
        ShowMessage(title, text, e.Int(0), e.Int(1), e.Word(0));
        return true;
    });
    script_.SetExecutor(kEventHideMessage, [this](ScriptEvent&, ScriptInstaller&, RunResult&) {
        HideMessage();
        return true;
    });
}

} // namespace kw

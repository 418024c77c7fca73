// The installer's numbers that reach a file or another program, each by the number that file
// or program holds: the install's result that kwmain writes into "kwmain.ini" for the package's
// setup, the mover's exit code, and the codes of the install script and of the operation log as
// SCRIPT_FORMAT.md gives them. The tests elsewhere compare these codes by name; a code given
// another number in its header would pass them all while every package already built, every
// log already kept and every setup reading the result took it for something else.
#include "installer/engine/EventExecutors.h"
#include "installer/engine/FileTransfer.h"
#include "installer/engine/InstallController.h"
#include "installer/engine/MoveRequest.h"
#include "installer/engine/PromptDialog.h"
#include "installer/engine/ScriptEvent.h"
#include "installer/engine/ScriptInstaller.h"
#include "installer/engine/ScriptProject.h"
#include "installer/engine/UndoDialog.h"
#include "installer/support/BitmapRef.h"
#include "installer/support/FileCopyJob.h"
#include "installer/support/IniFile.h"
#include "installer/support/Launch.h"
#include "installer/support/MessageBoxDialog.h"
#include "installer/support/RegKey.h"
#include "installer/support/UserDialogBox.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

using namespace kw;

namespace {

struct Code {
    int value;        // the program's constant
    int stored;       // the number the file or the other program has for it
    const char* name;
};

// Every constant has its stored number; a failure names each that has not.
::testing::AssertionResult Pinned(const std::vector<Code>& codes)
{
    std::ostringstream wrong;
    for (const Code& c : codes)
        if (c.value != c.stored) wrong << c.name << " is " << c.value << ", stored as " << c.stored << "; ";
    if (wrong.str().empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << wrong.str();
}

} // namespace

// "r" in section "x" of "kwmain.ini"; 2 is a finished install that wants Windows restarted.
TEST(StoredNumbers, TheInstallsResultInKwmainIni)
{
    EXPECT_TRUE(Pinned({
        {kRunCompleted, 0, "kRunCompleted"},
        {kRunAborted, 1, "kRunAborted"},
        {kRunRestartWindows, 2, "kRunRestartWindows"},
        {kRunRestartDos, 4, "kRunRestartDos"},
        {kRunRestartWindowsOnly, 5, "kRunRestartWindowsOnly"},
        {kRunAbortedLogKept, 6, "kRunAbortedLogKept"},
    }));
}

// movexe's exit code.
TEST(StoredNumbers, TheMoversExitCode)
{
    EXPECT_TRUE(Pinned({
        {kMoveDone, 0, "kMoveDone"},
        {kMoveNoRequest, 1, "kMoveNoRequest"},
        {kMoveRequesterRunning, 2, "kMoveRequesterRunning"},
        {kMoveFailed, 3, "kMoveFailed"},
    }));
}

// The type code that opens each event of the script.
TEST(StoredNumbers, TheScriptsEventCodes)
{
    EXPECT_TRUE(Pinned({
        {kEventPause, 0, "kEventPause"},
        {kEventUserName, 1, "kEventUserName"},
        {kEventSelectComponents, 2, "kEventSelectComponents"},
        {kEventFileGroup, 3, "kEventFileGroup"},
        {kEventProgmanItem, 4, "kEventProgmanItem"},
        {kEventIniEntry, 5, "kEventIniEntry"},
        {kEventRegistryValue, 6, "kEventRegistryValue"},
        {kEventRunProgram, 7, "kEventRunProgram"},
        {kEventEndMode, 8, "kEventEndMode"},
        {kEventBuildStep, 9, "kEventBuildStep"},
        {kEventStartupMerge, 10, "kEventStartupMerge"},
        {kEventTextBlock, 11, "kEventTextBlock"},
        {kEventPrompt, 12, "kEventPrompt"},
        {kEventUnassigned, 13, "kEventUnassigned"},
        {kEventWindowsDirectory, 14, "kEventWindowsDirectory"},
        {kEventSharedDirectory, 15, "kEventSharedDirectory"},
        {kEventProgramDirectory, 16, "kEventProgramDirectory"},
        {kEventCdromQuery, 17, "kEventCdromQuery"},
        {kEventSelectedSize, 18, "kEventSelectedSize"},
        {kEventSetText, 19, "kEventSetText"},
        {kEventSetNumber, 20, "kEventSetNumber"},
        {kEventCompare, 21, "kEventCompare"},
        {kEventFileSearch, 22, "kEventFileSearch"},
        {kEventIniRead, 23, "kEventIniRead"},
        {kEventRegistryRead, 24, "kEventRegistryRead"},
        {kEventNumberToText, 25, "kEventNumberToText"},
        {kEventTextToNumber, 26, "kEventTextToNumber"},
        {kEventSplitPath, 27, "kEventSplitPath"},
        {kEventQuestion, 28, "kEventQuestion"},
        {kEventVersionQuery, 29, "kEventVersionQuery"},
        {kEventProcessorQuery, 30, "kEventProcessorQuery"},
        {kEventFirstConstantTest, 31, "kEventFirstConstantTest"},
        {kEventSecondConstantTest, 32, "kEventSecondConstantTest"},
        {kEventShowIconWindow, 33, "kEventShowIconWindow"},
        {kEventHideIconWindow, 34, "kEventHideIconWindow"},
        {kEventShowFirstStatus, 35, "kEventShowFirstStatus"},
        {kEventHideLastStatus, 40, "kEventHideLastStatus"},
        {kEventUninstaller, 41, "kEventUninstaller"},
        {kEventMoveFile, 42, "kEventMoveFile"},
        {kEventDeleteFile, 43, "kEventDeleteFile"},
        {kEventBackUpFile, 44, "kEventBackUpFile"},
        {kEventDeleteProgmanItem, 45, "kEventDeleteProgmanItem"},
        {kEventLanguageIndex, 46, "kEventLanguageIndex"},
        {kEventMakeDirectory, 47, "kEventMakeDirectory"},
        {kEventUserDialog, 48, "kEventUserDialog"},
        {kEventShowMessage, 49, "kEventShowMessage"},
        {kEventHideMessage, 50, "kEventHideMessage"},
        {kEventArgumentCount, 51, "kEventArgumentCount"},
        {kEventArgument, 52, "kEventArgument"},
        {kEventDeleteProgmanGroup, 53, "kEventDeleteProgmanGroup"},
    }));
}

// The numbers inside the events, the components, the dialogs and the disk map of the script,
// and the uninstall dialog mode that the operation log keeps too.
TEST(StoredNumbers, TheScriptsFieldCodes)
{
    // End mode (code 8): its kind.
    EXPECT_TRUE(Pinned({
        {kEndAutomatic, 0, "kEndAutomatic"},
        {kEndCompleted, 1, "kEndCompleted"},
        {kEndRestartWindows, 2, "kEndRestartWindows"},
        {kEndRestartDos, 3, "kEndRestartDos"},
        {kEndAborted, 4, "kEndAborted"},
    }));
    // INI entry (code 5): its mode.
    EXPECT_TRUE(Pinned({
        {kIniSetEntry, 0, "kIniSetEntry"},
        {kIniAddIfMissing, 1, "kIniAddIfMissing"},
        {kIniAddUnlessValue, 2, "kIniAddUnlessValue"},
        {kIniDeleteEntry, 3, "kIniDeleteEntry"},
    }));
    // Registry value (code 6) and the registry records of the log: root and kind.
    EXPECT_TRUE(Pinned({
        {RegKey::kLocalMachine, 0, "RegKey::kLocalMachine"},
        {RegKey::kClassesRoot, 1, "RegKey::kClassesRoot"},
        {RegKey::kCurrentUser, 2, "RegKey::kCurrentUser"},
        {RegKey::kUsers, 3, "RegKey::kUsers"},
        {RegKey::kCurrentConfig, 4, "RegKey::kCurrentConfig"},
        {kRegText, 0, "kRegText"},
        {kRegExpandText, 1, "kRegExpandText"},
        {kRegNumber, 2, "kRegNumber"},
        {kRegHexBytes, 3, "kRegHexBytes"},
        {kRegFileBytes, 4, "kRegFileBytes"},
        {kRegTextList, 5, "kRegTextList"},
        {kRegKeyOnly, 6, "kRegKeyOnly"},
    }));
    // Run program (code 7): the manner of starting.
    EXPECT_TRUE(Pinned({
        {kLaunchStart, 0, "kLaunchStart"},
        {kLaunchAndWait, 1, "kLaunchAndWait"},
        {kLaunchInDirectory, 2, "kLaunchInDirectory"},
    }));
    // Text block (code 11) and question (code 28): the box's buttons and icon.
    EXPECT_TRUE(Pinned({
        {MessageBoxDialog::kOk, 0, "MessageBoxDialog::kOk"},
        {MessageBoxDialog::kOkCancel, 1, "MessageBoxDialog::kOkCancel"},
        {MessageBoxDialog::kYesNo, 4, "MessageBoxDialog::kYesNo"},
        {MessageBoxDialog::kRetryCancel, 5, "MessageBoxDialog::kRetryCancel"},
        {MessageBoxDialog::kIconHand, 16, "MessageBoxDialog::kIconHand"},
        {MessageBoxDialog::kIconQuestion, 32, "MessageBoxDialog::kIconQuestion"},
        {MessageBoxDialog::kIconExclamation, 48, "MessageBoxDialog::kIconExclamation"},
        {MessageBoxDialog::kIconAsterisk, 64, "MessageBoxDialog::kIconAsterisk"},
    }));
    // Prompt (code 12): what is asked for.
    EXPECT_TRUE(Pinned({
        {PromptRequest::kText, 0, "PromptRequest::kText"},
        {PromptRequest::kDirectory, 1, "PromptRequest::kDirectory"},
        {PromptRequest::kGroup, 2, "PromptRequest::kGroup"},
    }));
    // File group (code 3): group mode, copy policy, in-use policy, policy outcome, and the
    // flags of each file.
    EXPECT_TRUE(Pinned({
        {FileGroupEvent::kCompressedFiles, 0, "FileGroupEvent::kCompressedFiles"},
        {FileGroupEvent::kPlainFiles, 1, "FileGroupEvent::kPlainFiles"},
        {FileGroupEvent::kOneTransfer, 2, "FileGroupEvent::kOneTransfer"},
        {kPolicyAlways, 0, "kPolicyAlways"},
        {kPolicyIfExists, 1, "kPolicyIfExists"},
        {kPolicyIfMissing, 2, "kPolicyIfMissing"},
        {kPolicyVersionBlock, 3, "kPolicyVersionBlock"},
        {kPolicyVersionStamp, 4, "kPolicyVersionStamp"},
        {kPolicyFileTime, 5, "kPolicyFileTime"},
        {kPolicySize, 6, "kPolicySize"},
        {FileCopyJob::kLockedAskThenRestart, 0, "FileCopyJob::kLockedAskThenRestart"},
        {FileCopyJob::kLockedReplaceAtRestart, 1, "FileCopyJob::kLockedReplaceAtRestart"},
        {FileCopyJob::kLockedAskThenFail, 2, "FileCopyJob::kLockedAskThenFail"},
        {kOutcomeNewer, 0, "kOutcomeNewer"},
        {kOutcomeNewerOrSame, 1, "kOutcomeNewerOrSame"},
        {kOutcomeSame, 2, "kOutcomeSame"},
        {kOutcomeDifferent, 3, "kOutcomeDifferent"},
        {kOutcomeOlder, 4, "kOutcomeOlder"},
        {kOutcomeOlderOrSame, 5, "kOutcomeOlderOrSame"},
        {FileEntry::kCompressed, 1, "FileEntry::kCompressed"},
        {FileEntry::kInstalledSize, 2, "FileEntry::kInstalledSize"},
        {FileEntry::kShared, 4, "FileEntry::kShared"},
        {FileEntry::kFont, 8, "FileEntry::kFont"},
        {FileEntry::kSelfRegister, 16, "FileEntry::kSelfRegister"},
    }));
    // Components, user dialog items and their pictures, the disk map.
    EXPECT_TRUE(Pinned({
        {Component::kExclusive, 1, "Component::kExclusive"},
        {UserDialogItemSpec::kText, 0, "UserDialogItemSpec::kText"},
        {UserDialogItemSpec::kPicture, 1, "UserDialogItemSpec::kPicture"},
        {UserDialogItemSpec::kEdit, 2, "UserDialogItemSpec::kEdit"},
        {UserDialogItemSpec::kList, 3, "UserDialogItemSpec::kList"},
        {UserDialogItemSpec::kHelp, 4, "UserDialogItemSpec::kHelp"},
        {UserDialogItemSpec::kButton, 5, "UserDialogItemSpec::kButton"},
        {UserDialogItemSpec::kFileEdit, 6, "UserDialogItemSpec::kFileEdit"},
        {BitmapRef::kPlain, 0, "BitmapRef::kPlain"},
        {BitmapRef::kWith256, 1, "BitmapRef::kWith256"},
        {BitmapRef::kWith256And64k, 2, "BitmapRef::kWith256And64k"},
        {DiskMapEntry::kDiskMask, 0xFF, "DiskMapEntry::kDiskMask"},
        {DiskMapEntry::kAuxiliary, 0x100, "DiskMapEntry::kAuxiliary"},
    }));
    // The uninstall dialog mode of the script, kept in the operation log's header.
    EXPECT_TRUE(Pinned({
        {UndoDialog::kSimple, 0, "UndoDialog::kSimple"},
        {UndoDialog::kAdvanced, 1, "UndoDialog::kAdvanced"},
        {UndoDialog::kUnattended, 2, "UndoDialog::kUnattended"},
    }));
}

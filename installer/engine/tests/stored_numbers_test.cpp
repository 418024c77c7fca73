// The installer's numbers that reach a file or another program, each by the number that file
// or program holds: the install's result that kwmain writes into "kwmain.ini" for the package's
// setup, the mover's exit code, and the codes of the install script and of the operation log as
// SCRIPT_FORMAT.md gives them. Every package already built, every log already kept and every
// setup reading the result depends on them.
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

#include "framework/testsupport/StoredNumbers.h"

#include <gtest/gtest.h>

using namespace kw;

// "r" in section "x" of "kwmain.ini"; 2 is a finished install that wants Windows restarted.
TEST(StoredNumbers, TheInstallsResultInKwmainIni)
{
    EXPECT_TRUE(testsupport::StoredAs({
        STORED_NUMBER(kRunCompleted, 0),
        STORED_NUMBER(kRunAborted, 1),
        STORED_NUMBER(kRunRestartWindows, 2),
        STORED_NUMBER(kRunRestartDos, 4),
        STORED_NUMBER(kRunRestartWindowsOnly, 5),
        STORED_NUMBER(kRunAbortedLogKept, 6),
    }));
}

// movexe's exit code.
TEST(StoredNumbers, TheMoversExitCode)
{
    EXPECT_TRUE(testsupport::StoredAs({
        STORED_NUMBER(kMoveDone, 0),
        STORED_NUMBER(kMoveNoRequest, 1),
        STORED_NUMBER(kMoveRequesterRunning, 2),
        STORED_NUMBER(kMoveFailed, 3),
    }));
}

// The type code that opens each event of the script.
TEST(StoredNumbers, TheScriptsEventCodes)
{
    EXPECT_TRUE(testsupport::StoredAs({
        STORED_NUMBER(kEventPause, 0),
        STORED_NUMBER(kEventUserName, 1),
        STORED_NUMBER(kEventSelectComponents, 2),
        STORED_NUMBER(kEventFileGroup, 3),
        STORED_NUMBER(kEventProgmanItem, 4),
        STORED_NUMBER(kEventIniEntry, 5),
        STORED_NUMBER(kEventRegistryValue, 6),
        STORED_NUMBER(kEventRunProgram, 7),
        STORED_NUMBER(kEventEndMode, 8),
        STORED_NUMBER(kEventBuildStep, 9),
        STORED_NUMBER(kEventStartupMerge, 10),
        STORED_NUMBER(kEventTextBlock, 11),
        STORED_NUMBER(kEventPrompt, 12),
        STORED_NUMBER(kEventUnassigned, 13),
        STORED_NUMBER(kEventWindowsDirectory, 14),
        STORED_NUMBER(kEventSharedDirectory, 15),
        STORED_NUMBER(kEventProgramDirectory, 16),
        STORED_NUMBER(kEventCdromQuery, 17),
        STORED_NUMBER(kEventSelectedSize, 18),
        STORED_NUMBER(kEventSetText, 19),
        STORED_NUMBER(kEventSetNumber, 20),
        STORED_NUMBER(kEventCompare, 21),
        STORED_NUMBER(kEventFileSearch, 22),
        STORED_NUMBER(kEventIniRead, 23),
        STORED_NUMBER(kEventRegistryRead, 24),
        STORED_NUMBER(kEventNumberToText, 25),
        STORED_NUMBER(kEventTextToNumber, 26),
        STORED_NUMBER(kEventSplitPath, 27),
        STORED_NUMBER(kEventQuestion, 28),
        STORED_NUMBER(kEventVersionQuery, 29),
        STORED_NUMBER(kEventProcessorQuery, 30),
        STORED_NUMBER(kEventFirstConstantTest, 31),
        STORED_NUMBER(kEventSecondConstantTest, 32),
        STORED_NUMBER(kEventShowIconWindow, 33),
        STORED_NUMBER(kEventHideIconWindow, 34),
        STORED_NUMBER(kEventShowFirstStatus, 35),
        STORED_NUMBER(kEventHideLastStatus, 40),
        STORED_NUMBER(kEventUninstaller, 41),
        STORED_NUMBER(kEventMoveFile, 42),
        STORED_NUMBER(kEventDeleteFile, 43),
        STORED_NUMBER(kEventBackUpFile, 44),
        STORED_NUMBER(kEventDeleteProgmanItem, 45),
        STORED_NUMBER(kEventLanguageIndex, 46),
        STORED_NUMBER(kEventMakeDirectory, 47),
        STORED_NUMBER(kEventUserDialog, 48),
        STORED_NUMBER(kEventShowMessage, 49),
        STORED_NUMBER(kEventHideMessage, 50),
        STORED_NUMBER(kEventArgumentCount, 51),
        STORED_NUMBER(kEventArgument, 52),
        STORED_NUMBER(kEventDeleteProgmanGroup, 53),
    }));
}

// The numbers inside the events, the components, the dialogs and the disk map of the script,
// and the uninstall dialog mode that the operation log keeps too.
TEST(StoredNumbers, TheScriptsFieldCodes)
{
    // End mode (code 8): its kind.
    EXPECT_TRUE(testsupport::StoredAs({
        STORED_NUMBER(kEndAutomatic, 0),
        STORED_NUMBER(kEndCompleted, 1),
        STORED_NUMBER(kEndRestartWindows, 2),
        STORED_NUMBER(kEndRestartDos, 3),
        STORED_NUMBER(kEndAborted, 4),
    }));
    // INI entry (code 5): its mode.
    EXPECT_TRUE(testsupport::StoredAs({
        STORED_NUMBER(kIniSetEntry, 0),
        STORED_NUMBER(kIniAddIfMissing, 1),
        STORED_NUMBER(kIniAddUnlessValue, 2),
        STORED_NUMBER(kIniDeleteEntry, 3),
    }));
    // Registry value (code 6) and the registry records of the log: root and kind.
    EXPECT_TRUE(testsupport::StoredAs({
        STORED_NUMBER(RegKey::kLocalMachine, 0),
        STORED_NUMBER(RegKey::kClassesRoot, 1),
        STORED_NUMBER(RegKey::kCurrentUser, 2),
        STORED_NUMBER(RegKey::kUsers, 3),
        STORED_NUMBER(RegKey::kCurrentConfig, 4),
        STORED_NUMBER(kRegText, 0),
        STORED_NUMBER(kRegExpandText, 1),
        STORED_NUMBER(kRegNumber, 2),
        STORED_NUMBER(kRegHexBytes, 3),
        STORED_NUMBER(kRegFileBytes, 4),
        STORED_NUMBER(kRegTextList, 5),
        STORED_NUMBER(kRegKeyOnly, 6),
    }));
    // Run program (code 7): the manner of starting.
    EXPECT_TRUE(testsupport::StoredAs({
        STORED_NUMBER(kLaunchStart, 0),
        STORED_NUMBER(kLaunchAndWait, 1),
        STORED_NUMBER(kLaunchInDirectory, 2),
    }));
    // Text block (code 11) and question (code 28): the box's buttons and icon.
    EXPECT_TRUE(testsupport::StoredAs({
        STORED_NUMBER(MessageBoxDialog::kOk, 0),
        STORED_NUMBER(MessageBoxDialog::kOkCancel, 1),
        STORED_NUMBER(MessageBoxDialog::kYesNo, 4),
        STORED_NUMBER(MessageBoxDialog::kRetryCancel, 5),
        STORED_NUMBER(MessageBoxDialog::kIconHand, 16),
        STORED_NUMBER(MessageBoxDialog::kIconQuestion, 32),
        STORED_NUMBER(MessageBoxDialog::kIconExclamation, 48),
        STORED_NUMBER(MessageBoxDialog::kIconAsterisk, 64),
    }));
    // Prompt (code 12): what is asked for.
    EXPECT_TRUE(testsupport::StoredAs({
        STORED_NUMBER(PromptRequest::kText, 0),
        STORED_NUMBER(PromptRequest::kDirectory, 1),
        STORED_NUMBER(PromptRequest::kGroup, 2),
    }));
    // File group (code 3): group mode, copy policy, in-use policy, policy outcome, and the
    // flags of each file.
    EXPECT_TRUE(testsupport::StoredAs({
        STORED_NUMBER(FileGroupEvent::kCompressedFiles, 0),
        STORED_NUMBER(FileGroupEvent::kPlainFiles, 1),
        STORED_NUMBER(FileGroupEvent::kOneTransfer, 2),
        STORED_NUMBER(kPolicyAlways, 0),
        STORED_NUMBER(kPolicyIfExists, 1),
        STORED_NUMBER(kPolicyIfMissing, 2),
        STORED_NUMBER(kPolicyVersionBlock, 3),
        STORED_NUMBER(kPolicyVersionStamp, 4),
        STORED_NUMBER(kPolicyFileTime, 5),
        STORED_NUMBER(kPolicySize, 6),
        STORED_NUMBER(FileCopyJob::kLockedAskThenRestart, 0),
        STORED_NUMBER(FileCopyJob::kLockedReplaceAtRestart, 1),
        STORED_NUMBER(FileCopyJob::kLockedAskThenFail, 2),
        STORED_NUMBER(kOutcomeNewer, 0),
        STORED_NUMBER(kOutcomeNewerOrSame, 1),
        STORED_NUMBER(kOutcomeSame, 2),
        STORED_NUMBER(kOutcomeDifferent, 3),
        STORED_NUMBER(kOutcomeOlder, 4),
        STORED_NUMBER(kOutcomeOlderOrSame, 5),
        STORED_NUMBER(FileEntry::kCompressed, 1),
        STORED_NUMBER(FileEntry::kInstalledSize, 2),
        STORED_NUMBER(FileEntry::kShared, 4),
        STORED_NUMBER(FileEntry::kFont, 8),
        STORED_NUMBER(FileEntry::kSelfRegister, 16),
    }));
    // Components, user dialog items and their pictures, the disk map.
    EXPECT_TRUE(testsupport::StoredAs({
        STORED_NUMBER(Component::kExclusive, 1),
        STORED_NUMBER(UserDialogItemSpec::kText, 0),
        STORED_NUMBER(UserDialogItemSpec::kPicture, 1),
        STORED_NUMBER(UserDialogItemSpec::kEdit, 2),
        STORED_NUMBER(UserDialogItemSpec::kList, 3),
        STORED_NUMBER(UserDialogItemSpec::kHelp, 4),
        STORED_NUMBER(UserDialogItemSpec::kButton, 5),
        STORED_NUMBER(UserDialogItemSpec::kFileEdit, 6),
        STORED_NUMBER(BitmapRef::kPlain, 0),
        STORED_NUMBER(BitmapRef::kWith256, 1),
        STORED_NUMBER(BitmapRef::kWith256And64k, 2),
        STORED_NUMBER(DiskMapEntry::kDiskMask, 0xFF),
        STORED_NUMBER(DiskMapEntry::kAuxiliary, 0x100),
    }));
    // The uninstall dialog mode of the script, kept in the operation log's header.
    EXPECT_TRUE(testsupport::StoredAs({
        STORED_NUMBER(UndoDialog::kSimple, 0),
        STORED_NUMBER(UndoDialog::kAdvanced, 1),
        STORED_NUMBER(UndoDialog::kUnattended, 2),
    }));
}

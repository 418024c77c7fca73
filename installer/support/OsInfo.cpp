/*
 * Works out which Windows family and version the installer runs on, and whether it has the newer
 * look and the newer shell, from the facts the framework root reports (defaults when there is no
 * root). GetOsInfo detects once and then hands out the same process-wide record; the reset puts it
 * back to undetected, so the next call detects again. The file also gives the registry paths for
 * uninstall entries, and it schedules a rename for the next restart.
 */
#include "installer/support/OsInfo.h"

#include "framework/stream/StateReset.h"
#include "framework/stream/StringUtil.h"
#include "framework/sys/WinFileSystem.h"
#include "framework/sys/WinProfile.h"
#include "framework/sys/WinRoot.h"
#include "installer/support/RegKey.h"

#include <string>

namespace kw {

void OsInfo::Detect()
{
    fw::WinRoot* r = fw::WinRoot::Current();
    fw::OsFacts facts = r ? r->Os() : fw::OsFacts();
    major = facts.major;
    minor = facts.minor;
    newLook = newShell = false;
    if (facts.platform == fw::kPlatformWin32s) {
        kind = Win32s;
    } else if (facts.platform == fw::kPlatformWin32Windows) {
        kind = Windows95;
        newLook = newShell = true;
    } else {
        kind = WindowsNT;
        if (major >= 4) {
            newLook = newShell = true;
        } else {
            // On NT 3, version 3.51 passes because 51 > 50, while 3.50 does not.
            newLook = major == 3 && minor > 50;
            // kind is already WindowsNT here, so CurrentVersionKey returns its path rather than
            // null.
            std::string key = std::string(CurrentVersionKey()) + "\\WinLogon";
            RegKey winlogon(0, key.c_str());
            char shell[RegKey::kPathSize];
            // The shell stays old when the value cannot be read; any shell other than progman.exe
            // counts as new.
            if (winlogon.QueryString("", shell, sizeof shell))
                newShell = !fw::EqualsIgnoreCase(shell, "progman.exe");
        }
    }
}

const char* OsInfo::CurrentVersionKey() const
{
    return kind == Win32s ? nullptr : "SOFTWARE\\Microsoft\\Windows\\CurrentVersion";
}

std::string UninstallListKeyPath() { return "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall"; }

std::string UninstallKeyPath(const std::string& product) { return UninstallListKeyPath() + "\\" + product; }

namespace {
// The process-wide record and whether it has been detected yet.
struct Detection {
    OsInfo info;
    bool detected = false;
};
Detection detection;
const fw::StateReset resetDetection{[] { detection = Detection(); }};
} // namespace

OsInfo& GetOsInfo()
{
    if (!detection.detected) {
        detection.info.Detect();
        detection.detected = true;
    }
    return detection.info;
}

bool RenameFileAtReboot(const char* existing, const char* replacement)
{
    // The system's delayed move is tried first. Only when it fails does the rename go into the
    // rename section of wininit.ini, with the new name as key and the old name as value.
    if (fw::WinFileSystem::MoveFileEx(existing, replacement,
                                  fw::kMoveReplaceExisting | fw::kMoveDelayUntilReboot))
        return true;
    if (!existing || !*existing || !replacement || !*replacement) return false;
    // Each name in its short form where every component exists, else as given; no fixed
    // buffer, so a long name is never cut to an empty line that would do nothing at restart.
    std::string from = existing, to = replacement, shortName;
    if (fw::WinFileSystem::ShortPath(from, shortName)) from = shortName;
    if (fw::WinFileSystem::ShortPath(to, shortName)) to = shortName;
    return fw::WinProfile::WriteString("wininit.ini", "rename", to.c_str(), from.c_str());
}

}  // namespace kw

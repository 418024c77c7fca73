/*
 * Reports on and saves the user's own files. Readers use ReportIfUnreadable, WhyUnreadable or
 * ReportDamaged, which tell the user through Tell. Save moves a damaged file aside before
 * replacing it and shows any failure in a message box.
 */
#include "ui/UserFile.h"

#include "framework/gui/MessageBox.h"
#include "framework/stream/AtomicFile.h"
#include "globals/Globals.h"
#include "ui/LogErrors.h"
#include "ui/TStatusDlg.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace UserFile {

namespace {

void SayUnableToSave(const std::string& path, const std::string& what, const std::string& why)
{
    fw::MessageBox(nullptr, "Unable to save the " + what + " file " + path + why, "Stellum",
                   fw::MB_OK | fw::MB_ICONEXCLAMATION);
}

} // namespace

void Tell(const std::string& text)
{
    if (!StatusWindow)
        return;
    StatusWindow->Message(text, true);
    WriteDebugLine(text);
}

bool ReportIfUnreadable(const std::string& path, const std::string& what)
{
    struct stat st;
    // lstat, not stat, so a link whose target is gone still counts as present: only a failed lstat
    // means missing, the first-start case.
    if (::lstat(path.c_str(), &st) != 0)
        return false;
    Tell("The " + what + " file " + path + " cannot be read: it is kept until it is replaced");
    return true;
}

std::string WhyUnreadable(int error, const std::string& kind, const std::string& tooLarge)
{
    switch (error) {
    case EFBIG: return "it is " + tooLarge;
    case EISDIR: return "it is a folder, not a " + kind;
    case EINVAL: return "it is not a file";
    case ENOENT: return "there is no such file";
    // Any other errno is shown in the C library's own wording.
    default: return "it cannot be read (" + std::string(std::strerror(error)) + ")";
    }
}

bool ReportDamaged(const std::string& path, const std::string& what)
{
    Tell("The " + what + " file " + path + " is damaged: what was read before the damage is kept");
    return true;
}

bool Save(const std::string& path, const std::string& bytes, bool keepOld, const std::string& what)
{
    if (keepOld) {
        const std::string backup = fw::KeepDamagedFile(path);
        // An empty backup name means the old file could not be moved aside; replacing it then
        // would lose it, so nothing is written.
        if (backup.empty()) {
            SayUnableToSave(path, what, ": the damaged file there could not be kept aside");
            return false;
        }
        Tell("The damaged " + what + " file is kept as " + backup);
    }
    if (!fw::WriteFileReplacing(path, bytes)) {
        // why is empty here, so the message ends with the path.
        SayUnableToSave(path, what, "");
        return false;
    }
    return true;
}

} // namespace UserFile

#include "installer/engine/WinMain.h"

#include "installer/engine/EngineStrings.h"
#include "installer/engine/InstallController.h"
#include "installer/engine/MoveRequest.h"
#include "installer/engine/UninstallController.h"
#include "installer/support/CheckFailed.h"
#include "installer/support/FilePath.h"
#include "installer/support/IniFile.h"
#include "installer/support/PathBuffer.h"

#include <cerrno>
#include <memory>

namespace kw {

int WinMain(const std::string& programDirectory)
{
    PathBuffer ini, module;
    if (!JoinPath(ini, programDirectory.c_str(), "kwmain.ini") ||
        !JoinPath(module, programDirectory.c_str(), "kwmain"))
        return 1;
    SetModulePath(module.Text());
    // A mover cut short before it removed a file: its work is done here.
    FinishLeftMoveRequest();
    const bool installing = PathExists(ini.Text());
    std::unique_ptr<Controller> controller;
    if (installing) controller = std::make_unique<InstallController>(programDirectory);
    else controller = std::make_unique<UninstallController>(programDirectory);
    if (!controller->Init()) return 1;
    const int result = controller->Run();
    controller->Finish();
    controller.reset();
    // The result is how the program that started the install learns how it ended: a result
    // that cannot be written is said, since that program would take the install for failed.
    if (installing && !PutProfileInt(ini.Text(), "x", "r", result)) {
        Report("Unable to write the result of the installation to %s\n%s", ini.Text(), WriteFailureText(errno).c_str());
        return 1;
    }
    return 0;
}

} // namespace kw

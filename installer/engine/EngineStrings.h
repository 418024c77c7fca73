// The engine's own texts for the language strings it uses, in force while no language
// library is loaded (a loaded library's texts take their place).
#pragma once

#include <string>

namespace kw {

// Registers the texts once; later calls do nothing.
void RegisterEngineStrings();

// Why a write failed, for a report: a full disk in the installer's words (language string 92),
// any other failure in the system's; "" for error 0 (the reason is not known).
std::string WriteFailureText(int error);

} // namespace kw

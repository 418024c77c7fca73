// The executors of the script events that work on variables, files, directories, INI files,
// the registry and Program Manager items directly through the installer's operations: each
// reads its event's fields, expands its texts, resolves the variables it names and stores its
// results back. An executor answers false when a variable does not resolve, an expansion or
// evaluation fails, or the operation says so.
#pragma once

#include <string>

namespace kw {

class InstallOperations;
class ScriptInstaller;

// What the executors need of the running installer besides its variables.
struct ExecutorContext {
    InstallOperations* operations = nullptr;
    std::string programDirectory;  // the directory of the installer and its parameter file
    std::string commandLine;       // the script's command line ("cmdl")
};

// The kinds of value that a registry-value event (code 6, int 1) writes; stored in the script.
enum RegistryValueKind : int {
    kRegText = 0,          // the expanded text, with its terminating zero
    kRegExpandText = 1,    // likewise, as a text with references to expand
    kRegNumber = 2,        // the evaluated expression as a 4-byte number
    kRegHexBytes = 3,      // binary data written as hexadecimal pairs ("0a,FF")
    kRegFileBytes = 4,     // binary data: the whole content of the named file
    kRegTextList = 5,      // a list of texts, ended by one more zero
    kRegKeyOnly = 6,       // no value: the key is created
};

// Registers the executors on the installer; the context must outlive it.
void RegisterDirectExecutors(ScriptInstaller& installer, ExecutorContext& context);

// The bytes of a binary registry value written as two-digit hexadecimal numbers separated by
// one character each ("0a,FF"); false for a digit that is not hexadecimal.
bool ParseHexBytes(const std::string& text, std::string& bytes);

} // namespace kw

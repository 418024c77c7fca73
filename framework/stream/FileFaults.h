// The one gate through which every change that the programs make to a file or directory
// passes: creating one (a new file, a temporary, a directory, an open for writing), writing
// to one, renaming one and removing one. A test arms it to count those operations, and to
// make one of them fail as the system would (a full disk, an I/O error), so that it can check
// what each failure leaves behind. Unarmed, as in the programs, it counts nothing and lets
// everything through.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace fw {

enum class FileOp { Create, Write, Rename, Remove };

class FileFaults {
public:
    struct Operation {
        FileOp op;
        std::string path;
    };

    // Asked before each operation: true when it may go ahead. False when it is the one to
    // fail; errno is then set as the system sets it (ENOSPC for a create or a write, EIO for a
    // rename or a removal) and the caller fails as it would on that error.
    static bool Allow(FileOp op, const std::string& path) { return !armed_ || Next(op, path); }

    // True while a test counts or fails operations.
    static bool Armed() { return armed_; }
    // Counts the operations from now on; when failAt > 0, the failAt-th of them fails, and
    // so do the failing - 1 after it (a disk that stays full).
    static void Arm(int failAt = 0, int failing = 1);
    // Counts the operations from now on and calls stop just before the stopAt-th of them goes
    // ahead: a test ends a run there as a kill would (stop does not return; it ends the
    // process that the run is in).
    static void ArmToStop(int stopAt, std::function<void()> stop);
    // Stops counting and failing; what was counted stays readable.
    static void Disarm();
    // The operations since Arm, the failed one included, in order.
    static const std::vector<Operation>& Operations();
    static int Count();
    // True once the operation chosen to fail has been reached and failed.
    static bool Injected();

    static const char* Name(FileOp op);

private:
    static bool Next(FileOp op, const std::string& path);
    static bool armed_;
};

// The program's own rename and removal of a host file, through the gate above; true when
// done. Rename replaces an existing target in one step, as rename() does.
bool RenameFile(const std::string& from, const std::string& to);
bool RemoveFile(const std::string& path);
// Makes each missing directory of a host path up to its last '/', each through the gate above;
// true when every one of them stands as a directory.
bool MakeDirectories(const std::string& directory);

// The program's own write of bytes to an open file, once the gate above has been asked about
// it (refused: it said no): true when all of them were written, through interrupted calls.
// False with errno set when the system refused them (part of them may be written); when
// refused, only the first half is written and errno is ENOSPC, as a disk that fills up on the
// way leaves the file.
bool WriteToFile(int fd, std::string_view bytes, bool refused);

} // namespace fw

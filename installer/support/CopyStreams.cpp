/*
 * Implements the job's streams: a stdio file source, a decompressing source that feeds the
 * compression library from another source one byte at a time, a file target that writes a
 * temporary and moves it onto the destination at commit, and an archive target that appends to an
 * archive file. Each target is opened, written, committed only after a complete transfer, then
 * closed. Close is where uncommitted work is undone, so that order matters. Helpers recognise and
 * sweep the temporaries that a killed copy leaves behind.
 */
#include "installer/support/CopyStreams.h"

#include "framework/stream/StateReset.h"
#include "framework/sys/WinFileSystem.h"
#include "installer/support/FileFind.h"
#include "installer/support/FilePath.h"
#include "installer/support/PathBuffer.h"
#include "installer/support/MessageLoop.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

namespace kw {

int CopyArchive::WriteTo(FILE* file, const void* buffer, int n)
{
    // All or nothing: a short fwrite answers -1 rather than the partial count, so a caller
    // comparing the answer with n sees a failure. An n of 0 answers 0.
    if (!file || n < 0) return -1;
    return std::fwrite(buffer, 1, static_cast<size_t>(n), file) == static_cast<size_t>(n) ? n : -1;
}

bool CopyArchive::FinishWrite(FILE*) { return true; }

// ---- plain file source

bool FileSource::Open()
{
    Close();
    file_ = fw::WinFileSystem::Open(path_, "rb");
    return file_ != nullptr;
}

bool FileSource::Close()
{
    if (!file_) return true;
    bool ok = std::fclose(file_) == 0;
    file_ = nullptr;
    return ok;
}

int FileSource::Read(void* buffer, int n)
{
    if (!file_ || n < 0) return -1;
    size_t got = std::fread(buffer, 1, static_cast<size_t>(n), file_);
    // A short count without a stream error is returned as it is, so 0 means end of file and -1
    // means only an error.
    if (got == 0 && std::ferror(file_)) return -1;
    return static_cast<int>(got);
}

bool FileSource::AtEnd() const { return !file_ || std::feof(file_); }

long FileSource::Length() const
{
    if (!file_) return -1;
    // The read position is saved and restored around the seek to the end, so asking the length
    // between reads does not move the next Read.
    long at = std::ftell(file_);
    if (std::fseek(file_, 0, SEEK_END) != 0) return -1;
    long len = std::ftell(file_);
    std::fseek(file_, at, SEEK_SET);
    return len;
}

bool FileSource::Seek(long offset) { return file_ && std::fseek(file_, offset, SEEK_SET) == 0; }

// ---- decompressing source

bool DecompressingSource::Open()
{
    Close();
    lastError_ = 0;
    if (!inner_ || !library_.Load(libraryName_.c_str())) return false;
    if (!inner_->Open()) {
        library_.Free();
        return false;
    }
    // The buffer is emptied before UnzOpen, because the library pulls its input through ReadByte
    // on this object and must start at the inner source's first byte.
    bufferAt_ = bufferEnd_ = 0;
    innerEnded_ = false;
    // On failure the steps taken so far are undone in reverse: the inner source is closed, then
    // the library is freed.
    if (library_.UnzOpen(this) < 0) {
        lastError_ = library_.GetError();
        inner_->Close();
        library_.Free();
        return false;
    }
    open_ = true;
    return true;
}

bool DecompressingSource::Close()
{
    if (!open_) return true;
    library_.UnzClose();
    bool ok = inner_->Close();
    library_.Free();
    open_ = false;
    return ok;
}

int DecompressingSource::Read(void* buffer, int n)
{
    if (!open_) return -1;
    int got = library_.UnzRead(buffer, n);
    if (got < 0) lastError_ = library_.GetError();
    return got;
}

namespace {
unsigned long inputCalls = 0;
const fw::StateReset resetInputCalls{DecompressingSource::ResetInputCalls};
} // namespace

unsigned long DecompressingSource::InputCalls() { return inputCalls; }

void DecompressingSource::ResetInputCalls() { inputCalls = 0; }

int DecompressingSource::ReadByte()
{
    // The count rises on every call, even once the input has ended. With kPumpEvery at 2048, the
    // 2048th, 4096th and later multiples pump the message loop before a byte is served.
    if (++inputCalls % kPumpEvery == 0) MessageLoop::Instance().Pump(true);
    if (bufferAt_ == bufferEnd_) {
        // innerEnded_ stays set, so after the inner source ends or fails it is not read again and
        // every later call answers -1.
        if (innerEnded_) return -1;
        int n = inner_->Read(buffer_, sizeof buffer_);
        if (n <= 0) {
            innerEnded_ = true; // an error ends the input: the library then finds it short
            return -1;
        }
        bufferAt_ = 0;
        // A refill of up to 4096 bytes is served one byte per call. Returning through unsigned
        // char keeps bytes 0-255 apart from the -1 end mark.
        bufferEnd_ = n;
    }
    return buffer_[bufferAt_++];
}

// ---- file target

const char* FileTarget::Destination() const
{
    FileCopyJob* job = Job();
    if (!job) return "";
    return job->useAlternateTarget ? job->alternateTarget.Text() : job->target.Text();
}

bool FileTarget::Check()
{
    const char* dest = Destination();
    // An empty destination or one naming a directory fails. Otherwise the destination's containing
    // directory must already exist.
    if (!*dest || fw::WinFileSystem::IsDirectory(dest)) return false;
    PathBuffer dir;
    return DirectoryOf(dest, dir) && DirectoryExists(dir.Text());
}

namespace {
const char kCopyTemporaryPrefix[] = "kwt";
} // namespace

bool IsCopyTemporaryName(const char* name)
{
    // "kwt" + "%03d.%03d", as UniqueFileName makes it.
    if (!name || std::strlen(name) != 10 || strncasecmp(name, kCopyTemporaryPrefix, 3) != 0 || name[6] != '.')
        return false;
    // For example, KWT012.345 passes because the prefix compares without case, while kwt01a.345
    // fails at index 5.
    for (int i : {3, 4, 5, 7, 8, 9})
        if (name[i] < '0' || name[i] > '9') return false;
    return true;
}

int RemoveCopyTemporaries(const char* directory)
{
    PathBuffer pattern;
    if (!JoinPath(pattern, directory, "kwt*.*")) return 0;
    std::vector<std::string> found;
    FileFind find;
    for (bool more = find.First(pattern.Text()); more; more = find.Next())
        if (!find.IsDirectory() && IsCopyTemporaryName(find.Name())) found.push_back(find.Name());
    // The names are gathered and the search is closed before any deletion, so the directory is not
    // changed while it is enumerated. A file that fails to delete is not counted.
    find.Close();
    int removed = 0;
    for (const std::string& name : found) {
        PathBuffer path;
        if (JoinPath(path, directory, name.c_str()) && fw::WinFileSystem::DeleteFile(path.Text())) ++removed;
    }
    return removed;
}

bool FileTarget::Open()
{
    Close();
    PathBuffer temp, targetDrive, temporaryDrive;
    const FileCopyJob* job = Job();
    const char* directory = job ? job->temporaryDirectory.c_str() : "";
    // A rename takes the new file into place: the job's temporary directory only on the
    // target's own drive.
    const bool elsewhere = *directory && DriveRootOf(Destination(), targetDrive) &&
                           DriveRootOf(directory, temporaryDrive) && SamePath(targetDrive.Text(), temporaryDrive.Text());
    // When the job's temporary directory is set and lies on the target's drive, the temporary goes
    // there; otherwise it is made beside the destination.
    if (!(elsewhere ? UniqueFileName(temp, directory, kCopyTemporaryPrefix)
                    : UniqueFileNameBeside(temp, Destination(), kCopyTemporaryPrefix)))
        return false;
    file_ = fw::WinFileSystem::Open(temp.Text(), "wb");
    if (!file_) return false;
    // Recorded only once the file is open, so Close deletes a temporary only when this target
    // created it.
    temporary_ = temp.Text();
    committed_ = false;
    return true;
}

int FileTarget::Write(const void* buffer, int n)
{
    if (!file_ || n < 0) return -1;
    // head_ keeps the first four bytes across calls: writes of 2 and then 3 bytes store both bytes
    // of the first and 2 of the second.
    if (head_.size() < 4) head_.append(static_cast<const char*>(buffer), std::min<size_t>(4 - head_.size(), static_cast<size_t>(n)));
    return std::fwrite(buffer, 1, static_cast<size_t>(n), file_) == static_cast<size_t>(n) ? n : -1;
}

bool FileTarget::Commit()
{
    if (!file_) return false;
    bool ok = std::fflush(file_) == 0 && std::fclose(file_) == 0;
    // The handle is dropped even when flush or close failed. temporary_ then stays set, and Close
    // deletes it.
    file_ = nullptr;
    // Written beside the target, the file is placed by the job; written for the target itself,
    // it takes the target's place here.
    FileCopyJob* job = Job();
    // The hook runs here only for the target itself; for the alternate target, PlaceAlternate
    // calls it before its own move.
    if (ok && job && !job->useAlternateTarget && job->beforeReplace) ok = job->beforeReplace(temporary_.c_str());
    if (ok) ok = fw::WinFileSystem::MoveFileEx(temporary_, Destination(), fw::kMoveReplaceExisting);
    // Any file runs as a program on Windows; here a program of the host (an executable or a
    // script) needs its execute permission once installed.
    if (ok && (head_ == "\x7f" "ELF" || head_.compare(0, 2, "#!") == 0)) ok = fw::WinFileSystem::MakeRunnable(Destination());
    if (ok) {
        // Clearing temporary_ keeps Close from deleting the file that now bears the destination's
        // name.
        temporary_.clear();
        committed_ = true;
    }
    return ok;
}

bool FileTarget::Close()
{
    bool ok = true;
    if (file_) {
        ok = std::fclose(file_) == 0;
        file_ = nullptr;
    }
    if (!temporary_.empty()) {
        fw::WinFileSystem::DeleteFile(temporary_);
        temporary_.clear();
    }
    return ok;
}

// ---- archive target

bool ArchiveTarget::Open()
{
    Close();
    FileCopyJob* job = Job();
    if (!job || !job->archive) return false;
    const char* path = job->target.Text();
    // An existing archive is opened for update and positioned at its end, whose offset becomes
    // formerLength_. If the seek or tell fails, the file is closed and Open fails.
    if (PathExists(path)) {
        file_ = fw::WinFileSystem::Open(path, "r+b");
        if (file_ && (std::fseek(file_, 0, SEEK_END) != 0 || (formerLength_ = std::ftell(file_)) < 0)) {
            std::fclose(file_);
            file_ = nullptr;
        }
    } else {
        formerLength_ = -1;
        file_ = fw::WinFileSystem::Open(path, "wb");
    }
    if (!file_) return false;
    path_ = path;
    committed_ = false;
    return true;
}

int ArchiveTarget::Write(const void* buffer, int n)
{
    FileCopyJob* job = Job();
    if (!file_ || !job || !job->archive) return -1;
    // The bytes go through the archive object; the default WriteTo copies them as they are.
    return job->archive->WriteTo(file_, buffer, n);
}

bool ArchiveTarget::Commit()
{
    FileCopyJob* job = Job();
    // Commit leaves the file open; Close closes it and, seeing committed_, keeps what was
    // appended.
    committed_ = file_ && job && job->archive && job->archive->FinishWrite(file_) && std::fflush(file_) == 0;
    return committed_;
}

bool ArchiveTarget::Close()
{
    if (!file_) return true;
    bool ok = std::fclose(file_) == 0;
    file_ = nullptr;
    // For example, an archive of 1000 bytes that received 300 before a failure is cut back to 1000
    // bytes.
    if (!committed_) {
        // What a broken transfer wrote goes again: the file is as it was before.
        if (formerLength_ >= 0) SetFileLength(path_.c_str(), formerLength_);
        else fw::WinFileSystem::DeleteFile(path_);
    }
    path_.clear();
    return ok;
}

} // namespace kw

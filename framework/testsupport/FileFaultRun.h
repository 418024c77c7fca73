// Enumerated fault injection of an operation that changes the user's files: the operation runs
// once counting its file operations (create, write, rename, remove), then once more for every k
// with the k-th of them failing as the system would fail it; after each run the test checks
// that every file is wholly the old one or wholly the new one, that the failure was reported,
// and that a retry succeeds.
#pragma once

#include "framework/stream/FileFaults.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <sys/stat.h>

namespace testsupport {

// A file's whole bytes, or kMissing when there is no file at the path.
inline const std::string kMissing = "<missing>";
inline std::string Contents(const std::string& path);

// The operations of one run of op, counted; op runs armed and the gate is disarmed after.
inline int CountFileOperations(const std::function<void()>& op)
{
    fw::FileFaults::Arm();
    op();
    fw::FileFaults::Disarm();
    return fw::FileFaults::Count();
}

// The operations of the last armed run by kind: "4 create, 6 write, 5 rename, 1 remove".
inline std::string OperationKinds()
{
    int n[4] = {};
    for (const auto& o : fw::FileFaults::Operations())
        ++n[static_cast<int>(o.op)];
    std::string text;
    for (fw::FileOp op : {fw::FileOp::Create, fw::FileOp::Write, fw::FileOp::Rename, fw::FileOp::Remove})
        text += (text.empty() ? "" : ", ") + std::to_string(n[static_cast<int>(op)]) + " " + fw::FileFaults::Name(op);
    return text;
}

// While it lives, every file operation fails as on a full disk (a create or a write with
// ENOSPC, a rename or a removal with EIO); the gate is disarmed when it goes.
class FullDisk {
public:
    FullDisk() { fw::FileFaults::Arm(1, 1 << 20); }
    ~FullDisk() { fw::FileFaults::Disarm(); }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;
};

// Runs op with its k-th file operation failing; true when that operation was reached.
inline bool RunFailing(int k, const std::function<void()>& op)
{
    fw::FileFaults::Arm(k);
    op();
    fw::FileFaults::Disarm();
    return fw::FileFaults::Injected();
}

// "k 3 of 12 (rename of /tmp/.../Nights.log)" for the trace of a failing run.
inline std::string FaultTrace(int k, int count)
{
    std::string text = "k " + std::to_string(k) + " of " + std::to_string(count);
    const auto& ops = fw::FileFaults::Operations();
    if (k >= 1 && k <= static_cast<int>(ops.size()))
        text += std::string(" (") + fw::FileFaults::Name(ops[static_cast<std::size_t>(k - 1)].op) + " of " +
                ops[static_cast<std::size_t>(k - 1)].path + ")";
    return text;
}

// True when every entry of now is the old one or the new one (a missing entry is kMissing, or
// absent from the map); each one that is neither is a failure naming it.
inline bool ExpectOldOrNew(const std::map<std::string, std::string>& old,
                           const std::map<std::string, std::string>& fresh,
                           const std::map<std::string, std::string>& now)
{
    const auto at = [](const std::map<std::string, std::string>& m, const std::string& key) {
        const auto it = m.find(key);
        return it == m.end() ? kMissing : it->second;
    };
    std::map<std::string, bool> keys;
    for (const auto* m : {&old, &fresh, &now})
        for (const auto& entry : *m)
            keys[entry.first] = true;
    bool all = true;
    for (const auto& entry : keys) {
        const std::string& key = entry.first;
        const std::string is = at(now, key), was = at(old, key), becomes = at(fresh, key);
        if (is == was || is == becomes)
            continue;
        all = false;
        ADD_FAILURE() << key << " is neither the old nor the new one: [" << is.substr(0, 200) << "] was ["
                      << was.substr(0, 200) << "], would be [" << becomes.substr(0, 200) << "]";
    }
    return all;
}

// True when now holds the same entries as expected; each one that differs is a failure naming it.
inline bool ExpectSameEntries(const std::map<std::string, std::string>& expected,
                              const std::map<std::string, std::string>& now)
{
    bool same = true;
    for (const auto* m : {&expected, &now})
        for (const auto& entry : *m) {
            const auto e = expected.find(entry.first), n = now.find(entry.first);
            const std::string want = e == expected.end() ? kMissing : e->second;
            const std::string is = n == now.end() ? kMissing : n->second;
            if (want == is || (m == &now && e != expected.end()))
                continue;
            same = false;
            ADD_FAILURE() << entry.first << " is [" << is.substr(0, 200) << "], expected [" << want.substr(0, 200) << "]";
        }
    return same;
}

inline std::string Contents(const std::string& path)
{
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0)
        return kMissing;
    std::string bytes;
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        char buffer[65536];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
            bytes.append(buffer, n);
        std::fclose(f);
    }
    return bytes;
}

} // namespace testsupport

// A machine's whole tree on the host, for tests that compare a machine before and after: every
// file with its bytes and every directory, by path relative to the root.
#pragma once

#include "framework/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

namespace testsupport {

inline std::map<std::string, std::string> Tree(const std::string& dir)
{
    namespace fs = std::filesystem;
    std::map<std::string, std::string> tree;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        const std::string rel = fs::relative(e.path(), dir).string();
        tree[rel] = e.is_directory() ? "<dir>" : ReadFileBytes(e.path().string());
    }
    return tree;
}

// Every difference between a machine's tree before and after, as a failure naming the path.
inline void ExpectSameTree(const std::map<std::string, std::string>& before,
                           const std::map<std::string, std::string>& after)
{
    for (const auto& [rel, bytes] : after)
        if (!before.count(rel) || before.at(rel) != bytes)
            ADD_FAILURE() << "changed or left: " << rel << " [" << bytes.substr(0, 300) << "] was ["
                          << (before.count(rel) ? before.at(rel).substr(0, 300) : "absent") << "]";
    for (const auto& [rel, bytes] : before)
        if (!after.count(rel)) ADD_FAILURE() << "removed: " << rel;
}

} // namespace testsupport

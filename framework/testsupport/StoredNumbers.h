// Codes that reach a stored file or another program, pinned by the number that file or program
// has for them. Tests elsewhere compare such codes by name; a code given another number in its
// header passes them all while every file already written means something else.
//
//   EXPECT_TRUE(testsupport::StoredAs({STORED_NUMBER(kRunRestartWindows, 2), ...}));
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <sstream>

namespace testsupport {

struct StoredNumber {
    long long value;   // the program's constant
    long long stored;  // the number the file or the other program has for it
    const char* name;
};

// Every constant has its stored number; a failure names each that has not.
inline ::testing::AssertionResult StoredAs(std::initializer_list<StoredNumber> codes)
{
    std::ostringstream wrong;
    for (const StoredNumber& c : codes)
        if (c.value != c.stored) wrong << c.name << " is " << c.value << ", stored as " << c.stored << "; ";
    if (wrong.str().empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << wrong.str();
}

} // namespace testsupport

#define STORED_NUMBER(constant, number) \
    ::testsupport::StoredNumber { static_cast<long long>(constant), (number), #constant }

// The tests that may be skipped, each with its reason, in one list
// (tests/allowed-skips.txt): a machine set up by scripts/install-deps runs
// every other test, so any other skip fails its test program, and a test that
// quietly stopped running is seen.
#pragma once

#include <istream>
#include <string>
#include <string_view>
#include <vector>

namespace testing {
class UnitTest;
}

namespace testsupport {

struct AllowedSkip {
    std::string pattern;  // a test's full name, or a shell pattern over such names
    std::string reason;
};

// One entry a line: the pattern, then after white space why it may be
// skipped; empty lines and lines starting with '#' are comments. A line
// without a reason is refused and named in the problems.
std::vector<AllowedSkip> ParseAllowedSkips(std::istream& in, std::vector<std::string>& problems);

// The entry that allows the test (its full name, "Suite.Name"), or none.
const AllowedSkip* AllowedSkipFor(const std::vector<AllowedSkip>& allowed, std::string_view testName);

// The skipped tests of the run that no entry allows.
std::vector<std::string> UnallowedSkips(const testing::UnitTest& run, const std::vector<AllowedSkip>& allowed);

// The test program's exit status, given the run's own: 1 when a test was
// skipped that the list does not allow or the list is damaged (each said on
// stderr).
int StatusWithSkipsChecked(int status, const testing::UnitTest& run, const std::string& listFile);

}  // namespace testsupport

/*
 * Makes a test run fail when it skipped a test that a list file does not allow.
 * StatusWithSkipsChecked reads the list through ParseAllowedSkips, has UnallowedSkips compare the
 * run with it, and prints what it finds. It needs a finished run, because it reads the result of
 * each test.
 */
#include "testsupport/AllowedSkips.h"

#include <fnmatch.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace testsupport {

std::vector<AllowedSkip> ParseAllowedSkips(std::istream& in, std::vector<std::string>& problems) {
    std::vector<AllowedSkip> allowed;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        std::istringstream words(line);
        AllowedSkip entry;
        // The pattern is the first word, so it cannot contain a blank. Empty lines and '#' lines
        // are passed over but still counted, which keeps the line numbers in the messages right.
        if (!(words >> entry.pattern) || entry.pattern[0] == '#') continue;
        std::getline(words >> std::ws, entry.reason);
        if (entry.reason.empty()) {
            problems.push_back("line " + std::to_string(number) + " allows " + entry.pattern + " without a reason");
            continue;
        }
        allowed.push_back(std::move(entry));
    }
    return allowed;
}

const AllowedSkip* AllowedSkipFor(const std::vector<AllowedSkip>& allowed, std::string_view testName) {
    const std::string name(testName);
    // The first match wins. The pointer leads into the caller's vector and is good only as long as
    // that stays unchanged.
    for (const AllowedSkip& entry : allowed)
        if (fnmatch(entry.pattern.c_str(), name.c_str(), 0) == 0) return &entry;
    return nullptr;
}

std::vector<std::string> UnallowedSkips(const testing::UnitTest& run, const std::vector<AllowedSkip>& allowed) {
    std::vector<std::string> unallowed;
    for (int s = 0; s < run.total_test_suite_count(); ++s) {
        const testing::TestSuite& suite = *run.GetTestSuite(s);
        for (int t = 0; t < suite.total_test_count(); ++t) {
            const testing::TestInfo& test = *suite.GetTestInfo(t);
            // Tests left out by a filter did not run and do not count as skipped.
            if (!test.should_run() || !test.result()->Skipped()) continue;
            const std::string name = std::string(suite.name()) + "." + test.name();
            if (AllowedSkipFor(allowed, name) == nullptr) unallowed.push_back(name);
        }
    }
    return unallowed;
}

int StatusWithSkipsChecked(int status, const testing::UnitTest& run, const std::string& listFile) {
    // A list that cannot be opened reads as empty, so every skip is then reported.
    std::ifstream in(listFile);
    std::vector<std::string> problems;
    const std::vector<AllowedSkip> allowed = ParseAllowedSkips(in, problems);
    for (const std::string& problem : problems) std::fprintf(stderr, "%s: %s\n", listFile.c_str(), problem.c_str());
    const std::vector<std::string> unallowed = UnallowedSkips(run, allowed);
    for (const std::string& name : unallowed)
        std::fprintf(stderr,
                     "%s was skipped, and %s does not allow it: a machine set up by scripts/install-deps runs it "
                     "(its reason is above)\n",
                     name.c_str(), listFile.c_str());
    // An entry without a reason fails the run even if nothing was skipped. Otherwise the status
    // passes through unchanged.
    return unallowed.empty() && problems.empty() ? status : 1;
}

}  // namespace testsupport

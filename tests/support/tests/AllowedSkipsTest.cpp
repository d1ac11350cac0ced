// A skip that the list does not allow fails its test program; the list names
// a reason for each entry.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "testsupport/AllowedSkips.h"
#include "win32/path.h"

namespace {

TEST(AllowedSkips, EachEntryNeedsAReasonAndItsPatternMatchesWholeNames) {
    std::istringstream list(
        "# comment\n"
        "\n"
        "Peers.AsRoot  only root can be another user\n"
        "ReadOnly.*\ta container may refuse namespaces\n"
        "Quiet.Skip\n");
    std::vector<std::string> problems;
    const std::vector<testsupport::AllowedSkip> allowed = testsupport::ParseAllowedSkips(list, problems);
    ASSERT_EQ(allowed.size(), 2u);
    EXPECT_EQ(allowed[0].reason, "only root can be another user");
    EXPECT_EQ(problems, (std::vector<std::string>{"line 5 allows Quiet.Skip without a reason"}));
    const struct {
        const char* test;
        bool allowed;
    } cases[] = {
        {"Peers.AsRoot", true},      {"Peers.AsRootToo", false}, {"XPeers.AsRoot", false},
        {"ReadOnly.Anything", true}, {"ReadOnlyX.Row", false},   {"Quiet.Skip", false},
    };
    for (const auto& c : cases) EXPECT_EQ(testsupport::AllowedSkipFor(allowed, c.test) != nullptr, c.allowed) << c.test;
}

TEST(AllowedSkips, TheSuitesListIsWhole) {
    std::ifstream in(PAV_ALLOWED_SKIPS);
    ASSERT_TRUE(in) << PAV_ALLOWED_SKIPS;
    std::vector<std::string> problems;
    EXPECT_FALSE(testsupport::ParseAllowedSkips(in, problems).empty());
    EXPECT_TRUE(problems.empty()) << problems.front();
}

// Skips only when the test below asks it to, from a program of its own.
TEST(AllowedSkipsProbe, SkipsWhenAsked) {
    if (std::getenv("PAV_SKIP_PROBE") != nullptr) GTEST_SKIP() << "asked to";
}

TEST(AllowedSkips, ASkipTheListDoesNotAllowFailsItsProgram) {
    const std::string self = win32::joinPath(win32::programFolder(), "testsupport_AllowedSkipsTest");
    const std::string command = "PAV_SKIP_PROBE=1 '" + self + "' --gtest_filter=AllowedSkipsProbe.SkipsWhenAsked 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, got);
    const int status = pclose(pipe);
    ASSERT_TRUE(WIFEXITED(status)) << output;
    EXPECT_EQ(WEXITSTATUS(status), 1) << output;
    EXPECT_NE(output.find("AllowedSkipsProbe.SkipsWhenAsked was skipped, and"), std::string::npos) << output;
}

}  // namespace

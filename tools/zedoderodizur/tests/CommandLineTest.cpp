// The command line: tokens, switches and their values.
#include <gtest/gtest.h>

#include "CommandLineParameters.h"

namespace {

TEST(CommandLine, TokensAreSplitAtBlanksAndQuotedTokensKeepTheirBlanks) {
    const std::vector<std::string> tokens = TokenizeCommandLine("prog  -file \"C:\\my data\\a b.csv\" -quit", 100);
    EXPECT_EQ(tokens, (std::vector<std::string>{"prog", "-file", "C:\\my data\\a b.csv", "-quit"}));
    // A closing quote directly followed by text starts the next token there.
    EXPECT_EQ(TokenizeCommandLine("p \"ab\"cd", 100), (std::vector<std::string>{"p", "ab", "cd"}));
}

TEST(CommandLine, ArgumentsWithBlanksAreQuotedWhenTheLineIsRebuilt) {
    const char* argv[] = {"MirZedoDerodizur", "-file", "/data/my file.csv", "-cmd", "5"};
    const CMirDataExCmdLine line(BuildCommandLine(5, argv));
    EXPECT_EQ(line.GetTokenCount(), 5);
    EXPECT_EQ(std::string(line.GetSwitchValue("-file", "").GetString()), "/data/my file.csv");
}

TEST(CommandLine, OnlyTheFirstHundredTokensAreKept) {
    std::string text = "prog";
    for (int i = 1; i < 150; ++i) text += " t" + std::to_string(i);
    const CMirDataExCmdLine line(text + " -quit");
    EXPECT_EQ(line.GetTokenCount(), 100);
    EXPECT_EQ(std::string(line.GetToken(99).GetString()), "t99");
    EXPECT_EQ(line.FindSwitch("-quit"), 0);
}

struct SwitchCase {
    const char* line;
    const char* name;
    int expected;
};

class SwitchInt : public testing::TestWithParam<SwitchCase> {};

TEST_P(SwitchInt, ReadsTheValueAfterAColonOrInTheNextToken) {
    const CMirDataExCmdLine line(GetParam().line);
    EXPECT_EQ(line.GetSwitchInt(GetParam().name, -1), GetParam().expected) << GetParam().line;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SwitchInt,
    testing::Values(SwitchCase{"p -cmd:5", "-cmd", 5}, SwitchCase{"p /CMD 5", "-cmd", 5}, SwitchCase{"p -cmd 5", "-cmd", 5},
                    SwitchCase{"p /cmd:5", "cmd", 5},
                    // A switch followed by another switch has no value.
                    SwitchCase{"p -cmd -quit", "-cmd", -1}, SwitchCase{"p -quit", "-cmd", -1},
                    // Once a token with ':' was seen, names match by prefix.
                    SwitchCase{"p -file:a.csv -cmdx 4", "-cmd", 4}, SwitchCase{"p -cmdx 4", "-cmd", -1},
                    // Non-numeric text gives 0; leading digits count.
                    SwitchCase{"p -size abc", "-size", 0}, SwitchCase{"p -size 12kb", "-size", 12},
                    // A switch without a value gives the default.
                    SwitchCase{"p -port 2 -9600", "-9600", -1}));

TEST(CommandLine, AbsolutePathsAreValuesNotSwitches) {
    const CMirDataExCmdLine spaced("p -file /data/a.csv -cmd 3");
    EXPECT_EQ(std::string(spaced.GetSwitchValue("-file", "").GetString()), "/data/a.csv");
    EXPECT_EQ(spaced.FindSwitch("data/a.csv"), 0);
    const CMirDataExCmdLine colon("p -file:/data/a.csv -cmd 3");
    EXPECT_EQ(std::string(colon.GetSwitchValue("-file", "").GetString()), "/data/a.csv");
    EXPECT_EQ(colon.GetSwitchInt("-cmd", -1), 3);
    // A known name written with '/' stays a switch.
    EXPECT_EQ(CMirDataExCmdLine("p /quit").FindSwitch("-quit"), 1);
}

TEST(CommandLine, SwitchesAndTokens) {
    const CMirDataExCmdLine line("prog -tcpip 10.0.0.2 -Start a b");
    EXPECT_EQ(std::string(line.GetTcpIpAddress().GetString()), "10.0.0.2");
    EXPECT_EQ(line.FindSwitch("-start"), 3);
    EXPECT_EQ(line.FindSwitch("-start", TRUE), 0);
    EXPECT_EQ(line.FindSwitch(""), 0);
    EXPECT_EQ(std::string(line.GetToken(4, TRUE).GetString()), "a b");
    EXPECT_EQ(std::string(line.GetToken(-1).GetString()), "");
    EXPECT_EQ(std::string(line.GetToken(6).GetString()), "");
    EXPECT_EQ(std::string(CMirDataExCmdLine("prog").GetTcpIpAddress().GetString()), "");
    // A '*' in a name asks for the prefix.
    EXPECT_EQ(line.FindSwitch("-tc*"), 1);
}

}  // namespace

// Starting programs: the command line split by the Windows rules, no shell
// between the line and the program, waits and exit codes.
#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

#include "testsupport/TempFolder.h"
#include "win32/error.h"
#include "win32/process.h"

namespace {

TEST(CommandLine, SplitsByTheWindowsRules) {
    struct Case {
        const char* line;
        std::vector<std::string> arguments;
    };
    const Case cases[] = {
        {"a b  c", {"a", "b", "c"}},
        {"\"a b\" c", {"a b", "c"}},
        {"a\\\\b \"c\\\\\" d", {"a\\\\b", "c\\", "d"}},
        {"\"a\\\"b\"", {"a\"b"}},
        {"a\\\\\\\"b", {"a\\\"b"}},
        {"\"\"", {""}},
        {"\"a\"\"b\"", {"a\"b"}},
        {"x\"y z\"w", {"xy zw"}},
        {"  ", {}},
        {"/rom \"C:\\Pro jects\\p.rom\" /silent", {"/rom", "C:\\Pro jects\\p.rom", "/silent"}},
    };
    for (const Case& c : cases) EXPECT_EQ(win32::splitCommandLine(c.line), c.arguments) << c.line;
}

TEST(CommandLine, QuotedArgumentsComeBackUnchanged) {
    for (const std::string argument : {"plain", "", "two words", "quote\"inside", "ends\\", "dir\\ with space\\",
                                       "\\\"", "semi;colon$(x)`y`"}) {
        EXPECT_EQ(win32::splitCommandLine("p " + win32::quoteArgument(argument)),
                  (std::vector<std::string>{"p", argument}))
            << argument;
    }
}

class Processes : public ::testing::Test {
protected:
    // A script that records its arguments one a line and ends with a status.
    std::string writeScript(const std::string& name, int status) {
        const auto path = folder_.path() / name;
        std::ofstream(path) << "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > \"" << (folder_.path() / "args").string()
                            << "\"\nexit " << status << "\n";
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
        return path.string();
    }
    std::string recordedArguments() {
        std::ifstream in(folder_.path() / "args");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    DWORD runToEnd(std::string line, LPCSTR application = nullptr) {
        PROCESS_INFORMATION info{};
        EXPECT_TRUE(CreateProcess(application, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &info));
        EXPECT_EQ(WaitForSingleObject(info.hProcess, 20000), WAIT_OBJECT_0);
        DWORD code = STILL_ACTIVE;
        EXPECT_TRUE(GetExitCodeProcess(info.hProcess, &code));
        CloseHandle(info.hProcess);
        return code;
    }
    testsupport::TempFolder folder_;
};

TEST_F(Processes, ArgumentsReachTheProgramWithoutAShell) {
    const std::string script = writeScript("tool", 7);
    EXPECT_EQ(runToEnd(win32::quoteArgument(script) + " /x \"a b\" \"$(touch hacked)\" ;rm"), 7u);
    EXPECT_EQ(recordedArguments(), "/x\na b\n$(touch hacked)\n;rm\n");
    EXPECT_FALSE(std::filesystem::exists("hacked"));
}

TEST_F(Processes, ExitStatusesAndWaits) {
    const std::string script = writeScript("tool", 255);
    EXPECT_EQ(runToEnd("ignored-name", script.c_str()), 255u);

    std::string line = "sleep 5";
    PROCESS_INFORMATION info{};
    ASSERT_TRUE(CreateProcess(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &info));
    DWORD code = 0;
    EXPECT_EQ(WaitForSingleObject(info.hProcess, 0), WAIT_TIMEOUT);
    EXPECT_TRUE(GetExitCodeProcess(info.hProcess, &code));
    EXPECT_EQ(code, STILL_ACTIVE);
    ::kill(static_cast<pid_t>(info.dwProcessId), SIGKILL);
    EXPECT_EQ(WaitForSingleObject(info.hProcess, 20000), WAIT_OBJECT_0);
    EXPECT_TRUE(GetExitCodeProcess(info.hProcess, &code));
    EXPECT_EQ(code, 0xC0000000u | SIGKILL);
    CloseHandle(info.hProcess);
}

TEST_F(Processes, AMissingProgramIsReported) {
    std::string line = "no-such-program-anywhere /x";
    PROCESS_INFORMATION info{};
    EXPECT_FALSE(CreateProcess(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &info));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
    std::string empty;
    EXPECT_FALSE(CreateProcess(nullptr, empty.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &info));
}

TEST_F(Processes, AnExeSuffixFindsTheProgramWithoutIt) {
    const std::string script = writeScript("tool", 3);
    EXPECT_EQ(runToEnd(win32::quoteArgument(script + ".exe") + " z"), 3u);
    EXPECT_EQ(recordedArguments(), "z\n");
}

}  // namespace

// Starting programs: the command line split by the Windows rules, no shell
// between the line and the program, waits and exit codes.
#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

#include "testsupport/TempFolder.h"
#include "win32/error.h"
#include "win32/file.h"
#include "win32/process.h"

namespace {

// Backslashes are literal unless they run up to a quote. There each pair stands for one, and a
// backslash left over makes the quote literal: three and a quote give `\"`, while two and a quote
// give one backslash and close the quoted part. A doubled quote inside quotes gives one quote. An
// empty pair of quotes is an empty argument, but blanks alone give none.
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
        // The leading `p` puts the argument in second place, and the whole list is compared, so an
        // argument that is split in two or an empty one that vanishes shows up. `ends\` is the
        // delicate case: a backslash before a closing quote must be doubled or it would swallow
        // the quote.
        EXPECT_EQ(win32::splitCommandLine("p " + win32::quoteArgument(argument)),
                  (std::vector<std::string>{"p", argument}))
            << argument;
    }
}

// Runs real programs, mostly small scripts in a temporary folder. Each test has a fixture object
// of its own, so scripts and recorded arguments are not shared between tests.
class Processes : public ::testing::Test {
protected:
    // A script that records its arguments one a line and ends with a status.
    std::string writeScript(const std::string& name, int status) {
        const auto path = folder_.path() / name;
        // `"$@"` keeps each argument whole, so one with a blank in it still takes a single line.
        // The temporary stream closes at the end of the statement, before the script is started.
        std::ofstream(path) << "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > \"" << (folder_.path() / "args").string()
                            << "\"\nexit " << status << "\n";
        // Without the execute permission the script could not be started as a program.
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
        return path.string();
    }
    // Meaningful only after the program has ended, because the script writes the file while it
    // runs. A missing file reads as an empty string, the same as a run without arguments.
    std::string recordedArguments() {
        std::ifstream in(folder_.path() / "args");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Takes the line by value because `CreateProcess` wants a writable buffer. The 20 second limit
    // turns a hanging program into a failed check, and the code starts as `STILL_ACTIVE` so that a
    // failed query cannot pass for status 0.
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
    // A shell would have expanded `$(touch hacked)` and left this file in the current folder.
    EXPECT_FALSE(std::filesystem::exists("hacked"));
}

TEST_F(Processes, ExitStatusesAndWaits) {
    const std::string script = writeScript("tool", 255);
    // The application name alone picks the program here; the first word of the line is not looked
    // up. 255 is the largest status a POSIX program can return.
    EXPECT_EQ(runToEnd("ignored-name", script.c_str()), 255u);

    std::string line = "sleep 5";
    PROCESS_INFORMATION info{};
    ASSERT_TRUE(CreateProcess(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &info));
    DWORD code = 0;
    // A wait of zero only polls, so the sleeping program reports a timeout at once.
    EXPECT_EQ(WaitForSingleObject(info.hProcess, 0), WAIT_TIMEOUT);
    EXPECT_TRUE(GetExitCodeProcess(info.hProcess, &code));
    EXPECT_EQ(code, STILL_ACTIVE);
    ::kill(static_cast<pid_t>(info.dwProcessId), SIGKILL);
    EXPECT_EQ(WaitForSingleObject(info.hProcess, 20000), WAIT_OBJECT_0);
    EXPECT_TRUE(GetExitCodeProcess(info.hProcess, &code));
    // A killed program has no exit status, so its signal is combined with 0xC0000000. SIGKILL is
    // 9, which gives 0xC0000009, far from the statuses 0 to 255.
    EXPECT_EQ(code, 0xC0000000u | SIGKILL);
    CloseHandle(info.hProcess);
}

TEST_F(Processes, AMissingProgramIsReported) {
    std::string line = "no-such-program-anywhere /x";
    PROCESS_INFORMATION info{};
    EXPECT_FALSE(CreateProcess(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &info));
    // The failure comes from the start itself and not later as an exit code, so the caller can
    // tell a missing program from one that ran and failed.
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
    std::string empty;
    EXPECT_FALSE(CreateProcess(nullptr, empty.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &info));
}

TEST_F(Processes, AnExeSuffixFindsTheProgramWithoutIt) {
    const std::string script = writeScript("tool", 3);
    // Only `tool` exists in the folder, so this start succeeds by dropping `.exe` from the name
    // that was asked for.
    EXPECT_EQ(runToEnd(win32::quoteArgument(script + ".exe") + " z"), 3u);
    EXPECT_EQ(recordedArguments(), "z\n");
}

// A program's standard streams through pipes: what it writes is read here
// until it ends, what is written here is its input, and a handle that is no
// pipe leaves the stream alone.
TEST_F(Processes, StandardHandlesConnectThePipesToTheProgram) {
    HANDLE inRead = nullptr, inWrite = nullptr, outRead = nullptr, outWrite = nullptr;
    ASSERT_TRUE(CreatePipe(&inRead, &inWrite, nullptr, 0));
    ASSERT_TRUE(CreatePipe(&outRead, &outWrite, nullptr, 0));
    STARTUPINFO startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = inRead;
    startup.hStdOutput = outWrite;
    // Errors share the output's pipe, so both lines arrive in one stream in the order the shell
    // writes them.
    startup.hStdError = outWrite;
    std::string line = "sh -c \"read a; echo got:$a; echo err >&2\"";
    PROCESS_INFORMATION info{};
    ASSERT_TRUE(CreateProcess(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &info));
    // Only the program holds these ends now.
    CloseHandle(inRead);
    // Reading ends only when the last write end is closed. With this one still open, the loop
    // below would wait forever after the program had finished.
    CloseHandle(outWrite);
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(inWrite, "card 7\n", 7, &written, nullptr));
    EXPECT_EQ(written, 7u);
    CloseHandle(inWrite);

    std::string output;
    char buffer[64];
    DWORD got = 0;
    while (ReadFile(outRead, buffer, sizeof buffer, &got, nullptr)) output.append(buffer, got);
    // A broken pipe is the normal end of the data, and any other error would mean that the loop
    // stopped early.
    EXPECT_EQ(GetLastError(), DWORD(ERROR_BROKEN_PIPE));
    EXPECT_EQ(output, "got:card 7\nerr\n");
    EXPECT_EQ(WaitForSingleObject(info.hProcess, 20000), WAIT_OBJECT_0);
    CloseHandle(info.hProcess);
    CloseHandle(outRead);

    // The wrong way round is refused.
    ASSERT_TRUE(CreatePipe(&outRead, &outWrite, nullptr, 0));
    EXPECT_FALSE(WriteFile(outRead, "x", 1, &written, nullptr));
    EXPECT_FALSE(ReadFile(outWrite, buffer, 1, &got, nullptr));
    CloseHandle(outRead);
    CloseHandle(outWrite);
    EXPECT_FALSE(CreatePipe(nullptr, &outWrite, nullptr, 0));
}

// The handle is filled in as before but `dwFlags` stays zero, so the program keeps the streams of
// the test.
TEST_F(Processes, WithoutTheFlagTheStandardHandlesAreIgnored) {
    HANDLE outRead = nullptr, outWrite = nullptr;
    ASSERT_TRUE(CreatePipe(&outRead, &outWrite, nullptr, 0));
    STARTUPINFO startup{};
    startup.cb = sizeof startup;
    startup.hStdOutput = outWrite;
    std::string line = "sh -c \"echo to-the-test-output\"";
    PROCESS_INFORMATION info{};
    ASSERT_TRUE(CreateProcess(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &info));
    // With this end closed no writer is left, so the read below fails at once instead of blocking.
    CloseHandle(outWrite);
    char buffer[8];
    DWORD got = 0;
    // Nothing reached the pipe: the program's output went where it always goes.
    EXPECT_FALSE(ReadFile(outRead, buffer, sizeof buffer, &got, nullptr));
    EXPECT_EQ(WaitForSingleObject(info.hProcess, 20000), WAIT_OBJECT_0);
    CloseHandle(info.hProcess);
    CloseHandle(outRead);
}

}  // namespace

// The server program as OPC clients meet it: registered by its own
// "-RegServer" run, started by the COM layer from LocalServer32 when a client
// program creates the class, and ended when its last object goes, also when
// the client is killed while it holds the server object and a shutdown sink.
#include <opcserver/ComServer.h>

#include <win32/process.h>
#include <win32/registry.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <string>
#include <thread>

#include <sys/prctl.h>
#include <sys/wait.h>

namespace {

constexpr DWORD kLongWait = 120000;

std::string classText() { return com::guidText(CLSID_MirNETOPC); }

struct Started {
    HANDLE process = nullptr;
    DWORD id = 0;
    HANDLE output = nullptr;
};

// Starts a program of the program folder with its standard output on a pipe.
Started start(std::string line) {
    Started started;
    HANDLE write = nullptr;
    if (!CreatePipe(&started.output, &write, nullptr, 0)) return started;
    STARTUPINFO startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = write;
    PROCESS_INFORMATION info{};
    if (CreateProcess(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &info)) {
        started.process = info.hProcess;
        started.id = info.dwProcessId;
    }
    CloseHandle(write);
    return started;
}

// The program's output up to the line `last` (or its end).
std::string readUpTo(HANDLE output, const std::string& last) {
    std::string text;
    char buffer[256];
    DWORD got = 0;
    while (text.find(last + "\n") == std::string::npos && ReadFile(output, buffer, sizeof buffer, &got, nullptr))
        text.append(buffer, got);
    return text;
}

DWORD serverProcess(const std::string& output) {
    const auto at = output.find("server ");
    return at == std::string::npos ? 0 : static_cast<DWORD>(std::stoul(output.substr(at + 7)));
}

// Waits for a process that was handed to this one (its parent ended) to end;
// false when it runs on.
bool reapedInTime(DWORD process, int& status) {
    for (int i = 0; i < 1200; ++i) {
        if (::waitpid(static_cast<pid_t>(process), &status, WNOHANG) == static_cast<pid_t>(process)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

std::string registryValue(const std::string& key) {
    char value[1024] = {};
    LONG size = sizeof value;
    return RegQueryValue(HKEY_CLASSES_ROOT, key.c_str(), value, &size) == ERROR_SUCCESS ? value : "";
}

class LocalServerProgram : public ::testing::Test {
protected:
    void SetUp() override {
        // The server's parent is the client; once the client is killed the
        // server comes to this process, which can then see it end.
        ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
        Started registration = start("MirNETOPC -RegServer");
        ASSERT_NE(registration.process, nullptr);
        ASSERT_EQ(WaitForSingleObject(registration.process, kLongWait), WAIT_OBJECT_0);
        CloseHandle(registration.process);
        CloseHandle(registration.output);
        ASSERT_NE(registryValue("CLSID\\" + classText() + "\\LocalServer32").find("MirNETOPC"), std::string::npos);
    }
};

TEST_F(LocalServerProgram, AClientKilledWhileHoldingTheServerLetsItEnd) {
    Started client = start("OpcClient " + classText() + " --hold");
    ASSERT_NE(client.process, nullptr);
    const std::string output = readUpTo(client.output, "holding");
    EXPECT_NE(output.find("connect 0x00000000\n"), std::string::npos) << output;
    EXPECT_NE(output.find("status 1 0 2.1.1 MirNETOPC by Quen\n"), std::string::npos) << output;
    EXPECT_NE(output.find("group 0x00000000 10\n"), std::string::npos) << output;
    EXPECT_NE(output.find("advise 0x00000000\n"), std::string::npos) << output;
    const DWORD server = serverProcess(output);
    ASSERT_NE(server, 0u) << output;
    EXPECT_NE(server, client.id);

    ASSERT_EQ(::kill(static_cast<pid_t>(client.id), SIGKILL), 0);
    ASSERT_EQ(WaitForSingleObject(client.process, kLongWait), WAIT_OBJECT_0);
    CloseHandle(client.process);
    int status = 0;
    const bool ended = reapedInTime(server, status);
    if (!ended) ::kill(static_cast<pid_t>(server), SIGKILL);
    ASSERT_TRUE(ended) << "the server runs on with no client";
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    CloseHandle(client.output);
}

TEST_F(LocalServerProgram, AClientThatLetsGoEndsTheServerItStarted) {
    Started client = start("OpcClient " + classText());
    ASSERT_NE(client.process, nullptr);
    const std::string output = readUpTo(client.output, "done");
    EXPECT_NE(output.find("status 1 0 2.1.1 MirNETOPC by Quen\n"), std::string::npos) << output;
    ASSERT_EQ(WaitForSingleObject(client.process, kLongWait), WAIT_OBJECT_0);
    DWORD exitCode = 1;
    GetExitCodeProcess(client.process, &exitCode);
    EXPECT_EQ(exitCode, 0u);
    CloseHandle(client.process);
    // The server held the pipe from its parent; it closes when the server ends.
    readUpTo(client.output, "never written");
    CloseHandle(client.output);
}

}  // namespace

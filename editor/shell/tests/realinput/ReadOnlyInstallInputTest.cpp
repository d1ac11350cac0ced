// The installed suite run as a user runs it from a package: `cmake --install`
// into a folder of the test's own, whose program folder is bind-mounted
// read-only in a private mount namespace for each program started (so that
// not even root writes there). Each row is a feature that writes a file: what
// it writes reaches the user's folders, and the installed files stay as they
// were installed.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "testsupport/FolderDigest.h"
#include "testsupport/RealInput.h"
#include "testsupport/TempFolder.h"
#include "win32/user_settings.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string bytesOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

int exitStatus(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

// The words that run a command with the folder read-only for it and its
// children: a mount namespace of its own (a user namespace too when the test
// is no root), the folder bound over itself read-only.
std::vector<std::string> readOnlyRun(const fs::path& folder, const std::vector<std::string>& command) {
    std::vector<std::string> words{"-m", "--propagation", "private"};
    if (::geteuid() != 0) words.insert(words.begin(), "-r");
    words.insert(words.end(), {"sh", "-c", "mount --bind -o ro \"$0\" \"$0\" && exec \"$@\"", folder.string()});
    words.insert(words.end(), command.begin(), command.end());
    return words;
}

int runReadOnly(const fs::path& folder, const std::vector<std::string>& command, const fs::path& log) {
    std::string line = "unshare";
    for (const std::string& word : readOnlyRun(folder, command)) line += " " + quoted(word);
    return exitStatus(std::system((line + " >" + quoted(log.string()) + " 2>&1").c_str()));
}

// The installed suite, installed once for the rows below (the test runs in a
// process of its own).
class ReadOnlyInstall : public ::testing::Test {
protected:
    void SetUp() override {
        const fs::path log = root_.path() / "install.log";
        const std::string command = "DESTDIR=" + quoted((root_.path() / "root").string()) + " " +
                                    quoted(PAV_CMAKE_COMMAND) + " --install " + quoted(PAV_BUILD_DIR) +
                                    " --prefix /usr >" + quoted(log.string()) + " 2>&1";
        ASSERT_EQ(exitStatus(std::system(command.c_str())), 0) << bytesOf(log);
        const fs::path probe = root_.path() / "probe.log";
        if (runReadOnly(folder(), {"sh", "-c", "! touch \"$0/probe\"", folder().string()}, probe) != 0)
            GTEST_SKIP() << "no private mount namespace with a read-only program folder here (namespaces refused?): "
                         << bytesOf(probe);
        before_ = testsupport::folderDigests(folder());
    }
    void TearDown() override {
        if (!before_.empty()) EXPECT_EQ(testsupport::folderDigests(folder()), before_) << "an installed file was written";
    }
    fs::path folder() const { return root_.path() / "root/usr/lib/pavimo"; }
    fs::path program(const std::string& name) const { return root_.path() / "root/usr/bin" / name; }
    realinput::Program startReadOnly(realinput::Display& display, const std::string& name,
                                     const std::vector<std::string>& arguments = {}) {
        std::vector<std::string> command{program(name).string()};
        command.insert(command.end(), arguments.begin(), arguments.end());
        return display.start("/usr/bin/unshare", readOnlyRun(folder(), command));
    }

    testsupport::TempFolder root_;
    std::map<std::string, std::size_t> before_;
};

TEST_F(ReadOnlyInstall, WhatTheProgramsWriteReachesTheUsersFolders) {
    {
        SCOPED_TRACE("the simulated card of the card program is the user's data");
        const fs::path card = fs::path(win32::userDataFolder()) / "ssfdc.img";
        fs::remove(card);
        unsetenv("PAVIMO_SSFDC_IMAGE");
        const fs::path log = root_.path() / "card.log";
        EXPECT_EQ(runReadOnly(folder(), {program("MirSSFDC").string(), "/card", "16", "/format", "/silent"}, log), 0)
            << bytesOf(log);
        EXPECT_TRUE(fs::is_regular_file(card)) << bytesOf(log);
        fs::remove(card);
    }
    {
        SCOPED_TRACE("the OPC server's log, asked for in the user's copy of its settings, is the user's data");
        const fs::path settings = fs::path(win32::userSettingsFolder()) / "MirNETOPC.ini";
        const fs::path logFile = fs::path(win32::userDataFolder()) / "MirNETOPC.log";
        fs::create_directories(settings.parent_path());
        const bool hadSettings = fs::exists(settings);
        const std::string keptSettings = bytesOf(settings);
        std::ofstream(settings) << "[Settings]\nLogFile=Y\n";
        fs::remove(logFile);
        {
            realinput::Display display;
            realinput::Program server = startReadOnly(display, "MirNETOPC", {"/nologo"});
            const realinput::Window main = display.waitForWindow("MirNETOPC", 60s);
            EXPECT_NE(main, 0u) << "the server's window did not show";
            if (main != 0) {
                display.activate(main);
                display.key("alt+F4");
            }
            EXPECT_TRUE(server.waitForExit(60s)) << "the server still runs after its window was closed";
        }
        if (hadSettings) std::ofstream(settings) << keptSettings;
        else fs::remove(settings);
        EXPECT_NE(bytesOf(logFile).find("OPC server executable started"), std::string::npos) << "no log in " << logFile;
        fs::remove(logFile);
    }
}

}  // namespace

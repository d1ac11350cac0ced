// Places a started program cannot save to, also when the tests run as root
// (root writes whatever the mode bits say, so chmod would prove nothing):
// a folder bound read-only over itself in a private mount namespace that
// only the started program sees, and a disk that fills up under a running
// program (its file-size limit lowered, with the signal the limit raises
// ignored, so the write fails instead of ending the program).
#pragma once

#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "testsupport/RealInput.h"

namespace testsupport {

// unshare's arguments that run the program of the program folder with the
// folder read-only for it and its children (a user namespace too when the
// test is no root). The program keeps the process: sh and unshare exec it.
inline std::vector<std::string> readOnlyFolderRun(const std::filesystem::path& folder, const std::string& program,
                                                  const std::vector<std::string>& arguments = {}) {
    std::vector<std::string> words{"-m", "--propagation", "private"};
    if (::geteuid() != 0) words.insert(words.begin(), "-r");
    words.insert(words.end(), {"sh", "-c", "mount --bind -o ro \"$0\" \"$0\" && exec \"$@\"", folder.string()});
    words.push_back((realinput::programFolder() / program).string());
    words.insert(words.end(), arguments.begin(), arguments.end());
    return words;
}

// Whether this machine gives a private mount namespace in which the folder
// cannot be written (a container may refuse namespaces).
inline bool readOnlyFolderHolds(const std::filesystem::path& folder) {
    std::string line = "unshare";
    if (::geteuid() != 0) line += " -r";
    line += " -m --propagation private sh -c 'mount --bind -o ro \"$0\" \"$0\" && ! touch \"$0/probe\"' '" +
            folder.string() + "' >/dev/null 2>&1";
    const int status = std::system(line.c_str());
    std::error_code error;
    std::filesystem::remove(folder / "probe", error);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Held while programs start that must see a full disk later: they inherit
// the ignored SIGXFSZ, so a write past their limit fails with EFBIG.
class IgnoredFileSizeSignal {
public:
    IgnoredFileSizeSignal() : previous_(std::signal(SIGXFSZ, SIG_IGN)) {}
    ~IgnoredFileSizeSignal() { std::signal(SIGXFSZ, previous_); }
    IgnoredFileSizeSignal(const IgnoredFileSizeSignal&) = delete;
    IgnoredFileSizeSignal& operator=(const IgnoredFileSizeSignal&) = delete;

private:
    void (*previous_)(int);
};

// No file of the running program grows past `bytes` (RLIM_INFINITY: room
// again). False when the system refused.
inline bool setFileSizeLimit(pid_t program, rlim_t bytes) {
    rlimit limit{};
    if (::prlimit(program, RLIMIT_FSIZE, nullptr, &limit) != 0) return false;
    limit.rlim_cur = bytes == RLIM_INFINITY ? limit.rlim_max : bytes;
    return ::prlimit(program, RLIMIT_FSIZE, &limit, nullptr) == 0;
}

// A save dialog given a name in a write-protected folder tries the folder
// first, as the Windows one does: it says so in a box of its own over the
// dialog and stays open. Answers the box, cancels the dialog and waits for
// the main window; false when the dialog let the name through.
inline bool refusedBySaveDialog(realinput::Display& display, const realinput::Program& program,
                                realinput::Window main) {
    using namespace std::chrono_literals;
    if (!realinput::Display::waitUntil([&] { return display.windowsOf(program).size() == 3; }, 30s)) return false;
    display.screenshot("save-dialog-refused");
    display.key("Return");
    if (!realinput::Display::waitUntil([&] { return display.windowsOf(program).size() == 2; }, 10s)) return false;
    display.key("Escape");
    return realinput::Display::waitUntil([&] { return display.activeWindow() == main; }, 10s);
}

}  // namespace testsupport

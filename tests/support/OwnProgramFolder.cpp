#include "testsupport/OwnProgramFolder.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "win32/path.h"

extern char** environ;

namespace testsupport {

namespace {

namespace fs = std::filesystem;

// A folder for the links on the program folder's file system (a hard link
// cannot leave it): the temporary folder when it lies there, else one beside
// the program folder.
std::optional<fs::path> linkedCopy(const fs::path& program) {
    const fs::copy_options copy = fs::copy_options::recursive | fs::copy_options::create_hard_links |
                                    fs::copy_options::copy_symlinks;
    std::error_code error;
    for (const fs::path& parent : {fs::temp_directory_path(error), program.parent_path()}) {
        if (parent.empty()) continue;
        std::string pattern = (parent / "pav-program-folder-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) continue;
        fs::copy(program, pattern, copy, error);
        if (!error) return fs::path(pattern);
        fs::remove_all(pattern, error);
    }
    return std::nullopt;
}

// The environment without the request, so the program started again stays.
std::vector<char*> environmentWithoutRequest() {
    std::vector<char*> kept;
    const std::string prefix = std::string(kOwnProgramFolderVariable) + "=";
    for (char** entry = environ; *entry != nullptr; ++entry)
        if (std::strncmp(*entry, prefix.c_str(), prefix.size()) != 0) kept.push_back(*entry);
    kept.push_back(nullptr);
    return kept;
}

int statusOf(int waited) {
    if (WIFEXITED(waited)) return WEXITSTATUS(waited);
    if (WIFSIGNALED(waited)) return 128 + WTERMSIG(waited);
    return 1;
}

}  // namespace

std::optional<int> runInOwnProgramFolder(char** argv) {
    const char* asked = std::getenv(kOwnProgramFolderVariable);
    if (asked == nullptr || *asked == '\0') return std::nullopt;
    const fs::path program = win32::programFolder();
    char self[4096] = {};
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    const auto folder = length > 0 ? linkedCopy(program) : std::nullopt;
    if (!folder) {
        std::fprintf(stderr, "no program folder of its own could be made from %s\n", program.c_str());
        return 1;
    }
    const std::string started = (*folder / fs::path(self).filename()).string();
    // ctest starts the cases in the program folder, and files are looked for
    // in the current folder after the program's: a file the test removed
    // would be found there.
    std::error_code error;
    const bool inProgramFolder = fs::equivalent(fs::current_path(error), program, error);
    std::vector<char*> environment = environmentWithoutRequest();
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        // A run that ctest ends at its time limit ends the program with it.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (inProgramFolder && ::chdir(folder->c_str()) != 0) ::_exit(127);
        ::execve(started.c_str(), argv, environment.data());
        std::fprintf(stderr, "cannot start %s: %s\n", started.c_str(), std::strerror(errno));
        ::_exit(127);
    }
    int waited = 0;
    while (child > 0 && ::waitpid(child, &waited, 0) < 0 && errno == EINTR) {
    }
    fs::remove_all(*folder, error);
    return child > 0 ? statusOf(waited) : 1;
}

}  // namespace testsupport

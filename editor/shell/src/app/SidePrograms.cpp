#include "shell/app/SidePrograms.h"

#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <sys/stat.h>

#include <thread>

#include "win32/path.h"

extern char** environ;

namespace shell {

namespace {

bool isFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

std::string findSideProgram(const std::string& programFolder, const std::string& fileName) {
    // Only plain names: a name with a folder in it could leave the program folder.
    if (!win32::isBareFileName(fileName) || fileName.empty()) return {};
    std::string candidate = win32::resolvePath(win32::joinPath(win32::toNativeSeparators(programFolder), fileName));
    if (isFile(candidate)) return candidate;
    if (win32::equalsIgnoringCase(win32::extensionOf(fileName), ".exe")) {
        const std::string bare = fileName.substr(0, fileName.size() - 4);
        candidate = win32::resolvePath(win32::joinPath(win32::toNativeSeparators(programFolder), bare));
        if (isFile(candidate)) return candidate;
    }
    return {};
}

bool startSideProgram(const std::string& path, const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    std::vector<std::string> all;
    all.push_back(path);
    all.insert(all.end(), arguments.begin(), arguments.end());
    for (std::string& argument : all) argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // A new process group, so the editor's terminal signals do not reach it.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    pid_t child = 0;
    const int result = posix_spawn(&child, path.c_str(), nullptr, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    if (result != 0) return false;
    // The editor does not wait for it; a thread collects its exit so it
    // leaves no zombie behind.
    std::thread([child] { ::waitpid(child, nullptr, 0); }).detach();
    return true;
}

std::vector<std::string> tagEditorArguments(const std::string& pluginFileName) {
    return {"/nosplash", "/P", pluginFileName, "/M", ""};
}

}  // namespace shell

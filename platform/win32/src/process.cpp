#include "win32/process.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fcntl.h>
#include <memory>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "win32/error.h"
#include "win32/path.h"

extern char** environ;

namespace win32 {

namespace {

void appendBackslashes(std::string& out, std::size_t count) { out.append(count, '\\'); }

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

std::vector<std::string> splitCommandLine(std::string_view line) {
    std::vector<std::string> arguments;
    std::size_t i = 0;
    for (;;) {
        while (i < line.size() && isBlank(line[i])) ++i;
        if (i >= line.size()) break;
        std::string argument;
        bool quoted = false;
        while (i < line.size() && (quoted || !isBlank(line[i]))) {
            std::size_t backslashes = 0;
            while (i < line.size() && line[i] == '\\') ++backslashes, ++i;
            if (i < line.size() && line[i] == '"') {
                appendBackslashes(argument, backslashes / 2);
                if (backslashes % 2 == 1) {
                    argument += '"';
                    ++i;
                } else if (quoted && i + 1 < line.size() && line[i + 1] == '"') {
                    argument += '"';
                    i += 2;
                } else {
                    quoted = !quoted;
                    ++i;
                }
                continue;
            }
            appendBackslashes(argument, backslashes);
            if (i < line.size() && (quoted || !isBlank(line[i]))) argument += line[i++];
        }
        arguments.push_back(std::move(argument));
    }
    return arguments;
}

std::string quoteArgument(std::string_view argument) {
    const bool plain = !argument.empty() && argument.find_first_of(" \t\n\r\"") == std::string_view::npos;
    if (plain) return std::string(argument);
    std::string out = "\"";
    std::size_t backslashes = 0;
    for (const char c : argument) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        // Backslashes before a quote are doubled, and the quote escaped.
        appendBackslashes(out, c == '"' ? backslashes * 2 + 1 : backslashes);
        backslashes = 0;
        out += c;
    }
    appendBackslashes(out, backslashes * 2);  // before the closing quote
    out += '"';
    return out;
}

namespace {

bool isExecutableFile(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error) && ::access(path.c_str(), X_OK) == 0;
}

// The file found for a name, trying "x" too for "x.exe".
std::string existingProgram(const std::string& path) {
    if (isExecutableFile(path)) return path;
    const std::string extension = extensionOf(path);
    if (equalsIgnoringCase(extension, ".exe")) {
        const std::string bare = path.substr(0, path.size() - extension.size());
        if (isExecutableFile(bare)) return bare;
    }
    return {};
}

std::string findProgram(const std::string& name) {
    if (!isBareFileName(name)) return existingProgram(resolvePath(name));
    std::vector<std::string> folders{programFolder(), "."};
    if (const char* path = std::getenv("PATH")) {
        std::string_view rest(path);
        while (!rest.empty()) {
            const std::size_t colon = rest.find(':');
            folders.emplace_back(rest.substr(0, colon));
            rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        }
    }
    for (const std::string& folder : folders) {
        if (folder.empty()) continue;
        if (std::string found = existingProgram(resolvePath(joinPath(folder, name))); !found.empty()) return found;
    }
    return {};
}

std::vector<std::string> environmentOf(const char* block) {
    std::vector<std::string> entries;
    while (block != nullptr && *block != '\0') {
        entries.emplace_back(block);
        block += entries.back().size() + 1;
    }
    return entries;
}

std::vector<char*> pointersOf(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

// The waiter thread's exit code is the process's.
DWORD waitForChild(LPVOID parameter) {
    const pid_t child = static_cast<pid_t>(reinterpret_cast<intptr_t>(parameter));
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) return 0xC0000000u;
    }
    if (WIFEXITED(status)) return static_cast<DWORD>(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) return 0xC0000000u | static_cast<DWORD>(WTERMSIG(status));
    return 0xC0000000u;
}

// One end of an anonymous pipe. Its descriptor closes on exec, so a started
// program sees only the ends dup'ed onto its standard streams.
class PipeEnd final : public HandleObject {
public:
    PipeEnd(int fd, bool reading) : fd_(fd), reading_(reading) {}
    ~PipeEnd() override { closeDescriptor(); }
    bool close() override { return closeDescriptor(); }
    bool read(void* buffer, DWORD size, DWORD& done, OVERLAPPED*) override {
        if (!reading_) return fail(ERROR_ACCESS_DENIED);
        if (size == 0) return true;
        for (;;) {
            const ssize_t got = ::read(fd_, buffer, size);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) return fail(ERROR_INVALID_FUNCTION);
            if (got == 0) return fail(ERROR_BROKEN_PIPE);
            done = static_cast<DWORD>(got);
            return true;
        }
    }
    bool write(const void* buffer, DWORD size, DWORD& done, OVERLAPPED*) override {
        if (reading_) return fail(ERROR_ACCESS_DENIED);
        const auto* bytes = static_cast<const char*>(buffer);
        while (done < size) {
            const ssize_t put = ::write(fd_, bytes + done, size - done);
            if (put < 0 && errno == EINTR) continue;
            if (put < 0) return fail(errno == EPIPE ? ERROR_BROKEN_PIPE : ERROR_INVALID_FUNCTION);
            done += static_cast<DWORD>(put);
        }
        return true;
    }
    bool flush() override { return true; }
    int descriptor() const { return fd_; }

private:
    static bool fail(DWORD error) {
        SetLastError(error);
        return false;
    }
    bool closeDescriptor() {
        if (fd_ < 0) return true;
        const int result = ::close(fd_);
        fd_ = -1;
        return result == 0;
    }
    int fd_;
    bool reading_;
};

// Pipe ends named as standard handles become the program's streams.
void addStandardHandles(posix_spawn_file_actions_t& actions, const STARTUPINFO* startup) {
    if (startup == nullptr || (startup->dwFlags & STARTF_USESTDHANDLES) == 0) return;
    const HANDLE handles[3] = {startup->hStdInput, startup->hStdOutput, startup->hStdError};
    for (int stream = 0; stream < 3; ++stream) {
        if (handles[stream] == nullptr) continue;
        auto end = std::dynamic_pointer_cast<PipeEnd>(findHandle(handles[stream]));
        if (end) posix_spawn_file_actions_adddup2(&actions, end->descriptor(), stream);
    }
}

DWORD errorOfErrno(int error) {
    switch (error) {
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case EACCES: return ERROR_ACCESS_DENIED;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case ENOEXEC: return ERROR_BAD_FORMAT;
    default: return ERROR_INVALID_FUNCTION;
    }
}

}  // namespace

}  // namespace win32

extern "C" BOOL CreateProcess(LPCSTR application, LPSTR commandLine, LPSECURITY_ATTRIBUTES, LPSECURITY_ATTRIBUTES,
                              BOOL, DWORD, LPVOID environment, LPCSTR currentDirectory, LPSTARTUPINFO startup,
                              LPPROCESS_INFORMATION information) {
    std::vector<std::string> arguments = win32::splitCommandLine(commandLine != nullptr ? commandLine : "");
    const std::string name = application != nullptr ? application : (arguments.empty() ? "" : arguments.front());
    if (arguments.empty()) arguments.push_back(name);
    const std::string program = name.empty() ? std::string() : win32::findProgram(name);
    if (program.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return FALSE;
    }
    std::vector<std::string> environmentTexts = win32::environmentOf(static_cast<const char*>(environment));
    std::vector<char*> argv = win32::pointersOf(arguments);
    std::vector<char*> envp = win32::pointersOf(environmentTexts);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (currentDirectory != nullptr && *currentDirectory != '\0')
        posix_spawn_file_actions_addchdir_np(&actions, win32::resolvePath(currentDirectory).c_str());
    win32::addStandardHandles(actions, startup);
    pid_t child = 0;
    const int result = ::posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(),
                                     environment != nullptr ? envp.data() : environ);
    posix_spawn_file_actions_destroy(&actions);
    if (result != 0) {
        SetLastError(win32::errorOfErrno(result));
        return FALSE;
    }
    DWORD waiterId = 0;
    HANDLE waiter = CreateThread(nullptr, 0, win32::waitForChild, reinterpret_cast<LPVOID>(static_cast<intptr_t>(child)),
                                 0, &waiterId);
    if (information != nullptr) {
        information->hProcess = waiter;
        information->hThread = nullptr;
        information->dwProcessId = static_cast<DWORD>(child);
        information->dwThreadId = 0;
    } else {
        CloseHandle(waiter);
    }
    return TRUE;
}

extern "C" BOOL CreatePipe(HANDLE* readEnd, HANDLE* writeEnd, LPSECURITY_ATTRIBUTES, DWORD) {
    if (readEnd == nullptr || writeEnd == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    int fds[2] = {-1, -1};
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        SetLastError(win32::errorOfErrno(errno));
        return FALSE;
    }
    *readEnd = win32::registerHandle(std::make_shared<win32::PipeEnd>(fds[0], true));
    *writeEnd = win32::registerHandle(std::make_shared<win32::PipeEnd>(fds[1], false));
    return TRUE;
}

extern "C" BOOL GetExitCodeProcess(HANDLE process, LPDWORD exitCode) { return GetExitCodeThread(process, exitCode); }

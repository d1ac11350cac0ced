/*
 * Runs another program on a block of bytes and collects what it prints. runProgram puts the input
 * in a memory file, opens a pipe for the output, spawns the child, reads the pipe to its end and
 * then reaps the child. Because the input is complete before the child starts, the pipe is the one
 * stream that has to be served while it runs. Output counts when the read finished within its
 * limits and the child also exited with status 0.
 */
#include "ConverterProcess.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace imaging {
namespace {

// Covers the reading of the output as a whole, not each wait.
constexpr auto kTimeLimit = std::chrono::seconds(30);

// A file descriptor closed with its owner.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    // A copy would close the same number twice, and by then it could belong to another file.
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    void reset(int fd = -1) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
    }

private:
    int fd_;
};

// write may take fewer bytes than offered, so the loop goes on from where it stopped and repeats
// calls that a signal interrupted. Empty input succeeds at once.
bool writeAll(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        done += std::size_t(written);
    }
    return true;
}

// The input as a file in memory, read from its start: the program reads it
// at its own pace, and nothing here waits on a pipe it does not drain.
int inputFile(std::span<const std::uint8_t> input) {
    const int fd = ::memfd_create("converter-input", MFD_CLOEXEC);
    if (fd < 0) return -1;
    // Writing leaves the file position at the end, and the child shares that position. Without the
    // seek it would see an empty input.
    if (!writeAll(fd, input) || ::lseek(fd, 0, SEEK_SET) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Reads until the program closes its end; false past the limits.
bool readAll(int fd, std::size_t maxBytes, QByteArray& result) {
    // Fixed once before the loop, so output that trickles in cannot push the limit back.
    const auto deadline = std::chrono::steady_clock::now() + kTimeLimit;
    char buffer[65536];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd wanted{fd, POLLIN, 0};
        // poll also returns when the writer hangs up, and the read below then yields 0, which is
        // the normal end.
        const int ready = ::poll(&wanted, 1, int(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return false;
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) return true;
        // Checked before appending, so the result stays within maxBytes; exactly maxBytes is still
        // accepted.
        if (std::size_t(result.size()) + std::size_t(got) > maxBytes) return false;
        result.append(buffer, qsizetype(got));
    }
}

bool endedWell(pid_t child) {
    int status = 0;
    while (::waitpid(child, &status, 0) < 0)
        if (errno != EINTR) return false;
    // A child ended by a signal, including the SIGKILL from runProgram, did not exit and counts as
    // failed.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The program with the input file as its standard input and the pipe as its
// standard output, nothing else of ours open, and every signal at its default
// (a fuzzer's or the program's own handlers are not the converter's).
pid_t spawn(const std::vector<std::string>& command, int input, int output) {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    if (posix_spawn_file_actions_init(&actions) != 0) return -1;
    if (posix_spawnattr_init(&attributes) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return -1;
    }
    sigset_t all, none;
    sigfillset(&all);
    sigemptyset(&none);
    // The child carries out the file actions in the order they are added: both ends must be
    // duplicated to 0 and 1 before everything from 3 up is closed. Standard error is left as
    // inherited.
    const bool prepared = posix_spawn_file_actions_adddup2(&actions, input, 0) == 0 &&
                          posix_spawn_file_actions_adddup2(&actions, output, 1) == 0 &&
                          posix_spawn_file_actions_addclosefrom_np(&actions, 3) == 0 &&
                          posix_spawnattr_setsigdefault(&attributes, &all) == 0 &&
                          posix_spawnattr_setsigmask(&attributes, &none) == 0 &&
                          posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK) == 0;
    // The pointers refer to the strings in command, which must stay alive until posix_spawn
    // returns. The list has to end in a null pointer.
    std::vector<char*> arguments;
    for (const std::string& argument : command) arguments.push_back(const_cast<char*>(argument.c_str()));
    arguments.push_back(nullptr);
    pid_t child = -1;
    // posix_spawn does not search PATH, so the first argument must be a usable path. On failure
    // child is set back to -1, since its value is then unspecified.
    if (!prepared || posix_spawn(&child, arguments[0], &actions, &attributes, arguments.data(), environ) != 0) child = -1;
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return child;
}

}  // namespace

std::optional<QByteArray> runProgram(const std::vector<std::string>& command, std::span<const std::uint8_t> input,
                                     std::size_t maxBytes) {
    if (command.empty()) return std::nullopt;
    const Descriptor inputFd(inputFile(input));
    int fds[2];
    if (inputFd.get() < 0 || ::pipe2(fds, O_CLOEXEC) != 0) return std::nullopt;
    const Descriptor reading(fds[0]);
    Descriptor writing(fds[1]);
    const pid_t child = spawn(command, inputFd.get(), writing.get());
    // Our copy of the write end must be closed before reading. While it stays open the pipe has a
    // writer, and readAll would wait for the deadline instead of seeing the end.
    writing.reset();
    if (child < 0) return std::nullopt;
    QByteArray result;
    const bool complete = readAll(reading.get(), maxBytes, result);
    // The kill comes before the wait, because a child that is stuck or blocked on a full pipe
    // might not end by itself. The wait happens in both cases, so no zombie is left.
    if (!complete) ::kill(child, SIGKILL);
    const bool ended = endedWell(child);
    if (!complete || !ended || result.isEmpty()) return std::nullopt;
    return result;
}

}  // namespace imaging

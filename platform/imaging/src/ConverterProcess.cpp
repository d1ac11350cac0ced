#include "ConverterProcess.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PAV_CHILD_UNDER_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define PAV_CHILD_UNDER_ASAN 1
#endif
#ifdef PAV_CHILD_UNDER_ASAN
#include <sanitizer/common_interface_defs.h>
#endif

namespace imaging {
namespace {

// What the converter may take beyond what the process had mapped at the fork.
constexpr rlim_t kMemoryBudget = rlim_t(1) << 30;
constexpr auto kTimeLimit = std::chrono::seconds(30);

rlim_t mappedBytes() {
    unsigned long pages = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%lu", &pages) != 1) pages = 0;
        std::fclose(statm);
    }
    return rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE));
}

// In the child: a fault ends it quietly (no handler of the parent's, such as
// a fuzzer's crash report, runs for it), and its address space is bounded.
void prepareChild() {
    for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGPIPE}) std::signal(signal, SIG_DFL);
#ifdef PAV_CHILD_UNDER_ASAN
    __sanitizer_set_death_callback(nullptr);
#endif
    const rlim_t limit = mappedBytes() + kMemoryBudget;
    const rlimit bound{limit, limit};
    setrlimit(RLIMIT_AS, &bound);
}

bool writeAll(int fd, const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.constData() + done, std::size_t(bytes.size() - done));
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        done += written;
    }
    return true;
}

[[noreturn]] void runChild(int fd, const std::function<QByteArray()>& work) {
    prepareChild();
    const QByteArray result = work();
    // _exit: none of the parent's exit handlers or buffers belong to the child.
    _exit(!result.isEmpty() && writeAll(fd, result) ? 0 : 1);
}

// Reads until the child closes its end; false past the limits.
bool readAll(int fd, std::size_t maxBytes, QByteArray& result) {
    const auto deadline = std::chrono::steady_clock::now() + kTimeLimit;
    char buffer[65536];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd wanted{fd, POLLIN, 0};
        const int ready = ::poll(&wanted, 1, int(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return false;
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) return true;
        if (std::size_t(result.size()) + std::size_t(got) > maxBytes) return false;
        result.append(buffer, qsizetype(got));
    }
}

bool endedWell(pid_t child) {
    int status = 0;
    while (::waitpid(child, &status, 0) < 0)
        if (errno != EINTR) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

std::optional<QByteArray> runInChildProcess(const std::function<QByteArray()>& work, std::size_t maxBytes) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return std::nullopt;
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return std::nullopt;
    }
    if (child == 0) {
        ::close(fds[0]);
        runChild(fds[1], work);
    }
    ::close(fds[1]);
    QByteArray result;
    const bool complete = readAll(fds[0], maxBytes, result);
    ::close(fds[0]);
    if (!complete) ::kill(child, SIGKILL);
    const bool ended = endedWell(child);
    if (!complete || !ended) return std::nullopt;
    return result;
}

}  // namespace imaging

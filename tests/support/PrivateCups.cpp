/*
 * Runs a throwaway CUPS server whose one queue prints to a thread in this process, so that a test
 * can read back what was sent to the printer. The constructor starts everything and calls stop()
 * if a step fails. A job goes from cupsd over a loopback socket to receive(), which writes one
 * numbered file per connection, and documents() waits on the received_ counter. CUPS_SERVER is
 * changed for the whole process while the object lives, so that CUPS clients reach this server.
 */
#include "testsupport/PrivateCups.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <cstdlib>
#include <fstream>

extern char** environ;

namespace testsupport {

namespace fs = std::filesystem;

namespace {

// Returns the child's pid, or -1 if it could not be started. The argv pointers lead into the
// caller's strings, which must stay unchanged until posix_spawnp returns.
pid_t spawn(const std::vector<std::string>& arguments, const fs::path& log) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    // File actions run in the order they were added, so stderr is copied after stdout already
    // points at the log. O_APPEND lets successive tools share one log.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Gives the exit status: exit 3 gives 3, a death by signal gives -1. A negative pid is refused
// first because waitpid(-1) would reap some other child.
int waitFor(pid_t pid) {
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

constexpr const char* kPrinterDescription = "/usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd";

void writeFile(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }

}  // namespace

PrivateCups::PrivateCups(std::string queue) : queue_(std::move(queue)) {
    if (!start()) stop();
}

PrivateCups::~PrivateCups() { stop(); }

bool PrivateCups::start() {
    char pattern[] = "/tmp/pavcups-XXXXXX";
    // The comma operator stores the error text and then returns false; the later failures use the
    // same form.
    if (!mkdtemp(pattern)) return error_ = "no temporary folder", false;
    folder_ = pattern;
    // cupsd runs the backends as its own user, which must reach the spool.
    fs::permissions(folder_, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    for (const char* sub : {"spool", "tmp", "state", "cache", "log", "documents"}) fs::create_directory(folder_ / sub);
    const std::string root = folder_.string();
    writeFile(folder_ / "cupsd.conf", "Listen " + root + "/cups.sock\n"
              "LogLevel warn\nWebInterface No\nBrowsing No\nDefaultAuthType None\n"
              "<Location />\nOrder allow,deny\nAllow all\n</Location>\n"
              "<Policy default>\n<Limit All>\nOrder deny,allow\n</Limit>\n</Policy>\n");
    writeFile(folder_ / "cups-files.conf", "ServerRoot " + root + "\nRequestRoot " + root + "/spool\n"
              "TempDir " + root + "/tmp\nStateDir " + root + "/state\nCacheDir " + root + "/cache\n"
              "AccessLog " + root + "/log/access_log\nErrorLog " + root + "/log/error_log\n"
              "PageLog " + root + "/log/page_log\nSandboxing Relaxed\n");
    // The old value is kept before setenv replaces it, because stop() must put it back.
    hadServer_ = std::getenv("CUPS_SERVER") != nullptr;
    if (hadServer_) previousServer_ = std::getenv("CUPS_SERVER");
    setenv("CUPS_SERVER", (root + "/cups.sock").c_str(), 1);
    // The printer comes before cupsd because lpadmin below needs the port_ that it is given.
    if (!startPrinter()) return false;
    cupsd_ = spawn({"cupsd", "-f", "-c", root + "/cupsd.conf", "-s", root + "/cups-files.conf"}, folder_ / "log" / "cupsd");
    if (cupsd_ < 0) return error_ = "cupsd cannot be started (is cups installed?)", false;
    bool up = false;
    for (int attempt = 0; attempt < 100 && !up; ++attempt) {
        // A cupsd that has ended is reaped here, and -1 keeps stop() from signalling a pid that is
        // no longer its own.
        if (waitpid(cupsd_, nullptr, WNOHANG) == cupsd_) {
            cupsd_ = -1;
            return error_ = "cupsd ended at once; see " + root + "/log", false;
        }
        // lpstat runs only once the socket file exists, and finds the server through the
        // CUPS_SERVER set above.
        up = fs::exists(folder_ / "cups.sock") && run({"lpstat", "-r"}) == 0;
        if (!up) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (!up) return error_ = "cupsd does not answer", false;
    // A PDF printer's description gives the queue its papers, as a real
    // printer's has; CUPS then sends the pages on as PDF.
    if (run({"lpadmin", "-p", queue_, "-E", "-v", "socket://127.0.0.1:" + std::to_string(port_), "-P", kPrinterDescription, "-o", "PageSize=A4"}) != 0)
        return error_ = "lpadmin cannot add the queue", false;
    return true;
}

// The socket printer (AppSocket): every connection is one document.
bool PrivateCups::startPrinter() {
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The port stays 0, so the kernel picks a free one and getsockname reads it back.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener_, 4) != 0 || getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return error_ = "no socket for the printer", false;
    port_ = ntohs(address.sin_port);
    printer_ = std::thread([this] { receive(); });
    return true;
}

// Runs on the printer_ thread. Both polls time out after 100 ms so that stopping_ is noticed even
// when nothing connects or a sender falls silent.
void PrivateCups::receive() {
    while (!stopping_) {
        pollfd waiting{listener_, POLLIN, 0};
        if (poll(&waiting, 1, 100) <= 0) continue;
        const int connection = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) continue;
        std::string bytes;
        char buffer[65536];
        for (;;) {
            pollfd reading{connection, POLLIN, 0};
            if (poll(&reading, 1, 100) == 0) {
                if (stopping_) break;
                continue;
            }
            const ssize_t got = read(connection, buffer, sizeof buffer);
            if (got <= 0) break;
            bytes.append(buffer, std::size_t(got));
        }
        close(connection);
        const int number = received_ + 1;
        const fs::path file = folder_ / "documents" / ("document-" + std::to_string(number) + ".pdf");
        std::ofstream(file, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
        // Raised only after the file is written and closed, so that documents() does not list a
        // file still being written.
        received_ = number;
    }
}

// Returns what has arrived by the deadline, which may be fewer or more than count. A count of 0
// does not wait.
std::vector<fs::path> PrivateCups::documents(std::size_t count, std::chrono::seconds wait) const {
    const auto until = std::chrono::steady_clock::now() + wait;
    while (std::size_t(received_.load()) < count && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::vector<fs::path> files;
    for (int number = 1; number <= received_; ++number)
        files.push_back(folder_ / "documents" / ("document-" + std::to_string(number) + ".pdf"));
    return files;
}

int PrivateCups::run(const std::vector<std::string>& arguments) const {
    return waitFor(spawn(arguments, folder_ / "log" / "tools"));
}

// The order matters: cupsd ends first so that it sends nothing more, then the thread is joined,
// and only then is the listener it polls closed.
void PrivateCups::stop() {
    if (cupsd_ > 0) {
        kill(cupsd_, SIGTERM);
        waitFor(cupsd_);
        cupsd_ = -1;
    }
    stopping_ = true;
    if (printer_.joinable()) printer_.join();
    if (listener_ >= 0) close(listener_);
    listener_ = -1;
    if (hadServer_) setenv("CUPS_SERVER", previousServer_.c_str(), 1);
    else unsetenv("CUPS_SERVER");
    std::error_code ignored;
    // The folder is deleted only when started() holds; otherwise it stays, with the logs that an
    // error text may point to.
    if (!folder_.empty() && started()) fs::remove_all(folder_, ignored);
}

}  // namespace testsupport

/*
 * Drives real programs on an X display of their own, with xdotool as the hand on mouse and
 * keyboard. A Display starts Xvfb and reads the number it chose into name_, which then reaches
 * helpers and programs as DISPLAY. Short helpers go through run(), which collects their output
 * under a time limit, while lasting processes belong to a Program that ends its process group when
 * destroyed. Waits poll through waitUntil(), and failures are reported to GoogleTest instead of
 * thrown, so callers still get a 0 window or an empty text.
 */
#include "testsupport/RealInput.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <tuple>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <poll.h>
#include <sstream>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <type_traits>
#include <unistd.h>

#include "win32/registry.h"

extern char** environ;

namespace realinput {
namespace fs = std::filesystem;

namespace {

struct Output {
    // Stays -1 when there is no exit status to give: no pipe, no child, a death by signal or an
    // overrun limit.
    int status = -1;
    bool overdue = false;  // ended at its limit
    std::string text;
};

// The pointers lead into the strings of command, so the vector must outlive the exec call and not
// change before it. The closing null is what execvp stops at.
std::vector<char*> argvOf(std::vector<std::string>& command) {
    std::vector<char*> argv;
    for (std::string& part : command) argv.push_back(part.data());
    argv.push_back(nullptr);
    return argv;
}

// The child's side of a start: its own process group (so it is ended with
// what it starts), killed with the test program, the environment applied.
void prepareChild(const std::map<std::string, std::string>& environment, const fs::path& folder) {
    setpgid(0, 0);
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    for (const auto& [name, value] : environment) setenv(name.c_str(), value.c_str(), 1);
    // _exit skips the exit handlers and buffered output copied from the test program. Status 126
    // means the folder could not be entered; the callers use 127 when the command could not be
    // executed.
    if (!folder.empty() && chdir(folder.c_str()) != 0) _exit(126);
}

// An xdotool call that waits for an event (--sync: a window that takes the
// focus) waits for ever on a window that never takes it; it is ended then and
// reads as failed, so that the test's own waits keep their limits.
constexpr auto kEventLimit = 30s;
// Any other helper ends once the X server has answered, which on a machine
// busy with builds and other displays may take long: it is only ended when
// the server is plainly gone or hung.
constexpr auto kAnswerLimit = 300s;

// Runs a command to its end, or ends it at the limit, and collects what it
// printed.
Output run(std::vector<std::string> command, const std::map<std::string, std::string>& environment,
           std::chrono::milliseconds limit = kAnswerLimit) {
    int pipeFds[2];
    // Close-on-exec keeps the pipe's own descriptors out of the helper. The copy that dup2 makes
    // on its stdout does not carry the flag and stays open.
    if (pipe2(pipeFds, O_CLOEXEC) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        prepareChild(environment, {});
        dup2(pipeFds[1], STDOUT_FILENO);
        // xdotool's complaints (a window manager still starting) are noise here.
        if (const int devNull = open("/dev/null", O_WRONLY); devNull >= 0) dup2(devNull, STDERR_FILENO);
        std::vector<char*> argv = argvOf(command);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    // As long as the parent held a write end, the read loop would never see the end of the output.
    close(pipeFds[1]);
    Output output;
    if (pid < 0) {
        close(pipeFds[0]);
        return output;
    }
    const auto end = std::chrono::steady_clock::now() + limit;
    bool overdue = false;
    char buffer[4096];
    for (;;) {
        // The time left is worked out anew each round, so a helper that prints a little now and
        // then cannot stretch the limit. Less than a millisecond rounds down to 0 and counts as
        // overdue.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left <= 0ms) {
            overdue = true;
            break;
        }
        pollfd readable{pipeFds[0], POLLIN, 0};
        const int ready = poll(&readable, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) {
            // Only a poll that timed out, with 0, is an overrun. A poll error also ends the loop
            // but does not get the helper killed.
            overdue = ready == 0;
            break;
        }
        const ssize_t got = read(pipeFds[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        output.text.append(buffer, static_cast<std::size_t>(got));
    }
    close(pipeFds[0]);
    // The helper runs in a process group of its own, which goes with it.
    if (overdue) ::kill(-pid, SIGKILL);
    int status = 0;
    // The child is reaped on every path, after the kill where there was one, so no zombie is left.
    // A signal that interrupts the wait only repeats it.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    // A helper that exits with 1 gives 1; one killed by a signal or ended at its limit gives -1,
    // which no normal exit can produce.
    output.status = !overdue && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    output.overdue = overdue;
    return output;
}

std::string currentTestName() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    if (!info) return "realinput";
    std::string name = std::string(info->test_suite_name()) + "-" + info->name();
    for (char& c : name)
        if (c == '/') c = '_';
    return name;
}

}  // namespace

namespace {
// Shared reader for numbers and texts. The result is empty when the key or value is missing, when
// its type is not the wanted one, or when a number is not exactly four bytes long.
template <class Value>
std::optional<Value> readRegistry(HKEY root, const std::string& key, const std::string& value, DWORD wanted) {
    HKEY opened = nullptr;
    if (RegOpenKeyEx(root, key.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS) return std::nullopt;
    DWORD type = 0;
    DWORD size = 0;
    std::optional<Value> result;
    // The first query passes no buffer and only learns type and size; the second fetches the bytes
    // into a buffer of that size.
    if (RegQueryValueEx(opened, value.c_str(), nullptr, &type, nullptr, &size) == ERROR_SUCCESS && type == wanted) {
        std::string bytes(size, '\0');
        if (RegQueryValueEx(opened, value.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(bytes.data()), &size) ==
            ERROR_SUCCESS) {
            if constexpr (std::is_same_v<Value, std::string>) {
                // Going through c_str() cuts the text at its first null, so the terminator stored
                // with a REG_SZ does not end up in the result.
                result = std::string(bytes.c_str());
            } else if (size == sizeof(std::uint32_t)) {
                std::uint32_t number = 0;
                std::memcpy(&number, bytes.data(), sizeof number);
                result = number;
            }
        }
    }
    RegCloseKey(opened);
    return result;
}
}  // namespace

std::optional<std::uint32_t> userRegistryNumber(const std::string& key, const std::string& value) {
    return readRegistry<std::uint32_t>(HKEY_CURRENT_USER, key, value, REG_DWORD);
}

std::optional<std::uint32_t> machineRegistryNumber(const std::string& key, const std::string& value) {
    return readRegistry<std::uint32_t>(HKEY_LOCAL_MACHINE, key, value, REG_DWORD);
}

std::optional<std::uint32_t> classesRegistryNumber(const std::string& key, const std::string& value) {
    return readRegistry<std::uint32_t>(HKEY_CLASSES_ROOT, key, value, REG_DWORD);
}

std::optional<std::string> classesRegistryText(const std::string& key, const std::string& value) {
    return readRegistry<std::string>(HKEY_CLASSES_ROOT, key, value, REG_SZ);
}

// Asks the program for its paint count over a Unix socket named after its pid. An unset folder
// variable, a failed connection or a reply that is not a plain number gives an empty result.
std::optional<unsigned long> paintsOf(const Program& program) {
    const char* folder = std::getenv("PAVIMO_WINDOWS_FOLDER");
    if (folder == nullptr) return std::nullopt;
    const std::string path = std::string(folder) + "/" + std::to_string(program.pid()) + ".sock";
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path has a fixed size. Demanding a shorter path leaves room for the closing null, which
    // the zeroed address already holds.
    if (path.size() >= sizeof address.sun_path) return std::nullopt;
    std::memcpy(address.sun_path, path.c_str(), path.size());
    const int connection = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (connection < 0) return std::nullopt;
    // The five seconds apply to each read, so a program that accepts the connection but does not
    // answer cannot block the test for good.
    const timeval limit{5, 0};
    ::setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    std::string reply;
    if (::connect(connection, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::write(connection, "PAINTS\n", 7) == 7) {
        char c = 0;
        while (reply.size() < 32 && ::read(connection, &c, 1) == 1 && c != '\n') reply += c;
    }
    ::close(connection);
    // A reply of "42" and a newline gives 42; one with a sign, a space or a letter is turned down
    // before stoul sees it.
    if (reply.empty() || reply.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    return std::stoul(reply);
}

std::optional<std::string> userRegistryText(const std::string& key, const std::string& value) {
    return readRegistry<std::string>(HKEY_CURRENT_USER, key, value, REG_SZ);
}

fs::path programFolder() { return PAV_REALINPUT_BIN_DIR; }

fs::path screensFolder() {
    const fs::path folder = fs::path(PAV_REALINPUT_BIN_DIR).parent_path() / "screens";
    std::error_code ignored;
    fs::create_directories(folder, ignored);
    return folder;
}

Program::Program(Program&& other) noexcept { *this = std::move(other); }

Program& Program::operator=(Program&& other) noexcept {
    if (this != &other) {
        // The process held so far is ended before the other one is taken over, otherwise nobody
        // would end or reap it.
        kill();
        pid_ = other.pid_;
        ended_ = other.ended_;
        status_ = other.status_;
        // The source gives up its pid, so its destructor does not kill the process that has just
        // moved here.
        other.pid_ = -1;
        other.ended_ = true;
    }
    return *this;
}

Program::~Program() { kill(); }

// Collects the exit status once. After that the pid may belong to another process, so ended_ keeps
// waitpid from being called with it again.
void Program::reap(bool block) {
    if (pid_ <= 0 || ended_) return;
    int status = 0;
    const pid_t got = waitpid(pid_, &status, block ? 0 : WNOHANG);
    if (got != pid_) return;
    ended_ = true;
    // Exit codes are kept as they are and signals are negated: exit 3 gives 3, a death by SIGKILL
    // (9) gives -9.
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

// Polls the child first, so the answer is current and a process that has ended is reaped on the
// way. It is false too for a Program that holds no process.
bool Program::running() {
    reap(false);
    return pid_ > 0 && !ended_;
}

bool Program::waitForExit(std::chrono::milliseconds limit) {
    return Display::waitUntil([this] { return !running(); }, limit);
}

namespace {

// The processor time (user and system) a process has used, in clock ticks;
// empty when its /proc entry is gone or unreadable.
std::optional<long long> cpuTicksOf(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    // The name in parentheses may hold spaces and parentheses of its own.
    const std::size_t nameEnd = line.rfind(')');
    if (nameEnd == std::string::npos) return std::nullopt;
    std::istringstream fields(line.substr(nameEnd + 1));
    std::string field;
    long long user = -1, system = -1;
    // Counting starts at 3 because pid and name, the first two fields, lie before the cut. Fields
    // 14 and 15 are user and system time. Others may be letters or negative, so only these two
    // must be plain digits.
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        const bool number = field.find_first_not_of("0123456789") == std::string::npos;
        if ((i == 14 || i == 15) && !number) return std::nullopt;
        if (i == 14) user = std::stoll(field);
        if (i == 15) system = std::stoll(field);
    }
    if (user < 0 || system < 0) return std::nullopt;
    return user + system;
}

}  // namespace

// True only for a program that is alive and idle. It is false when the program ends, when its
// times cannot be read or when the limit passes first.
bool Program::waitUntilResting(std::chrono::milliseconds limit, std::chrono::milliseconds reading) {
    // Three readings in a row without a tick (of 100 a second): a program at
    // work gains some in every reading.
    constexpr int kStillReadings = 3;
    const auto end = std::chrono::steady_clock::now() + limit;
    std::optional<long long> last;
    int still = 0;
    while (running()) {
        const std::optional<long long> now = cpuTicksOf(pid_);
        if (!now) return false;
        // The first reading has nothing to compare with and counts as 0. Readings of 57, 57, 57,
        // 57 give 0, 1, 2, 3 and so true, while a 58 in between starts the count again.
        still = now == last ? still + 1 : 0;
        if (still >= kStillReadings) return true;
        last = now;
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(reading);
    }
    return false;
}

void Program::kill() {
    if (pid_ <= 0) return;
    if (!ended_) {
        ::kill(-pid_, SIGTERM);
        // The condition calls running(), which reaps the child as soon as it goes. Only one that
        // outlasts the three seconds is killed outright and then waited for without a limit.
        if (!Display::waitUntil([this] { return !running(); }, 3s)) {
            ::kill(-pid_, SIGKILL);
            reap(true);
        }
    }
    // What the program started in its group goes with it.
    ::kill(-pid_, SIGKILL);
    // Makes a second call, such as the destructor's after an explicit kill(), return at once.
    pid_ = -1;
}

Display::Display(bool withWindowManager, int width, int height) {
    // The server picks a free display number and writes it to the pipe.
    int pipeFds[2];
    // Made without close-on-exec on purpose: Xvfb must inherit the write end, whose number it gets
    // as the -displayfd argument.
    if (pipe(pipeFds) != 0) {
        ADD_FAILURE() << "no pipe for Xvfb";
        return;
    }
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    const pid_t pid = fork();
    if (pid == 0) {
        prepareChild({}, {});
        close(pipeFds[0]);
        const int devNull = open("/dev/null", O_WRONLY);
        if (devNull >= 0) dup2(devNull, STDERR_FILENO);
        std::vector<std::string> command{"Xvfb", "-displayfd", std::to_string(pipeFds[1]), "-screen", "0", screen,
                                         "-nolisten", "tcp", "-noreset"};
        std::vector<char*> argv = argvOf(command);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    // With the parent's write end closed, an Xvfb that dies early ends the read below, which
    // leaves number empty instead of hanging.
    close(pipeFds[1]);
    server_ = Program(pid);
    std::string number;
    char c = 0;
    while (read(pipeFds[0], &c, 1) == 1 && c != '\n') number += c;
    close(pipeFds[0]);
    if (number.empty()) {
        ADD_FAILURE() << "Xvfb did not start (is it installed? scripts/install-deps)";
        return;
    }
    name_ = ":" + number;
    if (!withWindowManager) return;
    // Needs name_ to be set already, since spawn() passes it on as DISPLAY.
    windowManager_ = Program(spawn({"openbox", "--sm-disable"}, {}, {}));
    // The window manager is up once it answers for the desktops.
    if (!waitUntil([this] { return run({"xdotool", "get_desktop"}, {{"DISPLAY", name_}}).status == 0; }, 120s))
        ADD_FAILURE() << "openbox did not start on " << name_;
}

Display::~Display() = default;

pid_t Display::spawn(const std::vector<std::string>& command, const std::map<std::string, std::string>& environment,
                     const fs::path& folder) {
    std::map<std::string, std::string> all = environment;
    // emplace adds DISPLAY only if the caller's environment has none, so a caller can still point
    // a program at another display.
    all.emplace("DISPLAY", name_);
    const pid_t pid = fork();
    if (pid == 0) {
        prepareChild(all, folder);
        std::vector<std::string> copy = command;
        std::vector<char*> argv = argvOf(copy);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}

Program Display::start(const std::string& program, const std::vector<std::string>& arguments,
                       const std::map<std::string, std::string>& environment, const fs::path& folder) {
    // A bare program name is looked up in the folder of the built programs, not on PATH; an
    // absolute path is taken as it is.
    const fs::path path = fs::path(program).is_absolute() ? fs::path(program) : programFolder() / program;
    std::vector<std::string> command{path.string()};
    command.insert(command.end(), arguments.begin(), arguments.end());
    std::map<std::string, std::string> all{
        {"QT_QPA_PLATFORM", "xcb"},
        // Third-party libraries' leaks stay suppressed as in the tests; ours are reported.
        {"LSAN_OPTIONS", std::string("suppressions=") + PAV_REALINPUT_SUPPRESSIONS + ":print_suppressions=0"},
    };
    // The caller's variables are applied last and so replace the defaults above, QT_QPA_PLATFORM
    // for instance.
    for (const auto& [name, value] : environment) all[name] = value;
    return Program(spawn(command, all, folder.empty() ? programFolder() : folder));
}

std::string Display::xdotool(const std::vector<std::string>& arguments, bool mustSucceed) {
    std::vector<std::string> command{"xdotool"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    // Whether --sync is among the arguments decides both the limit and the meaning of an overrun:
    // with it, the event did not come; without it, the server did not answer.
    const bool awaitsEvent = std::find(arguments.begin(), arguments.end(), "--sync") != arguments.end();
    const auto limit = awaitsEvent ? std::chrono::milliseconds(kEventLimit) : std::chrono::milliseconds(kAnswerLimit);
    const Output output = run(command, {{"DISPLAY", name_}}, limit);
    std::string shown;
    for (const std::string& part : arguments) shown += " " + part;
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(limit).count();
    // A server that gives no answer at all is a broken display, whoever asked.
    if (output.overdue && !awaitsEvent)
        ADD_FAILURE() << "xdotool" << shown << ": the X server " << name_ << " gave no answer in " << seconds
                      << " s (it hangs or is gone)";
    else if (mustSucceed && output.overdue)
        ADD_FAILURE() << "xdotool" << shown << " on " << name_ << ": the event it waits for did not come in "
                      << seconds << " s";
    else if (mustSucceed && output.status != 0)
        ADD_FAILURE() << "xdotool" << shown << " failed on " << name_ << " (exit status " << output.status << ")";
    return output.text;
}

std::vector<Window> Display::findWindows(const std::string& titlePattern) {
    std::vector<Window> found;
    // xdotool search exits with a failure when nothing matches, which is a normal answer here, so
    // success is not demanded. It prints one decimal window number per line.
    std::istringstream lines(xdotool({"search", "--onlyvisible", "--name", titlePattern}, false));
    for (std::string line; std::getline(lines, line);)
        if (!line.empty()) found.push_back(std::stoul(line));
    return found;
}

std::vector<Window> Display::windowsOf(const Program& program) {
    std::vector<Window> found;
    std::istringstream lines(xdotool({"search", "--onlyvisible", "--pid", std::to_string(program.pid())}, false));
    for (std::string line; std::getline(lines, line);)
        if (!line.empty()) found.push_back(std::stoul(line));
    return found;
}

// Waits until the program shows exactly one window and its title matches. Returns 0 after a
// screenshot and a test failure if that does not happen in time.
Window Display::waitForOnlyWindow(const Program& program, const std::string& titlePattern,
                                  std::chrono::milliseconds limit) {
    Window window = 0;
    waitUntil(
        [&] {
            const std::vector<Window> shown = windowsOf(program);
            const std::vector<Window> titled = findWindows(titlePattern);
            // Set anew in every round, so a window that matched alone earlier is not returned. Two
            // visible windows give 0 even if one has the right title, for instance while a
            // start-up window is still closing.
            window = shown.size() == 1 && std::find(titled.begin(), titled.end(), shown.front()) != titled.end()
                         ? shown.front()
                         : 0;
            return window != 0;
        },
        limit);
    if (window == 0) {
        screenshot("no-only-window");
        ADD_FAILURE() << "the program did not show one window alone titled like \"" << titlePattern << "\"";
    }
    return window;
}

Window Display::waitForWindow(const std::string& titlePattern, std::chrono::milliseconds limit) {
    Window window = 0;
    waitUntil(
        [&] {
            const std::vector<Window> found = findWindows(titlePattern);
            // With several matches the first one that xdotool lists is taken; the order is
            // xdotool's.
            if (!found.empty()) window = found.front();
            return window != 0;
        },
        limit);
    if (window == 0) {
        screenshot("no-window");
        ADD_FAILURE() << "no window titled like \"" << titlePattern << "\" showed";
    }
    return window;
}

bool Display::waitForNoWindow(const std::string& titlePattern, std::chrono::milliseconds limit) {
    return waitUntil([&] { return findWindows(titlePattern).empty(); }, limit);
}

std::string Display::title(Window window) {
    std::string text = xdotool({"getwindowname", std::to_string(window)}, false);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
}

std::string Display::property(Window window, const std::string& name) {
    const Output output = run({"xprop", "-id", std::to_string(window), name}, {{"DISPLAY", name_}});
    // The text is xprop's whole output line, property name included, not the bare value. A failed
    // call gives an empty text.
    return output.status == 0 ? output.text : std::string();
}

namespace {
// Reads only the two leading numbers; the sample below gives 190 and 160. A text in another form,
// such as the empty one of a failed call, leaves both at 0.
std::pair<int, int> pointerOf(const std::string& location) {
    // "x:190 y:160 screen:0 window:2097761"
    int x = 0;
    int y = 0;
    std::sscanf(location.c_str(), "x:%d y:%d", &x, &y);
    return {x, y};
}
}  // namespace

// xdotool's own geometry answer is off by the window manager's frame; the
// pointer moved to the window's origin tells where the window is.
Geometry Display::geometry(Window window) { return measure(window, true).value_or(Geometry{}); }

std::optional<Geometry> Display::shownGeometry(Window window) { return measure(window, false); }

// Takes the size from xdotool's shell output and the position from the pointer. With mustBeShown a
// failed call on the window is a test failure; without it, a missing window just gives an empty
// result.
std::optional<Geometry> Display::measure(Window window, bool mustBeShown) {
    Geometry geometry;
    bool sized = false;
    std::istringstream lines(xdotool({"getwindowgeometry", "--shell", std::to_string(window)}, mustBeShown));
    for (std::string line; std::getline(lines, line);) {
        const auto equals = line.find('=');
        if (equals == std::string::npos) continue;
        const std::string name = line.substr(0, equals);
        const int value = std::atoi(line.c_str() + equals + 1);
        // Lines look like WIDTH=640. sized records that a width came at all, so that no answer is
        // not taken for a window of size 0.
        if (name == "WIDTH") geometry.width = value, sized = true;
        if (name == "HEIGHT") geometry.height = value;
    }
    if (!sized) return std::nullopt;
    // The pointer is borrowed for the measurement, so its place is noted here and restored at the
    // end. The program may still see it pass over its window.
    const auto [oldX, oldY] = pointerOf(xdotool({"getmouselocation"}));
    xdotool({"mousemove", "--window", std::to_string(window), "0", "0"}, mustBeShown);
    // The pointer now sits on the window's point 0,0, so its place on the screen is the window's:
    // "x:190 y:160" gives x 190 and y 160.
    std::tie(geometry.x, geometry.y) = pointerOf(xdotool({"getmouselocation"}));
    xdotool({"mousemove", std::to_string(oldX), std::to_string(oldY)}, false);
    return geometry;
}

void Display::activate(Window window) {
    // windowactivate is a request to a window manager. On a display without one, the focus is set
    // directly with windowfocus.
    const bool managed = windowManager_.pid() > 0;
    xdotool({managed ? "windowactivate" : "windowfocus", "--sync", std::to_string(window)}, false);
    settle();
}

// Gives 0 when xdotool prints nothing, as when no window is active, and does not report a failure.
Window Display::activeWindow() {
    const std::string text = xdotool({"getactivewindow"}, false);
    return text.empty() ? 0 : std::stoul(text);
}

// Pointer moves go without xdotool's --sync: it waits until the pointer has
// left where it was, so a move to where the pointer already is (a second click
// at one place, a dialog that opens where the last one was) sat out xdotool's
// own 15 s limit and then read as done. The move needs no wait of its own:
// xdotool ends with a round trip through the server after the move, so the
// pointer is there when it returns.
void Display::moveTo(Window window, int x, int y) {
    xdotool({"mousemove", "--window", std::to_string(window), std::to_string(x), std::to_string(y)});
}

void Display::click(Window window, int x, int y, int button) {
    moveTo(window, x, y);
    xdotool({"click", std::to_string(button)});
    settle();
}

void Display::doubleClick(Window window, int x, int y, int button) {
    moveTo(window, x, y);
    // Both clicks go in one xdotool call, 60 ms apart, so that the start of a second helper cannot
    // stretch the gap beyond what counts as a double click.
    xdotool({"click", "--repeat", "2", "--delay", "60", std::to_string(button)});
    settle();
}

void Display::clickTimes(Window window, int x, int y, int times, int button) {
    moveTo(window, x, y);
    xdotool({"click", "--repeat", std::to_string(times), "--delay", "40", std::to_string(button)});
    settle();
}

// Returns without a pause and leaves the button down until release(); drag() adds its own settle()
// after it.
void Display::press(int button) { xdotool({"mousedown", std::to_string(button)}); }
void Display::release(int button) {
    xdotool({"mouseup", std::to_string(button)});
    settle();
}

void Display::drag(Window window, int fromX, int fromY, int toX, int toY, int steps) {
    moveTo(window, fromX, fromY);
    press(1);
    settle();
    // Goes in equal steps so that the program sees movement and not one jump. From 10 to 50 in 4
    // steps the stops are 20, 30, 40 and 50; multiplying before dividing makes the last one land
    // exactly on the target.
    for (int step = 1; step <= steps; ++step)
        moveTo(window, fromX + (toX - fromX) * step / steps, fromY + (toY - fromY) * step / steps);
    settle();
    release(1);
}

void Display::key(const std::string& keys) {
    std::vector<std::string> arguments{"key", "--clearmodifiers", "--delay", "40"};
    std::istringstream words(keys);
    // Blanks separate keys that are pressed one after the other, while a plus joins a chord:
    // "ctrl+a Delete" presses Ctrl+A and then Delete.
    for (std::string word; words >> word;) arguments.push_back(word);
    xdotool(arguments);
    settle();
}

// The key stays down across later calls until keyUp() is called with the same name, which allows a
// click with Shift held.
void Display::keyDown(const std::string& key) {
    xdotool({"keydown", key});
    settle();
}

void Display::keyUp(const std::string& key) {
    xdotool({"keyup", key});
    settle();
}

void Display::type(const std::string& text) {
    xdotool({"type", "--delay", "40", text});
    settle();
}

fs::path Display::screenshot(const std::string& name) {
    // The test's name is part of the file name, so tests do not overwrite each other's pictures;
    // the same name used twice within one test does.
    const fs::path file = screensFolder() / (currentTestName() + "-" + name + ".png");
    const Output output = run({(programFolder() / "pav_screen_grab").string(), file.string()},
                              {{"DISPLAY", name_}, {"QT_QPA_PLATFORM", "xcb"},
                               {"LSAN_OPTIONS", std::string("suppressions=") + PAV_REALINPUT_SUPPRESSIONS}});
    // An empty path tells the caller that no picture was made; the test is not failed for it.
    return output.status == 0 ? file : fs::path();
}

// The condition is tested before the clock, so it runs at least once even with a limit of 0. A
// condition that itself takes long, such as an xdotool call, can overrun the limit, as it is not
// interrupted.
bool Display::waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
        if (condition()) return true;
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(50ms);
    }
}

void Display::sync() {
    // A round trip through the server, then a moment for the program to take
    // what the server delivered.
    xdotool({"getmouselocation"}, false);
    settle();
}

// A fixed pause that checks nothing. A test that depends on a slower reaction has to wait for its
// result with waitUntil().
void Display::settle() { std::this_thread::sleep_for(150ms); }

}  // namespace realinput

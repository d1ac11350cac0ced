// Windows of the suite's other programs: each process with a top-level window
// serves a local socket in the user's own folder, where the others find its
// windows by class and post messages to them.
//
// Requests are one line each: "FIND class\tcaption" (an empty field matches
// any; answer: the window's number or 0) and "POST window\tmessage\twParam\t
// lParam", the message given as "#number" or by its registered name (answer 1
// or 0); "PAINTS" answers how many WM_PAINTs the process's windows were given.
#include "remote_windows.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <strings.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

#include "window_object.h"
#include "win32ui/dialog.h"
#include "win32ui/findwindow.h"
#include "win32ui/messages.h"

namespace win32::ui {
namespace {

constexpr std::size_t kLongestRequest = 1024;

// The user's folder for the sockets, made private; empty when it cannot be
// trusted (someone else's, or open to others). PAVIMO_WINDOWS_FOLDER names
// another one, so that a group of processes (a test and the programs it
// starts) can keep to themselves.
std::string socketFolder() {
    const char* chosen = std::getenv("PAVIMO_WINDOWS_FOLDER");
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::string base = runtime && *runtime ? runtime : "/tmp";
    const std::string folder =
        chosen && *chosen ? std::string(chosen) : base + "/pavimo-windows-" + std::to_string(getuid());
    ::mkdir(folder.c_str(), 0700);
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != getuid() ||
        (info.st_mode & 077) != 0)
        return {};
    return folder;
}

bool fillAddress(const std::string& path, sockaddr_un& address) {
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.c_str(), path.size());
    return true;
}

// A peer that stops answering holds up neither side for long.
void limitWaiting(int connection) {
    const timeval limit{2, 0};
    ::setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    ::setsockopt(connection, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
}

bool sameUser(int connection) {
    ucred peer{};
    socklen_t size = sizeof peer;
    return ::getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == getuid();
}

std::string readLine(int connection) {
    std::string line;
    char c = 0;
    while (line.size() < kLongestRequest && ::read(connection, &c, 1) == 1 && c != '\n') line += c;
    return line;
}

std::vector<std::string> fields(const std::string& text) {
    std::vector<std::string> out(1);
    for (char c : text)
        if (c == '\t')
            out.emplace_back();
        else
            out.back() += c;
    return out;
}

HWND findLocalWindow(const char* className, const char* caption) {
    for (HWND handle : allWindows()) {
        if (GetWindowLong(handle, GWL_STYLE) & WS_CHILD) continue;
        char text[256] = {};
        if (className && *className) {
            GetClassName(handle, text, sizeof text);
            if (strcasecmp(text, className) != 0) continue;
        }
        if (caption && *caption) {
            GetWindowText(handle, text, sizeof text);
            if (std::strcmp(text, caption) != 0) continue;
        }
        return handle;
    }
    return nullptr;
}

// Messages from WM_USER on cross with their two numbers. Of the others only
// a command without a control handle does (what a keyboard accelerator
// sends: notification 0, lParam 0), which presses the shown and enabled
// control of that id in the other process's top-level window; the rest carry pointers or
// handles of their own process.
bool crossesProcesses(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message >= WM_USER) return true;
    return message == WM_COMMAND && ((wParam >> 16) & 0xFFFF) == 0 && lParam == 0;
}

// A press from another process is one a user could make: the window's
// control of that id is there, shown and enabled.
bool pressable(HWND window, UINT message, WPARAM wParam) {
    if (message != WM_COMMAND) return true;
    HWND control = GetDlgItem(window, static_cast<int>(wParam & 0xFFFF));
    return control != nullptr && IsWindowVisible(control) && IsWindowEnabled(control);
}

UINT messageFromSpec(const std::string& spec) {
    if (spec.size() > 1 && spec[0] == '#') return static_cast<UINT>(std::stoul(spec.substr(1)));
    return RegisterWindowMessage(spec.c_str());
}

std::string answer(const std::string& request) {
    const auto space = request.find(' ');
    const std::string verb = request.substr(0, space);
    const auto parts = fields(space == std::string::npos ? std::string() : request.substr(space + 1));
    try {
        if (request == "PAINTS") return std::to_string(paintsDelivered());
        if (verb == "FIND" && parts.size() == 2)
            return std::to_string(reinterpret_cast<std::uintptr_t>(findLocalWindow(parts[0].c_str(), parts[1].c_str())));
        if (verb == "POST" && parts.size() == 4) {
            const auto window = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(std::stoull(parts[0])));
            const UINT message = messageFromSpec(parts[1]);
            const auto wParam = static_cast<WPARAM>(std::stoull(parts[2]));
            const auto lParam = static_cast<LPARAM>(std::stoll(parts[3]));
            if (!crossesProcesses(message, wParam, lParam) || !peekWindow(window) ||
                (GetWindowLong(window, GWL_STYLE) & WS_CHILD) || !pressable(window, message, wParam))
                return "0";
            return PostMessage(window, message, wParam, lParam) ? "1" : "0";
        }
    } catch (const std::exception&) {
    }
    return "0";
}

void serve(int listener) {
    for (;;) {
        const int connection = ::accept(listener, nullptr, nullptr);
        if (connection < 0) {
            if (errno == EINTR) continue;
            return;
        }
        limitWaiting(connection);
        if (sameUser(connection)) {
            const std::string reply = answer(readLine(connection)) + "\n";
            [[maybe_unused]] const auto written = ::write(connection, reply.data(), reply.size());
        }
        ::close(connection);
    }
}

std::string& ownSocketPath() {
    static std::string path;
    return path;
}

void removeOwnSocket() {
    if (!ownSocketPath().empty()) ::unlink(ownSocketPath().c_str());
}

// One request to another process's socket; empty when it does not answer.
std::string ask(const std::string& socketPath, const std::string& request) {
    sockaddr_un address{};
    if (!fillAddress(socketPath, address)) return {};
    const int connection = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (connection < 0) return {};
    limitWaiting(connection);
    std::string reply;
    if (::connect(connection, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        const std::string line = request + "\n";
        if (::write(connection, line.data(), line.size()) == static_cast<ssize_t>(line.size()))
            reply = readLine(connection);
    } else if (errno == ECONNREFUSED) {
        ::unlink(socketPath.c_str());  // left behind by a process that ended
    }
    ::close(connection);
    return reply;
}

struct RemoteWindow {
    std::string socketPath;
    std::uintptr_t number;
};

struct Proxies {
    std::mutex mutex;
    std::map<HWND, RemoteWindow> windows;
    std::uintptr_t next = 0x7F000010;
};

Proxies& proxies() {
    static Proxies* instance = new Proxies;
    return *instance;
}

HWND proxyFor(const std::string& socketPath, std::uintptr_t number) {
    Proxies& p = proxies();
    std::lock_guard lock(p.mutex);
    for (const auto& [handle, remote] : p.windows)
        if (remote.socketPath == socketPath && remote.number == number) return handle;
    const auto handle = reinterpret_cast<HWND>(p.next);
    p.next += 4;
    p.windows.emplace(handle, RemoteWindow{socketPath, number});
    return handle;
}

HWND findRemoteWindow(const char* className, const char* caption) {
    const std::string folder = socketFolder();
    if (folder.empty()) return nullptr;
    const std::string own = std::to_string(getpid()) + ".sock";
    // Other processes come and go meanwhile: the listing never throws.
    std::error_code error;
    std::vector<std::filesystem::path> sockets;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (it->path().filename().string() != own && it->path().extension() == ".sock") sockets.push_back(it->path());
    for (const auto& socket : sockets) {
        const std::string reply =
            ask(socket.string(), std::string("FIND ") + (className ? className : "") + "\t" + (caption ? caption : ""));
        if (reply.empty() || reply == "0") continue;
        try {
            return proxyFor(socket.string(), std::stoull(reply));
        } catch (const std::exception&) {
        }
    }
    return nullptr;
}

}  // namespace

std::vector<std::string>& registeredMessageNames() {
    static auto* names = new std::vector<std::string>;
    return *names;
}

std::mutex& registeredMessageMutex() {
    static auto* mutex = new std::mutex;
    return *mutex;
}

void announceWindowsToOtherProcesses() {
    static std::once_flag once;
    std::call_once(once, [] {
        const std::string folder = socketFolder();
        if (folder.empty()) return;
        const std::string path = folder + "/" + std::to_string(getpid()) + ".sock";
        sockaddr_un address{};
        if (!fillAddress(path, address)) return;
        const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (listener < 0) return;
        ::unlink(path.c_str());
        if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener, 8) != 0) {
            ::close(listener);
            return;
        }
        ownSocketPath() = path;
        std::atexit(removeOwnSocket);
        std::thread(serve, listener).detach();
    });
}

bool isRemoteWindow(HWND window) {
    Proxies& p = proxies();
    std::lock_guard lock(p.mutex);
    return p.windows.count(window) != 0;
}

BOOL postToRemoteWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    RemoteWindow remote;
    {
        Proxies& p = proxies();
        std::lock_guard lock(p.mutex);
        remote = p.windows.at(window);
    }
    std::string spec = "#" + std::to_string(message);
    if (message >= 0xC000) {
        std::lock_guard lock(registeredMessageMutex());
        const auto& names = registeredMessageNames();
        if (message - 0xC000u >= names.size()) return FALSE;
        spec = names[message - 0xC000u];
    } else if (!crossesProcesses(message, wParam, lParam)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const std::string reply = ask(remote.socketPath, "POST " + std::to_string(remote.number) + "\t" + spec + "\t" +
                                                          std::to_string(wParam) + "\t" + std::to_string(lParam));
    if (reply == "1") return TRUE;
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
}

}  // namespace win32::ui

extern "C" HWND FindWindow(LPCSTR className, LPCSTR windowName) {
    if (className && IS_INTRESOURCE(className)) return nullptr;
    if (HWND local = win32::ui::findLocalWindow(className, windowName)) return local;
    return win32::ui::findRemoteWindow(className, windowName);
}

extern "C" HWND FindWindowOfOtherProcesses(LPCSTR className, LPCSTR windowName) {
    if (className && IS_INTRESOURCE(className)) return nullptr;
    return win32::ui::findRemoteWindow(className, windowName);
}

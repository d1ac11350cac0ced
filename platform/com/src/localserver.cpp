#include <com/localserver.h>

#include "remote.h"

#include <win32/process.h>
#include <win32/registry.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <thread>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace com {
namespace {

// A server program that takes longer than this to listen is taken as failed.
constexpr auto kLongestStart = std::chrono::seconds(60);
constexpr auto kStartPoll = std::chrono::milliseconds(20);

bool fillAddress(const std::string& path, sockaddr_un& address) {
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.c_str(), path.size());
    return true;
}

bool sameUser(int socket) {
    ucred peer{};
    socklen_t size = sizeof peer;
    return ::getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == getuid();
}

std::string socketPath(REFCLSID clsid) {
    const std::string folder = localServerFolder();
    return folder.empty() ? std::string() : folder + "/" + guidText(clsid);
}

// A connected socket to a listener of the same user, or -1.
int connectTo(const std::string& path) {
    sockaddr_un address{};
    if (path.empty() || !fillAddress(path, address)) return -1;
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0) return -1;
    if (::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || !sameUser(socket)) {
        ::close(socket);
        return -1;
    }
    return socket;
}

// The program of the class, as LocalServer32 names it; empty when the class
// has none.
std::string serverProgram(REFCLSID clsid) {
    const std::string key = "CLSID\\" + guidText(clsid) + "\\LocalServer32";
    char value[1024] = {};
    LONG size = sizeof value;
    if (RegQueryValue(HKEY_CLASSES_ROOT, key.c_str(), value, &size) != ERROR_SUCCESS) return {};
    return value;
}

// The program's command line with the switch that tells it COM started it.
// A path that names an existing file whole is quoted, spaces and all.
std::string embeddingCommandLine(const std::string& program) {
    std::error_code ignored;
    const bool wholePath = !program.empty() && program.front() != '"' && std::filesystem::exists(program, ignored);
    return (wholePath ? win32::quoteArgument(program) : program) + " -Embedding";
}

HRESULT startServer(REFCLSID clsid, const std::string& path, int& socket) {
    const std::string program = serverProgram(clsid);
    if (program.empty()) return REGDB_E_CLASSNOTREG;
    std::string line = embeddingCommandLine(program);
    STARTUPINFO startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (!CreateProcess(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &started))
        return CO_E_SERVER_EXEC_FAILURE;
    const auto giveUp = std::chrono::steady_clock::now() + kLongestStart;
    HRESULT result = CO_E_SERVER_EXEC_FAILURE;
    while (std::chrono::steady_clock::now() < giveUp) {
        socket = connectTo(path);
        if (socket >= 0) {
            result = S_OK;
            break;
        }
        // A program that ended without listening will not listen.
        if (WaitForSingleObject(started.hProcess, 0) == WAIT_OBJECT_0) break;
        std::this_thread::sleep_for(kStartPoll);
    }
    CloseHandle(started.hProcess);
    return result;
}

// The connections this process opened, one per server, kept while in use.
struct ClientConnections {
    std::mutex lock;
    std::map<std::string, std::weak_ptr<remote::Connection>> byPath;
};
ClientConnections& clientConnections() {
    static auto* connections = new ClientConnections;  // used by threads that outlive main
    return *connections;
}

// The sockets this process listens on: a client of this process finds those
// classes inside it, never through its own socket.
struct OwnListeners {
    std::mutex lock;
    std::set<std::string> paths;
};
OwnListeners& ownListeners() {
    static auto* listeners = new OwnListeners;
    return *listeners;
}

bool listensHere(const std::string& path) {
    OwnListeners& own = ownListeners();
    std::lock_guard guard(own.lock);
    return own.paths.count(path) != 0;
}

}  // namespace

std::string localServerFolder() {
    const char* chosen = std::getenv("PAVIMO_COM_FOLDER");
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::string base = runtime && *runtime ? runtime : "/tmp";
    const std::string folder = chosen && *chosen ? std::string(chosen) : base + "/pavimo-com-" + std::to_string(getuid());
    ::mkdir(folder.c_str(), 0700);
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != getuid() ||
        (info.st_mode & 077) != 0)
        return {};
    return folder;
}

DWORD localServerProcessId(IUnknown* object) {
    remote::ProxyBase* proxy = remote::proxyOf(object);
    return proxy ? static_cast<DWORD>(proxy->connection().peerProcess()) : 0;
}

namespace localserver {

struct Listener {
    std::string path;
    int socket = -1;
    IUnknown* classObject = nullptr;
    std::thread accepting;
};

namespace {

void acceptLoop(Listener* listener);

}  // namespace

void serve(int socket, IClassFactory* classObject) {
    remote::Connection::start(socket, classObject, remote::findTable(IID_IClassFactory), false);
}

namespace {

void acceptLoop(Listener* listener) {
    for (;;) {
        const int connection = ::accept4(listener->socket, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) {
            if (errno == EINTR || errno == ECONNABORTED) continue;
            return;  // the listener was shut down
        }
        if (!sameUser(connection)) {
            ::close(connection);
            continue;
        }
        // The object of id 0 is the class object's factory interface.
        IClassFactory* factory = nullptr;
        if (FAILED(listener->classObject->QueryInterface(IID_IClassFactory, reinterpret_cast<void**>(&factory)))) {
            ::close(connection);
            continue;
        }
        serve(connection, factory);
        factory->Release();
    }
}

// Binds the class's socket; a file left by a server that ended is replaced,
// a live listener is left alone.
int bindSocket(const std::string& path) {
    sockaddr_un address{};
    if (path.empty() || !fillAddress(path, address)) return -1;
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (socket < 0) return -1;
        if (::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
            ::listen(socket, 16) == 0)
            return socket;
        const int failure = errno;
        ::close(socket);
        if (failure != EADDRINUSE) return -1;
        const int live = connectTo(path);
        if (live >= 0) {
            ::close(live);
            return -1;
        }
        ::unlink(path.c_str());
    }
    return -1;
}

}  // namespace

Listener* listen(REFCLSID clsid, IUnknown* classObject) {
    if (!classObject) return nullptr;
    const std::string path = socketPath(clsid);
    if (path.empty()) return nullptr;
    // Known as this process's own before anyone can connect to it, so that
    // a client here that connects at that moment still finds it ours.
    OwnListeners& own = ownListeners();
    {
        std::lock_guard guard(own.lock);
        if (!own.paths.insert(path).second) return nullptr;
    }
    const int socket = bindSocket(path);
    if (socket < 0) {
        std::lock_guard guard(own.lock);
        own.paths.erase(path);
        return nullptr;
    }
    auto* listener = new Listener;
    listener->path = path;
    listener->socket = socket;
    // The class table's reference outlives the listener; each connection
    // takes one of its own.
    listener->classObject = classObject;
    listener->accepting = std::thread(acceptLoop, listener);
    return listener;
}

void stop(Listener* listener) {
    if (!listener) return;
    {
        OwnListeners& own = ownListeners();
        std::lock_guard guard(own.lock);
        own.paths.erase(listener->path);
    }
    ::unlink(listener->path.c_str());
    ::shutdown(listener->socket, SHUT_RDWR);
    listener->accepting.join();
    ::close(listener->socket);
    delete listener;
}

namespace {

// With `ownRefused`, a socket this process listens on is not called through.
HRESULT classObjectThrough(REFCLSID clsid, REFIID riid, void** ppv, bool ownRefused) {
    *ppv = nullptr;
    const std::string path = socketPath(clsid);
    // Only a folder that others can enter gives no path: no server is looked
    // for there, and the caller learns why.
    if (path.empty()) return E_ACCESSDENIED;
    std::shared_ptr<remote::Connection> connection;
    {
        ClientConnections& connections = clientConnections();
        std::lock_guard guard(connections.lock);
        connection = connections.byPath[path].lock();
        if (connection && connection->closed()) connection.reset();
        if (!connection) {
            int socket = connectTo(path);
            if (socket < 0) {
                const HRESULT started = ownRefused ? startServer(clsid, path, socket) : REGDB_E_CLASSNOTREG;
                if (FAILED(started)) return started;
            }
            // This process may have begun to listen meanwhile.
            if (ownRefused && listensHere(path)) {
                ::close(socket);
                return REGDB_E_CLASSNOTREG;
            }
            connection = remote::Connection::start(socket, nullptr, nullptr, true);
            connections.byPath[path] = connection;
        }
    }
    channel::Writer args;
    args.guid(riid);
    std::vector<BYTE> reply;
    const HRESULT hr = connection->call(0, channel::kQueryInterface, args, reply);
    if (FAILED(hr)) return hr;
    channel::Reader in(reply);
    if (!connection->readInterface(in, ppv) || !in.finished() || !*ppv) {
        if (*ppv) static_cast<IUnknown*>(*ppv)->Release();
        *ppv = nullptr;
        connection->close();
        return RPC_X_BAD_STUB_DATA;
    }
    return hr;
}

}  // namespace

HRESULT getClassObject(REFCLSID clsid, REFIID riid, void** ppv) {
    *ppv = nullptr;
    return classObjectThrough(clsid, riid, ppv, true);
}

HRESULT connectClassObject(REFCLSID clsid, REFIID riid, void** ppv) {
    return classObjectThrough(clsid, riid, ppv, false);
}

}  // namespace localserver
}  // namespace com

/*
 * Gives POSIX sockets the Winsock start, stop, close and error calls. Errors of this layer are
 * kept per thread, while the startup count and the forced startup failure are shared by the whole
 * process.
 */
#include "win32/winsock.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <unistd.h>
#include <utility>

namespace {

thread_local int lastSocketError = 0;
std::atomic<int> startupFailure{0};
std::atomic<int> startupCount{0};

}  // namespace

namespace win32 {

int wsaErrorOf(int posixError) {
    switch (posixError) {
        case 0: return 0;
        case EINTR: return WSAEINTR;
        case EBADF: return WSAEBADF;
        case EACCES: return WSAEACCES;
        case EFAULT: return WSAEFAULT;
        case EINVAL: return WSAEINVAL;
        case EMFILE: return WSAEMFILE;
        case ENOTSOCK: return WSAENOTSOCK;
        // On Linux EWOULDBLOCK has the same number as EAGAIN, so this case covers both.
        case EAGAIN: return WSAEWOULDBLOCK;
        case EMSGSIZE: return WSAEMSGSIZE;
        case EADDRINUSE: return WSAEADDRINUSE;
        case EADDRNOTAVAIL: return WSAEADDRNOTAVAIL;
        case ENETUNREACH: return WSAENETUNREACH;
        case ECONNRESET: return WSAECONNRESET;
        case ECONNREFUSED: return WSAECONNRESET;
        case ENOBUFS: return WSAENOBUFS;
        case ETIMEDOUT: return WSAETIMEDOUT;
        case EHOSTUNREACH: return WSAEHOSTUNREACH;
        // Other errors keep their number above the base: EPIPE, 32 on Linux, becomes WSABASEERR +
        // 32.
        default: return WSABASEERR + posixError;
    }
}

// A non-zero error makes every WSAStartup fail with it, without raising the count, until 0 is set
// again.
void setWinsockStartupFailure(int error) { startupFailure = error; }

}  // namespace win32

extern "C" int WSAStartup(WORD versionRequested, LPWSADATA data) {
    // Failures are returned directly and not stored for WSAGetLastError.
    if (int failure = startupFailure.load()) return failure;
    if (data == nullptr) return WSAEFAULT;
    // The major version is in the low byte: 0x0101 asks for 1.1 and passes, 0x0001 asks for 1.0
    // and is refused.
    BYTE major = LOBYTE(versionRequested);
    BYTE minor = HIBYTE(versionRequested);
    if (major < 1 || (major == 1 && minor < 1)) return WSAVERNOTSUPPORTED;
    std::memset(data, 0, sizeof *data);
    data->wVersion = versionRequested;
    data->wHighVersion = MAKEWORD(2, 2);
    std::strcpy(data->szDescription, "POSIX sockets");
    std::strcpy(data->szSystemStatus, "Running");
    data->iMaxUdpDg = 65467;
    ++startupCount;
    return 0;
}

extern "C" int WSACleanup() {
    if (startupCount.load() <= 0) {
        lastSocketError = WSANOTINITIALISED;
        return SOCKET_ERROR;
    }
    --startupCount;
    return 0;
}

extern "C" int WSAGetLastError() {
    // Calls that the system carries out report through errno; calls of this
    // layer store their own error.
    return lastSocketError != 0 ? std::exchange(lastSocketError, 0) : win32::wsaErrorOf(errno);
}

extern "C" void WSASetLastError(int error) { lastSocketError = error; }

extern "C" int closesocket(SOCKET socket) {
    if (::close(socket) != 0) {
        lastSocketError = win32::wsaErrorOf(errno);
        return SOCKET_ERROR;
    }
    return 0;
}

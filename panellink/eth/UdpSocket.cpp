#include "panellink/UdpSocket.h"

#include <cerrno>
#include <cstring>
#include <netdb.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include "panellink/UdpFrame.h"
#include "win32/thread.h"

namespace panellink {

namespace {

// A dotted address, else a host name looked up by name.
bool resolveAddress(const std::string& address, sockaddr_in& out) {
    if (::inet_pton(AF_INET, address.c_str(), &out.sin_addr) == 1) return true;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(address.c_str(), nullptr, &hints, &found) != 0 || found == nullptr) return false;
    out.sin_addr = reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr;
    ::freeaddrinfo(found);
    return true;
}

}  // namespace

UdpSocket::~UdpSocket() { close(); }

std::string UdpSocket::resolveDotted(const std::string& address) {
    sockaddr_in resolved{};
    if (!resolveAddress(address, resolved)) return {};
    char text[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &resolved.sin_addr, text, sizeof text);
    return text;
}

bool UdpSocket::open() {
    if (isOpen()) return true;
    SOCKET s = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (s == INVALID_SOCKET) return false;
    int on = 1;
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_ANY);
    local.sin_port = 0;
    int stop = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (stop < 0 || ::setsockopt(s, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) != 0 ||
        ::bind(s, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
        if (stop >= 0) ::close(stop);
        closesocket(s);
        return false;
    }
    socket_ = s;
    stopSignal_ = stop;
    thread_ = CreateThread(nullptr, 0, &UdpSocket::threadBody, this, CREATE_SUSPENDED, nullptr);
    if (thread_ == nullptr) {
        close();
        return false;
    }
    SetThreadPriority(thread_, THREAD_PRIORITY_NORMAL);
    ResumeThread(thread_);
    return true;
}

void UdpSocket::close() {
    if (thread_ != nullptr) {
        uint64_t one = 1;
        [[maybe_unused]] auto written = ::write(stopSignal_, &one, sizeof one);
        // The thread uses this object, so it must be gone before the object
        // is: wait for it without the documented one-second limit.
        WaitForSingleObject(thread_, INFINITE);
        CloseHandle(thread_);
        thread_ = nullptr;
    }
    if (stopSignal_ >= 0) ::close(stopSignal_);
    stopSignal_ = -1;
    if (socket_ != INVALID_SOCKET) closesocket(socket_);
    socket_ = INVALID_SOCKET;
}

int UdpSocket::sendTo(const std::string& address, WORD port, const std::vector<BYTE>& datagram) {
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    if (!isOpen()) return WSAENOTSOCK;
    if (!resolveAddress(address, to)) return WSAHOST_NOT_FOUND;
    ssize_t sent = ::sendto(socket_, datagram.data(), datagram.size(), 0,
                            reinterpret_cast<sockaddr*>(&to), sizeof to);
    return sent == static_cast<ssize_t>(datagram.size()) ? 0 : win32::wsaErrorOf(errno);
}

void UdpSocket::reportPendingError() {
    int error = 0;
    socklen_t length = sizeof error;
    if (::getsockopt(socket_, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error != 0)
        onReceiveError({{}, {}, 0, win32::wsaErrorOf(error)});
}

DWORD UdpSocket::threadBody(LPVOID self) {
    static_cast<UdpSocket*>(self)->receiveLoop();
    return 0;
}

void UdpSocket::receiveLoop() {
    for (;;) {
        pollfd watched[2] = {{socket_, POLLIN, 0}, {stopSignal_, POLLIN, 0}};
        if (::poll(watched, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (watched[1].revents != 0) return;
        if (!(watched[0].revents & POLLIN)) {
            // A pending socket error would wake poll for ever: take it.
            if (watched[0].revents & POLLERR) reportPendingError();
            continue;
        }
        Datagram datagram;
        datagram.bytes.resize(kMaxDatagram);
        sockaddr_in from{};
        socklen_t fromLength = sizeof from;
        ssize_t n = ::recvfrom(socket_, datagram.bytes.data(), datagram.bytes.size(), MSG_TRUNC,
                               reinterpret_cast<sockaddr*>(&from), &fromLength);
        if (n < 0) {
            if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
                onReceiveError({{}, {}, 0, win32::wsaErrorOf(errno)});
            continue;
        }
        char text[INET_ADDRSTRLEN] = {};
        ::inet_ntop(AF_INET, &from.sin_addr, text, sizeof text);
        datagram.sender = std::strcmp(text, "0.0.0.1") == 0 ? "0.0.0.0" : text;
        datagram.senderPort = ntohs(from.sin_port);
        // A datagram larger than the buffer is a failed receive, as Windows
        // Sockets reports it; its bytes are never used.
        if (static_cast<std::size_t>(n) > datagram.bytes.size()) {
            datagram.bytes.clear();
            datagram.error = WSAEMSGSIZE;
            onReceiveError(std::move(datagram));
            continue;
        }
        datagram.bytes.resize(static_cast<std::size_t>(n));
        onReceive(std::move(datagram));
    }
}

}  // namespace panellink

/*
 * Gives a panel its descriptors and threads, and takes them down again. The constructor makes the
 * stop signal first, then startUdp and startSerial open their side and start a thread on it; the
 * destructor signals, joins and closes. waitUntil lets a test sleep until the threads note a
 * change.
 */
#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <pty.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include "PanelImpl.h"

namespace simpanel {

// Each panel gets its own loopback address: the process id picks the middle
// octets, a counter the last, so panels of tests running side by side never
// share the fixed port.
std::string nextLoopbackAddress(int attempt) {
    static std::atomic<int> counter{0};
    int pid = static_cast<int>(::getpid());
    // Stays within 2 to 251. Process id 0x1234 with counter and attempt at 0 gives 127.18.52.2.
    int last = (counter++ + attempt) % 250 + 2;
    return "127." + std::to_string((pid >> 8) & 0xFF) + "." + std::to_string(pid & 0xFF) + "." +
           std::to_string(last);
}

// Port 0 lets the system pick a free port. A failed bind closes the socket, so repeated attempts
// leave no descriptors behind.
int boundSocket(const std::string& ip, int port) {
    int s = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(static_cast<std::uint16_t>(port));
    ::inet_pton(AF_INET, ip.c_str(), &local.sin_addr);
    if (s < 0 || ::bind(s, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
        if (s >= 0) ::close(s);
        return -1;
    }
    return s;
}

SimPanel::SimPanel() : impl_(std::make_unique<Impl>()) {
    impl_->stopSignal = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    int pid = static_cast<int>(::getpid());
    static std::atomic<int> serial{0};
    impl_->macAddress = {0x00, 0x50, 0xC2, static_cast<std::uint8_t>(pid >> 8), static_cast<std::uint8_t>(pid),
                         static_cast<std::uint8_t>(++serial)};
    setModel(0x30, false);
}

SimPanel::~SimPanel() {
    // The flag is set before the signal, so a thread woken from poll finds it set and leaves its
    // loop. The descriptors are closed only after the joins, since the threads still use them
    // until then.
    impl_->stopping = true;
    std::uint64_t one = 1;
    [[maybe_unused]] auto written = ::write(impl_->stopSignal, &one, sizeof one);
    if (impl_->udpThread.joinable()) impl_->udpThread.join();
    if (impl_->serialThread.joinable()) impl_->serialThread.join();
    for (int fd : {impl_->udpSocket, impl_->impostorSocket, impl_->master, impl_->slave, impl_->stopSignal})
        if (fd >= 0) ::close(fd);
}

bool SimPanel::startUdp() {
    for (int attempt = 0; attempt < 20 && impl_->udpSocket < 0; ++attempt) {
        impl_->ip = nextLoopbackAddress(attempt);
        impl_->udpSocket = boundSocket(impl_->ip, 6918);
    }
    if (impl_->udpSocket < 0) return false;
    impl_->impostorSocket = boundSocket(impl_->ip, 0);
    // Started last, so the thread finds the address and both sockets in place.
    impl_->udpThread = std::thread([this] { impl_->serveUdp(); });
    return true;
}

std::string SimPanel::address() const { return impl_->ip; }

// Raw mode passes the protocol's control bytes through unchanged. The master doesn't block, so a
// reply nobody reads can't hold up the destructor's join. The slave stays open here, which keeps
// the terminal alive between links and lets hearsLineSpeed read its rate.
bool SimPanel::startSerial() {
    termios raw{};
    ::cfmakeraw(&raw);
    char name[256] = {};
    if (::openpty(&impl_->master, &impl_->slave, name, &raw, nullptr) != 0) return false;
    ::fcntl(impl_->master, F_SETFL, ::fcntl(impl_->master, F_GETFL) | O_NONBLOCK);
    impl_->slaveName = name;
    impl_->serialThread = std::thread([this] { impl_->serveSerial(); });
    return true;
}

std::string SimPanel::serialDevice() const { return impl_->slaveName; }

std::size_t SimPanel::exchangesEnded() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->exchangesEnded;
}

// Checks the condition at least once, and once more at the deadline. Only noted changes wake it:
// bytes sent, for example, are counted without a note and show up at the next change or the
// deadline.
bool SimPanel::waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit) const {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    std::unique_lock lock(impl_->mutex);
    for (;;) {
        // Read before the condition runs, so a change made during the check differs from this
        // count and the wait below ends at once instead of missing it.
        const std::uint64_t seen = impl_->changes;
        // The condition reads the panel through its public calls, which take
        // the lock themselves.
        lock.unlock();
        if (condition()) return true;
        lock.lock();
        if (!impl_->changed.wait_until(lock, deadline, [&] { return impl_->changes != seen; })) {
            lock.unlock();
            return condition();
        }
    }
}

}  // namespace simpanel

// The panel's end of MirNET: a request names a controller address in the
// protocol's own terms; the panel reads or writes its memory there and
// answers with the request's sequence number, a status and the data.
#include <arpa/inet.h>
#include <cerrno>
#include <condition_variable>
#include <map>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include "PanelImpl.h"
#include "simpanel/MirNETPanel.h"

namespace simpanel {

namespace {

// The fixed part of a request; the data of a write start at this offset.
constexpr std::size_t kRequestSize = 28;
constexpr std::size_t kHeaderSize = 15;
constexpr std::uint8_t kRead = 5;
constexpr std::uint8_t kWrite = 7;
constexpr std::uint8_t kStatusRefused = 3;

// An area of controller memory and a byte offset in it.
struct Place {
    std::vector<std::uint8_t> area;
    long offset = 0;
};

// Reads a little-endian 16-bit value: the bytes 0x34, 0x12 give 0x1234. Both bytes must exist.
unsigned word(const Bytes& a, int i) { return a[i] | (a[i + 1] << 8u); }

// Where the panel's gateway keeps the bytes an address record names. For the
// protocols whose records carry an area and an offset the bytes of one area
// are shared; any other record names a place of its own.
Place locate(std::uint8_t protocol, const Bytes& a) {
    // The protocol number leads every area key, so equal area bytes of two protocols do not share
    // memory. The record must have at least ten bytes, as the fallback below copies that many.
    switch (protocol) {
        case 22:
        case 138:  // area, sub-area, word offset in bytes
            return {{protocol, a[0], a[1]}, static_cast<long>(word(a, 2))};
        case 27:  // three area bytes, offset
            return {{protocol, a[0], a[1], a[2]}, static_cast<long>(word(a, 3))};
        case 101:
            return {{protocol, a[0], a[1], a[4], a[5], a[6]}, static_cast<long>(word(a, 2))};
        case 107:
            // Both words count bytes here: 100 and 6 give offset 106.
            if (a[1] == '0') return {{protocol, a[0], '0'}, static_cast<long>(word(a, 2) + word(a, 4))};
            // These three share one area, and the second word counts units of four bytes: 100 and
            // 6 give offset 124.
            if (a[1] >= '1' && a[1] <= '3')
                return {{protocol, a[0], '1'}, static_cast<long>(word(a, 2) + 4 * word(a, 4))};
            break;
        default:
            break;
    }
    Place own{{protocol}, 0};
    own.area.insert(own.area.end(), a.begin(), a.begin() + 10);
    return own;
}

}  // namespace

// `mutex` guards the memory, the faults, the recorded requests, the held replies and the change
// counter. The sockets are set before the thread starts and closed after it has ended, so the
// thread reads them without the lock.
struct MirNETPanel::Impl {
    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    std::string ip;
    std::uint16_t port = 0;
    int socket = -1;
    int impostor = -1;
    int stopSignal = -1;
    std::thread thread;
    // Area key, then byte offset, then value. Only bytes that were written have a cell; the rest
    // read as 0.
    std::map<std::vector<std::uint8_t>, std::map<long, std::uint8_t>> memory;
    Misbehaviour faults;
    std::vector<Bytes> requests;
    std::vector<std::pair<sockaddr_in, Bytes>> held;

    // Only grows, so a waiter can compare it with an earlier reading and notice a change it was
    // not yet waiting for.
    std::uint64_t changes = 0;
    // Marks a change; the caller holds `mutex`.
    void noteChange() {
        ++changes;
        changed.notify_all();
    }
    // Uses up one occurrence of a fault: a count of 2 fires twice and then stops, and zero or less
    // does not fire.
    static bool due(int& count) {
        if (count <= 0) return false;
        --count;
        return true;
    }
    void put(const Place& place, long offset, std::uint8_t value) { memory[place.area][place.offset + offset] = value; }
    std::uint8_t get(const Place& place, long offset) const {
        auto area = memory.find(place.area);
        if (area == memory.end()) return 0;
        auto cell = area->second.find(place.offset + offset);
        return cell == area->second.end() ? 0 : cell->second;
    }
    // The reply's status and data; the caller holds the lock.
    std::uint8_t serve(const Bytes& in, Bytes& data);
    void run();
    void send(int from, const sockaddr_in& to, const Bytes& bytes) const {
        ::sendto(from, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    }
};

// The request holds the protocol at byte 14, the command at 15, the access code at 16, the
// ten-byte address record at 17 to 26 and the length at 27. The caller must have checked that
// these 28 bytes are there.
std::uint8_t MirNETPanel::Impl::serve(const Bytes& in, Bytes& data) {
    const std::uint8_t protocol = in[14], command = in[15], access = in[16], length = in[27];
    const Bytes record(in.begin() + 17, in.begin() + 27);
    const Place place = locate(protocol, record);
    if (command == kRead) {
        // A bit is answered with the byte that holds it, as the value
        // conversion expects.
        if (access != 0x10 && access >= 8) return kStatusRefused;
        for (long k = 0; k < length; ++k) data.push_back(get(place, k));
        return 0;
    }
    // A write must bring all the data it announces: a length of 4 needs at least 32 bytes.
    if (command != kWrite || in.size() < kRequestSize + length) return kStatusRefused;
    if (access == 0x90) {
        for (long k = 0; k < length; ++k) put(place, k, in[kRequestSize + k]);
    } else if (access >= 0x80 && access < 0x88) {
        // The low three bits of the access code pick the bit: 0x83 gives mask 0x08. A nonzero data
        // byte sets it, zero clears it, and the other seven bits stay as they were.
        const std::uint8_t mask = static_cast<std::uint8_t>(1u << (access - 0x80));
        const std::uint8_t old = get(place, 0);
        put(place, 0, static_cast<std::uint8_t>(in[kRequestSize] ? old | mask : old & ~mask));
    } else {
        return kStatusRefused;
    }
    return 0;
}

void MirNETPanel::Impl::run() {
    for (;;) {
        pollfd fds[2] = {{socket, POLLIN, 0}, {stopSignal, POLLIN, 0}};
        // An interrupted poll leaves both revents at 0, so the loop simply polls again.
        if (::poll(fds, 2, -1) < 0 && errno != EINTR) return;
        // Looked at before the socket, so the destructor is not kept waiting by requests still
        // queued.
        if (fds[1].revents) return;
        if (!(fds[0].revents & POLLIN)) continue;
        Bytes in(600);
        sockaddr_in from{};
        socklen_t fromLength = sizeof from;
        const ssize_t n = ::recvfrom(socket, in.data(), in.size(), 0, reinterpret_cast<sockaddr*>(&from), &fromLength);
        if (n <= 0) continue;
        in.resize(static_cast<std::size_t>(n));
        std::unique_lock lock(mutex);
        // Recorded before any fault or length check, so requests that get no answer are counted
        // too.
        requests.push_back(in);
        noteChange();
        // A request shorter than its fixed part names nothing to answer.
        if (in.size() < kRequestSize || faults.alwaysSilent || due(faults.silent)) continue;
        Bytes data;
        // Served before the status fault applies, so a write answered as refused has still changed
        // the memory.
        std::uint8_t status = serve(in, data);
        if (due(faults.badStatus)) {
            status = kStatusRefused;
            data.clear();
        }
        // The reply opens with the request's first 13 bytes, then the sequence number from byte 13
        // and the status, 15 bytes in all before the data.
        Bytes reply(in.begin(), in.begin() + 13);
        reply.push_back(in[13]);
        reply.push_back(status);
        if (!due(faults.headerOnly)) reply.insert(reply.end(), data.begin(), data.end());
        // Drops the last data byte, or the status itself when the reply has no data.
        if (due(faults.cutShort) && reply.size() > 1) reply.pop_back();
        if (due(faults.holdBack)) {
            held.emplace_back(from, reply);
            // A second change for the same request, so that a waiter looking at heldCount() wakes
            // as well.
            noteChange();
            continue;
        }
        // The impostor socket has the panel's address but another port, so the reply comes from an
        // endpoint the client did not ask.
        const int out = due(faults.impostor) ? impostor : socket;
        if (due(faults.foreignSequence)) {
            Bytes stale = reply;
            // The XOR changes the number whatever it was: 0x01 becomes 0x5B. This stale reply goes
            // out ahead of the right one.
            stale[13] = static_cast<std::uint8_t>(stale[13] ^ 0x5A);
            send(out, from, stale);
        }
        // Decided while the lock is held, because the counters are shared; the sends that follow
        // need no lock.
        const bool twice = due(faults.repeat);
        lock.unlock();
        send(out, from, reply);
        if (twice) send(out, from, reply);
    }
}

MirNETPanel::MirNETPanel() : impl_(std::make_unique<Impl>()) {
    // Made here and not in start(), so the destructor has something to signal even if the panel
    // was never started.
    impl_->stopSignal = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
}

MirNETPanel::~MirNETPanel() {
    std::uint64_t one = 1;
    [[maybe_unused]] auto written = ::write(impl_->stopSignal, &one, sizeof one);
    // The thread must end before the descriptors are closed, since it polls and sends on them.
    if (impl_->thread.joinable()) impl_->thread.join();
    for (int fd : {impl_->socket, impl_->impostor, impl_->stopSignal})
        if (fd >= 0) ::close(fd);
}

bool MirNETPanel::start(std::uint16_t port) {
    // Tries up to 20 loopback addresses with the same port and keeps the first that can be bound.
    for (int attempt = 0; attempt < 20 && impl_->socket < 0; ++attempt) {
        impl_->ip = nextLoopbackAddress(attempt);
        impl_->socket = boundSocket(impl_->ip, port);
    }
    if (impl_->socket < 0) return false;
    impl_->port = port;
    // Port 0 lets the system choose a free port.
    impl_->impostor = boundSocket(impl_->ip, 0);
    // Started last, because run() reads the sockets without the lock.
    impl_->thread = std::thread([this] { impl_->run(); });
    return true;
}

std::string MirNETPanel::address() const { return impl_->ip; }
std::uint16_t MirNETPanel::port() const { return impl_->port; }

void MirNETPanel::setMemory(std::uint8_t protocol, const Bytes& addressRecord, const Bytes& bytes) {
    std::lock_guard lock(impl_->mutex);
    const Place place = locate(protocol, addressRecord);
    for (std::size_t k = 0; k < bytes.size(); ++k) impl_->put(place, static_cast<long>(k), bytes[k]);
}

Bytes MirNETPanel::memory(std::uint8_t protocol, const Bytes& addressRecord, std::size_t length) const {
    std::lock_guard lock(impl_->mutex);
    const Place place = locate(protocol, addressRecord);
    Bytes out;
    for (std::size_t k = 0; k < length; ++k) out.push_back(impl_->get(place, static_cast<long>(k)));
    return out;
}

void MirNETPanel::misbehave(const Misbehaviour& faults) {
    std::lock_guard lock(impl_->mutex);
    // Replaces the whole set, including counts not yet used up.
    impl_->faults = faults;
}

void MirNETPanel::releaseHeld() {
    std::vector<std::pair<sockaddr_in, Bytes>> replies;
    {
        std::lock_guard lock(impl_->mutex);
        // Emptied under the lock and sent outside it; a second call finds nothing to send unless
        // more replies were held meanwhile.
        replies.swap(impl_->held);
    }
    for (const auto& [to, reply] : replies) impl_->send(impl_->socket, to, reply);
}

std::vector<Bytes> MirNETPanel::requests() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->requests;
}

std::size_t MirNETPanel::requestCount() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->requests.size();
}

std::size_t MirNETPanel::heldCount() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->held.size();
}

bool MirNETPanel::waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit) const {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    std::unique_lock lock(impl_->mutex);
    for (;;) {
        // Read before the condition is checked, so a change made during the check ends the wait
        // below at once.
        const std::uint64_t seen = impl_->changes;
        // The condition runs unlocked because it may call requestCount() or heldCount(), which
        // take this same mutex.
        lock.unlock();
        if (condition()) return true;
        lock.lock();
        if (!impl_->changed.wait_until(lock, deadline, [&] { return impl_->changes != seen; })) {
            lock.unlock();
            // One last check at the deadline, so the result reflects the state at the end of the
            // wait.
            return condition();
        }
    }
}

}  // namespace simpanel

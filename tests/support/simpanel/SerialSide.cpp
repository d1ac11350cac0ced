// The panel's end of the serial block protocol, on a pseudo-terminal.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>
#include <poll.h>
#include <unistd.h>

#include "PanelImpl.h"

namespace simpanel {

namespace {

constexpr std::uint8_t STX = 0x02, ETX = 0x03, EOT = 0x04, ACK = 0x06, DLE = 0x10, DC2 = 0x12, NAK = 0x15,
                       SYN = 0x16;
constexpr int kByteWaitMs = 2000;
constexpr std::size_t kBlockSize = 128;

using Clock = std::chrono::steady_clock;

class Line {
public:
    Line(int fd, int stop, std::atomic<bool>& stopping, SimPanel::Impl& panel)
        : fd_(fd), stop_(stop), stopping_(stopping), panel_(panel) {}

    // One byte, or nothing after the wait (-1 waits for ever) or at stop.
    std::optional<std::uint8_t> get(int waitMs = kByteWaitMs) {
        // A byte that is there already was queued behind the one before it.
        bool queued = readable();
        for (;;) {
            if (stopping_) return std::nullopt;
            pollfd fds[2] = {{fd_, POLLIN, 0}, {stop_, POLLIN, 0}};
            int ready = ::poll(fds, 2, waitMs);
            if (ready == 0) return std::nullopt;
            if (ready < 0) {
                if (errno == EINTR) continue;
                return std::nullopt;
            }
            if (fds[1].revents) return std::nullopt;
            std::uint8_t b;
            ssize_t n = ::read(fd_, &b, 1);
            if (n == 1) {
                // A paced line hands the byte over once it has crossed.
                waitForLine(receiveFree_, queued);
                std::lock_guard lock(panel_.mutex);
                panel_.serialBytes.push_back(b);
                ++panel_.bytesReceived;
                panel_.noteChange();
                return b;
            }
            if (n < 0 && errno != EAGAIN && errno != EINTR) {
                // No one holds the far end open yet: try again shortly.
                ::usleep(1000);
            }
            queued = false;
        }
    }
    bool expect(std::uint8_t a, std::uint8_t b) {
        auto x = get();
        if (!x || *x != a) return false;
        auto y = get();
        return y && *y == b;
    }
    void put(std::initializer_list<std::uint8_t> bytes) { put(Bytes(bytes)); }
    void put(const Bytes& bytes) {
        std::size_t done = 0;
        const bool paced = byteTime() > std::chrono::nanoseconds(0);
        // A link that stopped reading leaves the pseudo-terminal full: the
        // panel gives up on the reply once it is told to stop.
        while (done < bytes.size() && !stopping_) {
            // A paced line sends one byte at a time, each once it has
            // crossed; the bytes after the first follow on at once.
            if (paced) waitForLine(sendFree_, done > 0);
            const std::size_t chunk = paced ? 1 : bytes.size() - done;
            ssize_t n = ::write(fd_, bytes.data() + done, chunk);
            if (n > 0) {
                done += static_cast<std::size_t>(n);
                std::lock_guard lock(panel_.mutex);
                panel_.bytesSent += static_cast<std::size_t>(n);
            } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
                return;
            } else {
                pollfd p{fd_, POLLOUT, 0};
                ::poll(&p, 1, 100);
            }
        }
    }

private:
    std::chrono::nanoseconds byteTime() const {
        std::lock_guard lock(panel_.mutex);
        return panel_.serialByteTime;
    }
    bool readable() const {
        pollfd p{fd_, POLLIN, 0};
        return ::poll(&p, 1, 0) == 1 && (p.revents & POLLIN);
    }
    // One byte's time on the line in one direction: a byte that follows
    // another on starts when that one has crossed, any other byte now (the
    // line was idle); it has crossed a byte time later. Following bytes count
    // from the deadline, not from the wake-up, so late wake-ups do not slow
    // a run of bytes below the line rate; a following byte that waited
    // longer than a byte time started no sooner than one byte time ago.
    void waitForLine(Clock::time_point& free, bool followsOn) {
        const auto byte = byteTime();
        if (byte <= std::chrono::nanoseconds(0)) return;
        const auto now = Clock::now();
        free = (followsOn ? std::max(free, now - byte) : now) + byte;
        std::this_thread::sleep_until(free);
    }

    int fd_;
    int stop_;
    std::atomic<bool>& stopping_;
    SimPanel::Impl& panel_;
    Clock::time_point receiveFree_{};
    Clock::time_point sendFree_{};
};

// The request bytes up to DLE EOT, with doubled DLE undone.
std::optional<Bytes> readRequest(Line& line) {
    Bytes request;
    for (;;) {
        auto b = line.get();
        if (!b) return std::nullopt;
        if (*b != DLE) {
            request.push_back(*b);
            continue;
        }
        auto next = line.get();
        if (!next) return std::nullopt;
        if (*next == EOT) return request;
        if (*next != DLE) return std::nullopt;
        request.push_back(DLE);
    }
}

// Splits the reply into blocks; a block may not be a lone DC2, which would
// read as the end marker.
std::vector<Bytes> blocksOf(const Bytes& reply) {
    std::vector<Bytes> blocks;
    for (std::size_t at = 0; at < reply.size(); at += kBlockSize)
        blocks.emplace_back(reply.begin() + at, reply.begin() + std::min(reply.size(), at + kBlockSize));
    if (blocks.size() > 1 && blocks.back() == Bytes{DC2}) {
        Bytes& previous = blocks[blocks.size() - 2];
        blocks.back().insert(blocks.back().begin(), previous.back());
        previous.pop_back();
    }
    return blocks;
}

bool sendReply(Line& line, const Bytes& reply) {
    line.put({STX});
    if (!line.expect(DLE, ACK)) return false;
    for (const Bytes& block : blocksOf(reply)) {
        Bytes escaped;
        for (std::uint8_t b : block) {
            escaped.push_back(b);
            if (b == DLE) escaped.push_back(DLE);
        }
        escaped.push_back(DLE);
        escaped.push_back(ETX);
        line.put(escaped);
        if (!line.expect(DLE, ACK)) return false;
        line.put({STX});
        if (!line.expect(DLE, ACK)) return false;
    }
    line.put({DC2, DLE, ETX});
    return line.expect(DLE, ACK);
}

// One exchange after the link's STX, up to its end or the first byte out
// of turn.
void serveRequest(Line& line, SimPanel::Impl& panel) {
    if (panel.staySilent()) return;
    if (!panel.hearsLineSpeed()) return;
    line.put({DLE, ACK});
    auto command = line.get();
    if (!command) return;
    line.put({STX});
    if (!line.expect(DLE, ACK)) return;
    line.put({SYN, DLE, ETX});
    if (!line.expect(DLE, ACK)) return;
    auto request = readRequest(line);
    if (!request) return;
    bool reject = false;
    {
        std::lock_guard lock(panel.mutex);
        if (panel.faults.nak > 0) {
            --panel.faults.nak;
            reject = true;
        }
    }
    if (reject) {
        line.put({DLE, NAK});
        return;
    }
    line.put({DLE, ACK});
    auto reply = panel.answer(*command, *request);
    if (!reply) return;
    panel.spoil(*reply);
    sendReply(line, *reply);
}

}  // namespace

void SimPanel::Impl::serveSerial() {
    Line line(master, stopSignal, stopping, *this);
    while (!stopping) {
        auto start = line.get(-1);
        if (!start) continue;
        if (auto modemAnswer = modemTakes(*start)) {
            line.put(*modemAnswer);
            continue;
        }
        if (*start != STX) continue;
        serveRequest(line, *this);
        std::lock_guard lock(mutex);
        ++exchangesEnded;
        noteChange();
    }
}

}  // namespace simpanel

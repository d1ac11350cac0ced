/*
 * Plays the controller's end of the download link on a background thread, over a loopback TCP
 * socket or a pseudo-terminal. Either serving loop collects one whole request and hands it to
 * answer(), which records it and builds the reply; the loop then adds its own framing, zero
 * padding on TCP and a CRC-16 on the serial line. The mutex guards the recorded frames and the
 * application data that the test and the thread share. Both start methods assign the same thread
 * member, so an object can serve only one side. The destructor stops and joins the thread before
 * it closes the descriptors.
 */
#include "IsagrafTargetSim.h"

#include <cstdlib>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace zedotest {

namespace {

// Writes the most significant byte first: value 7 with size 2 takes shifts 8 and 0 and appends 00
// 07.
void appendBig(std::vector<std::uint8_t>& bytes, std::uint32_t value, int size) {
    for (int shift = (size - 1) * 8; shift >= 0; shift -= 8) bytes.push_back(std::uint8_t(value >> shift));
}

// A timeout, a poll error and a hang-up without data all give false, so after true the next read
// has something to fetch.
bool waitReadable(int descriptor, int milliseconds) {
    pollfd watch{descriptor, POLLIN, 0};
    return ::poll(&watch, 1, milliseconds) > 0 && (watch.revents & POLLIN);
}

// Reads exactly `count` bytes unless the stop flag rises or the peer ends.
bool readExactly(int descriptor, std::uint8_t* buffer, std::size_t count, const std::atomic<bool>& stop) {
    std::size_t done = 0;
    while (done < count) {
        // Checked before each wait of at most 50 ms, so a silent peer can't hold up the join in
        // the destructor.
        if (stop) return false;
        if (!waitReadable(descriptor, 50)) continue;
        // A stream may deliver a message in pieces, so each read continues behind the bytes
        // already stored.
        const ssize_t got = ::read(descriptor, buffer + done, count - done);
        if (got <= 0) return false;
        done += std::size_t(got);
    }
    return true;
}

}  // namespace

IsagrafTargetSim::IsagrafTargetSim() = default;

IsagrafTargetSim::~IsagrafTargetSim() {
    // The order matters: the loops leave once they see the flag, and closing before the join would
    // pull the descriptors from under them.
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (listener_ >= 0) ::close(listener_);
    if (master_ >= 0) ::close(master_);
}

void IsagrafTargetSim::setApplication(int state, const IsagrafApplication& application) {
    std::lock_guard lock(mutex_);
    state_ = state;
    application_ = application;
}

// Kept aside until answer() sees a 'C' request that doesn't start with 'H'.
void IsagrafTargetSim::setApplicationAfterDownload(int state, const IsagrafApplication& application) {
    std::lock_guard lock(mutex_);
    stateAfter_ = state;
    applicationAfter_ = application;
}

std::vector<IsagrafTargetSim::Frame> IsagrafTargetSim::frames() const {
    std::lock_guard lock(mutex_);
    return frames_;
}

std::vector<std::vector<std::uint8_t>> IsagrafTargetSim::rawFrames() const {
    std::lock_guard lock(mutex_);
    return raw_;
}

// Copies the first three request bytes, so the reply carries the same letter and sequence number,
// then a zero and the payload length. The length is a single byte, which limits a payload to 255.
std::vector<std::uint8_t> IsagrafTargetSim::reply(const std::vector<std::uint8_t>& request,
                                                  const std::vector<std::uint8_t>& payload) const {
    std::vector<std::uint8_t> frame{request[0], request[1], request[2], 0, std::uint8_t(payload.size())};
    frame.insert(frame.end(), payload.begin(), payload.end());
    return frame;
}

std::vector<std::uint8_t> IsagrafTargetSim::answer(const std::vector<std::uint8_t>& request) {
    std::lock_guard lock(mutex_);
    const std::size_t length = request[4];
    // The length byte decides where the payload ends, because a TCP request arrives with its
    // padding.
    const std::vector<std::uint8_t> payload(request.begin() + 5, request.begin() + 5 + std::ptrdiff_t(length));
    frames_.push_back({request[1], request[3], payload});
    raw_.push_back(request);
    switch (request[1]) {
        case 'A':
            if (length == 1) {
                // After refuseChecks(1) the first one-byte 'A' request gets 0, 1, 0 and the next
                // one 0, 0, 0.
                if (refusedChecks_ > 0) {
                    --refusedChecks_;
                    return reply(request, {0, 1, 0});
                }
                return reply(request, {0, 0, 0});
            }
            if (length == 3 && payload[2] == 1) return reply(request, {0x0A, 0, 0});
            {
                // The state stands at index 4 and the zero-terminated name begins at index 10.
                std::vector<std::uint8_t> state{0x0A, 0, 0, 0, std::uint8_t(state_), 0, 0, 0, 0, 0};
                state.insert(state.end(), application_.name.begin(), application_.name.end());
                state.push_back(0);
                return reply(request, state);
            }
        case 'C':
            if (payload[0] == 'H') {
                std::vector<std::uint8_t> info{'H', 0, 0};
                appendBig(info, std::uint32_t(application_.version), 2);
                appendBig(info, application_.date, 4);
                appendBig(info, std::uint32_t(application_.crc), 4);
                return reply(request, info);
            }
            state_ = stateAfter_;  // the downloaded application now runs
            application_ = applicationAfter_;
            return reply(request, {'?', 0, 0});
        default:
            return reply(request, {0, 0});
    }
}

int IsagrafTargetSim::startTcp() {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port stays zero, so the system picks a free one, which getsockname() reads back.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), size) != 0 || ::listen(listener_, 4) != 0) return 0;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
    thread_ = std::thread([this] { serveTcp(); });
    return ntohs(address.sin_port);
}

// Serves one connection until it ends before accepting the next; a client that reconnects has to
// close its old connection first.
void IsagrafTargetSim::serveTcp() {
    while (!stop_) {
        if (!waitReadable(listener_, 50)) continue;
        const int connection = ::accept(listener_, nullptr, nullptr);
        if (connection < 0) continue;
        ++connections_;
        std::uint8_t request[kIsagrafFrameSize];
        while (readExactly(connection, request, sizeof request, stop_)) {
            // The request is read and dropped with the connection left open, so the client runs
            // into its own timeout.
            if (silent_) continue;
            std::vector<std::uint8_t> frame = answer(std::vector<std::uint8_t>(request, request + sizeof request));
            frame.resize(kIsagrafFrameSize, 0);
            // MSG_NOSIGNAL turns a peer that has gone into an error return; a SIGPIPE would end
            // the test process.
            if (::send(connection, frame.data(), frame.size(), MSG_NOSIGNAL) < 0) break;
        }
        ::close(connection);
    }
}

std::string IsagrafTargetSim::startSerial() {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) return {};
    const std::string device = ::ptsname(master_);
    thread_ = std::thread([this] { serveSerial(); });
    return device;
}

void IsagrafTargetSim::serveSerial() {
    std::uint8_t header[5];
    while (!stop_) {
        if (!readExactly(master_, header, sizeof header, stop_)) {
            if (!stop_) ::usleep(10000);  // nobody at the other end yet
            continue;
        }
        std::vector<std::uint8_t> request(header, header + 5);
        // Five header bytes, the payload and two CRC bytes: a one-byte payload makes 8.
        request.resize(5 + header[4] + 2);
        if (!readExactly(master_, request.data() + 5, header[4] + 2u, stop_)) continue;
        // The CRC covers header and payload and travels low byte first. A frame that fails the
        // check is neither answered nor recorded.
        const std::uint16_t crc = IsagrafCrc16(request.data(), 5 + header[4]);
        if (request[5 + header[4]] != std::uint8_t(crc) || request[6 + header[4]] != std::uint8_t(crc >> 8)) continue;
        if (silent_) continue;
        std::vector<std::uint8_t> frame = answer(request);
        const std::uint16_t replyCrc = IsagrafCrc16(frame.data(), frame.size());
        frame.push_back(std::uint8_t(replyCrc));
        frame.push_back(std::uint8_t(replyCrc >> 8));
        if (::write(master_, frame.data(), frame.size()) < 0) continue;
    }
}

}  // namespace zedotest

// The panel's end of the UDP protocol on port 6918.
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "PanelImpl.h"

namespace simpanel {

namespace {

struct Header {
    std::uint8_t mark, one, seqLow, seqHigh, type, status, lengthHigh, lengthLow;
};

Bytes datagram(std::uint8_t mark, std::uint16_t sequence, std::uint8_t type, std::uint8_t status,
               const Bytes& payload) {
    Bytes out{mark,
              1,
              static_cast<std::uint8_t>(sequence),
              static_cast<std::uint8_t>(sequence >> 8),
              type,
              status,
              static_cast<std::uint8_t>(payload.size() >> 8),
              static_cast<std::uint8_t>(payload.size())};
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

// The bytes sent, 0 when the datagram did not go.
std::size_t sendTo(int socket, const sockaddr_in& to, const Bytes& bytes) {
    const ssize_t sent =
        ::sendto(socket, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    return sent > 0 ? static_cast<std::size_t>(sent) : 0;
}

}  // namespace

void SimPanel::Impl::serveUdp() {
    auto nodeRecord = [this] {
        std::lock_guard lock(mutex);
        Bytes record{1, 3, 7, mode};
        in_addr address{};
        ::inet_pton(AF_INET, ip.c_str(), &address);
        auto* octets = reinterpret_cast<std::uint8_t*>(&address.s_addr);
        record.insert(record.end(), octets, octets + 4);
        record.insert(record.end(), subnet, subnet + 4);
        record.insert(record.end(), gateway, gateway + 4);
        record.insert(record.end(), macAddress.begin(), macAddress.end());
        return record;
    };
    auto send = [this](int socket, const sockaddr_in& to, const Bytes& bytes) {
        const std::size_t sent = sendTo(socket, to, bytes);
        std::lock_guard lock(mutex);
        bytesSent += sent;
    };
    while (!stopping) {
        pollfd fds[2] = {{udpSocket, POLLIN, 0}, {stopSignal, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0 && errno != EINTR) return;
        if (fds[1].revents) return;
        if (!(fds[0].revents & POLLIN)) continue;
        Bytes in(2048);
        sockaddr_in from{};
        socklen_t length = sizeof from;
        ssize_t n = ::recvfrom(udpSocket, in.data(), in.size(), 0, reinterpret_cast<sockaddr*>(&from), &length);
        if (n < 8) continue;
        in.resize(static_cast<std::size_t>(n));
        char senderText[INET_ADDRSTRLEN] = {};
        ::inet_ntop(AF_INET, &from.sin_addr, senderText, sizeof senderText);
        {
            std::lock_guard lock(mutex);
            datagrams.push_back(in);
            bytesReceived += in.size();
            senders.push_back(senderText);
            noteChange();
        }
        if (staySilent()) continue;
        std::uint16_t sequence = static_cast<std::uint16_t>(in[2] | (in[3] << 8));
        std::uint8_t type = in[4];
        std::size_t payloadLength = std::min<std::size_t>((in[6] << 8) | in[7], in.size() - 8);
        Bytes payload(in.begin() + 8, in.begin() + 8 + payloadLength);
        Bytes replyPayload;
        std::uint8_t mark = 0x01;
        switch (type) {
            case 0:
                mark = 0x81;
                replyPayload = nodeRecord();
                break;
            case 1: {
                std::lock_guard lock(mutex);
                replyPayload = {mode};
                break;
            }
            case 2: {
                bool announce;
                {
                    std::lock_guard lock(mutex);
                    if (!payload.empty()) mode = payload[0];
                    noteChange();
                    announce = faults.announceModes;
                }
                if (announce) send(udpSocket, from, datagram(0x81, 0, 0x80, 0, nodeRecord()));
                continue;
            }
            case 5: {
                auto reply = answer(in[5], payload);
                if (!reply) continue;
                spoil(*reply);
                replyPayload = *reply;
                break;
            }
            case 6: {
                std::lock_guard lock(mutex);
                if (payload.size() < 6 || !std::equal(macAddress.begin(), macAddress.end(), payload.begin()))
                    continue;
            }
                replyPayload = nodeRecord();
                break;
            case 7: {
                std::lock_guard lock(mutex);
                if (payload.size() >= 18 && std::equal(macAddress.begin(), macAddress.end(), payload.begin())) {
                    std::memcpy(subnet, payload.data() + 10, 4);
                    std::memcpy(gateway, payload.data() + 14, 4);
                }
                continue;
            }
            default:
                continue;
        }
        std::uint8_t status = 0;
        bool foreignFirst = false, impostor = false, oversized = false;
        {
            std::lock_guard lock(mutex);
            if (faults.badStatus > 0) {
                --faults.badStatus;
                status = 3;
            }
            if (faults.foreignSequence > 0) {
                --faults.foreignSequence;
                foreignFirst = true;
            }
            if (faults.impostor > 0) {
                --faults.impostor;
                impostor = true;
            }
            if (faults.oversized > 0) {
                --faults.oversized;
                oversized = true;
            }
        }
        Bytes reply = datagram(mark, sequence, static_cast<std::uint8_t>(type | 0x80), status, replyPayload);
        if (oversized) reply.resize(600, 0);
        if (foreignFirst) {
            Bytes stale = reply;
            stale[2] ^= 0x5A;
            send(udpSocket, from, stale);
        }
        send(impostor ? impostorSocket : udpSocket, from, reply);
    }
}

}  // namespace simpanel

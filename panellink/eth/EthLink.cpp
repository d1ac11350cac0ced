#include "panellink/EthLink.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "LinkSocket.h"
#include "panellink/EthLinkState.h"
#include "panellink/LinkTiming.h"
#include "win32/thread.h"
#include "win32/winsock.h"

namespace panellink {

namespace {

constexpr int kLastAttempt = 4;  // five sends in all
constexpr DWORD kModeChangeWait = 45000;

std::string formatted(const char* format, int value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Starts Windows Sockets 1.1 for a link; the error text when it cannot.
std::optional<std::string> startSockets() {
    WSADATA data{};
    if (WSAStartup(MAKEWORD(1, 1), &data) != 0) return "Fatal Error: Can't start WSA";
    if (data.wVersion != MAKEWORD(1, 1)) {
        WSACleanup();
        return "Fatal Error: WrongWSA version";
    }
    return std::nullopt;
}

std::string receiveErrorText(int error) {
    return error == WSAEWOULDBLOCK ? std::string("Error: no response") : formatted("Error: %d", error);
}

// The format request of a memory card keeps the wait given by the caller.
bool keepsCallerWait(BYTE type, std::span<const BYTE> payload) {
    return type == kDataLink && payload.size() > 11 && payload[10] == 2 && payload[11] == 4;
}

// Firmware versions compare as (major, minor): 6.10 is later than 5.80.
bool firmwareAtLeast(BYTE major, BYTE minor, BYTE wantedMajor, BYTE wantedMinor) {
    return major != wantedMajor ? major > wantedMajor : minor >= wantedMinor;
}

bool sameMac(const BYTE* a, const MacAddress& b) { return std::memcmp(a, b.data(), b.size()) == 0; }

MacAddress macOf(const NodeRecord& record) {
    MacAddress mac;
    std::memcpy(mac.data(), record.mac, mac.size());
    return mac;
}

}  // namespace

EthLink::EthLink()
    : modeEvent_(CreateEvent(nullptr, TRUE, FALSE, "ChangeMode")), socket_(std::make_unique<LinkSocket>()) {
    if (auto failure = startSockets()) {
        fatal_ = true;
        errorText_ = *failure;
    } else {
        socketsStarted_ = true;
    }
}

EthLink::~EthLink() {
    closeSocket();
    CloseHandle(modeEvent_);
    if (socketsStarted_) WSACleanup();
}

bool EthLink::ensureSocket() {
    if (fatal_) return false;
    if (ready_) return true;
    if (!socket_->open()) {
        setError("Fatal Error: Can't create socket");
        fatal_ = true;
        return false;
    }
    ready_ = true;
    return true;
}

void EthLink::closeSocket() {
    socket_->close();
    ready_ = false;
}

int EthLink::setTarget(const std::string& address) {
    if (!ensureSocket()) return kEthNotReady;
    std::lock_guard lock(mutex_);
    if (address != targetText_) targetMac_.reset();
    targetText_ = address;
    return kEthOk;
}

std::string EthLink::target() const {
    std::lock_guard lock(mutex_);
    return targetText_;
}

std::string EthLink::lastError() const {
    std::lock_guard lock(mutex_);
    return errorText_;
}

void EthLink::setError(const std::string& text) {
    std::lock_guard lock(mutex_);
    errorText_ = text;
}

void EthLink::setAnnouncementSink(AnnouncementSink sink) {
    std::lock_guard lock(mutex_);
    announcementSink_ = std::move(sink);
}

DWORD EthLink::firstWaitFor(BYTE messageType) {
    if (messageType == kModeQuery) return 3500;
    if (ethpanlink_sysid_res != 0) return 7000;
    const BYTE* id = ethpanlink_sysid_cacheptr;
    bool fastFlag = (id[37] & 0x80) != 0;
    switch (id[3]) {
        case 0x20: case 0x21: case 0x25: case 0x34: case 0x35:
            return 3500;
        case 0x3A: case 0x3B: case 0x3C:
            return fastFlag ? 3500 : 7000;
        case 0x46:
            if (!fastFlag) return 7000;
            return firmwareAtLeast(id[1], id[2], 5, 80) ? 2000 : 3500;
        default:
            return 7000;
    }
}

int EthLink::send(const std::string& address, const std::vector<BYTE>& datagram) {
    if (int error = socket_->sendTo(address, kPanelUdpPort, datagram)) {
        setError(formatted("Send error: %d", error));
        return kEthSendError;
    }
    return kEthOk;
}

std::optional<Datagram> EthLink::waitReply(DWORD milliseconds, bool& aborted) {
    using Clock = std::chrono::steady_clock;
    auto deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
        if (auto datagram = socket_->takeDatagram()) return datagram;
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return std::nullopt;
        HANDLE events[2] = {socket_->readEvent(), statusEvent()};
        DWORD woke = WaitForMultipleObjects(2, events, FALSE, static_cast<DWORD>(left));
        if (woke == WAIT_OBJECT_0 + 1) {
            aborted = true;
            return std::nullopt;
        }
    }
}

int EthLink::exchange(const std::string& target, BYTE type, BYTE status, std::span<const BYTE> payload,
                      std::vector<BYTE>& replyPayload, const ReplyCheck& check) {
    socket_->setListener(nullptr);
    if (!keepsCallerWait(type, payload)) {
        baseWait_ = firstWaitFor(type);
        waitStep_ = 1500;
    }
    // A request to one panel takes its reply only from that panel; a
    // broadcast takes the first fitting reply from any.
    const bool broadcast = target.empty();
    const std::string address = broadcast ? broadcastAddress() : target;
    const std::string expectedSender = broadcast ? std::string() : UdpSocket::resolveDotted(target);
    const WORD sequence = sequence_++;
    const auto datagram = buildDatagram(type, sequence, status, payload);
    socket_->discardQueued();
    if (int error = send(address, datagram)) return error;

    auto abortIfAsked = [&] {
        if (statusFlag() == 0) return false;
        setStatusFlag(0);
        ResetEvent(statusEvent());
        return true;
    };
    for (int attempt = 0;; ++attempt) {
        if (abortIfAsked()) return kEthAborted;
        bool aborted = false;
        bool failedAttempt = false;
        // Foreign datagrams do not restart the wait: it counts from the
        // attempt's start, so steady foreign traffic cannot hold a request.
        auto attemptEnd = std::chrono::steady_clock::now() +
                          std::chrono::milliseconds(scaledWait(baseWait_ + attempt * waitStep_));
        while (!failedAttempt) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(attemptEnd -
                                                                              std::chrono::steady_clock::now());
            auto received = waitReply(left.count() > 0 ? static_cast<DWORD>(left.count()) : 0, aborted);
            if (aborted || abortIfAsked()) return kEthAborted;
            if (!received) {
                setError("Error: timeout");
                if (attempt == kLastAttempt) return kEthNoReply;
                failedAttempt = true;
                break;
            }
            // A failed receive names its sender only when it was a datagram
            // too large; one from elsewhere is as foreign as any datagram.
            const bool senderKnown = !received->sender.empty();
            if (!broadcast && senderKnown &&
                (received->sender != expectedSender || received->senderPort != kPanelUdpPort))
                continue;
            if (received->error != 0) {
                setError(attempt == kLastAttempt ? std::string("Error: timeout") : receiveErrorText(received->error));
                if (attempt == kLastAttempt) return kEthNoReply;
                failedAttempt = true;
                break;
            }
            auto parsed = parseDatagram(received->bytes);
            if (!parsed || parsed->header.sequence != sequence) continue;
            if (check && !check(*parsed)) continue;
            if (parsed->header.status != 0) {
                if (attempt == kLastAttempt) {
                    setError("Error: rcd status ");
                    return kEthNoReply;
                }
                setError(formatted("Error: response status = %d", parsed->header.status));
                failedAttempt = true;
                break;
            }
            if (parsed->header.type != (type | kReplyFlag)) {
                setError(formatted("Error: response type = %d", parsed->header.type));
                return kEthWrongReply;
            }
            replyPayload.assign(parsed->payload.begin(), parsed->payload.end());
            return kEthOk;
        }
        if (int error = send(address, datagram)) return error;
    }
}

int EthLink::dataLink(BYTE command, std::span<const BYTE> request, std::size_t capacity,
                      std::vector<BYTE>& reply) {
    if (!ensureSocket()) return kEthNotReady;
    // A request that does not fit one datagram is refused whole: a cut one
    // would reach the panel as a different request.
    if (request.size() > kMaxPayload) {
        setError(formatted("Send error: %d", WSAEMSGSIZE));
        return kEthSendError;
    }
    std::vector<BYTE> payload;
    int result = exchange(target(), kDataLink, command, request, payload);
    if (result != kEthOk) return result;
    // Never more than the caller has room for, as on the serial route.
    if (payload.size() > capacity) payload.resize(capacity);
    reply = std::move(payload);
    return kEthOk;
}

int EthLink::queryMode(BYTE& mode) {
    if (!ensureSocket()) return kEthNotReady;
    std::vector<BYTE> payload;
    int result = exchange(target(), kModeQuery, 0, {}, payload,
                          [](const ParsedDatagram& reply) { return !reply.payload.empty() || reply.header.status != 0; });
    if (result == kEthOk) mode = payload[0];
    return result;
}

bool EthLink::learnTargetMac() {
    {
        std::lock_guard lock(mutex_);
        if (targetMac_) return true;
    }
    MacAddress mac;
    if (queryMacOfAddress(target(), mac) != kEthOk) return false;
    std::lock_guard lock(mutex_);
    targetMac_ = mac;
    return true;
}

int EthLink::changeMode(BYTE mode) {
    if (!ensureSocket()) return kEthNotReady;
    // The announcement of the new mode is believed only from this panel's
    // MAC, so learn it first.
    if (!learnTargetMac()) return kEthWrongReply;
    {
        std::lock_guard lock(mutex_);
        listenMac_ = targetMac_;
        expectedMode_ = mode;
        waitingForMode_ = true;
    }
    // Armed before the request goes out: a quick panel may announce its new
    // mode before the sender gets to wait.
    ResetEvent(modeEvent_);
    ResetEvent(statusEvent());
    socket_->setListener(this);
    BYTE payload[1] = {mode};
    int result = send(target(), buildDatagram(kModeChange, sequence_++, 0, payload));
    if (result == kEthOk) {
        HANDLE events[2] = {modeEvent_, statusEvent()};
        DWORD woke = WaitForMultipleObjects(2, events, FALSE, scaledWait(kModeChangeWait));
        result = woke == WAIT_OBJECT_0 ? kEthOk : woke == WAIT_OBJECT_0 + 1 ? kEthAborted : kEthWrongReply;
    }
    {
        std::lock_guard lock(mutex_);
        waitingForMode_ = false;
    }
    ResetEvent(modeEvent_);
    ResetEvent(statusEvent());
    return result;
}

int EthLink::sendModeChange(BYTE mode) {
    if (!ensureSocket()) return kEthNotReady;
    socket_->setListener(this);
    BYTE payload[1] = {mode};
    return send(target(), buildDatagram(kModeChange, sequence_++, 0, payload));
}

int EthLink::queryAddressOfMac(const MacAddress& mac, NodeRecord& node) {
    if (!ensureSocket()) return kEthNotReady;
    std::vector<BYTE> payload;
    // Sent to every panel: only the one with this MAC may answer it.
    int result = exchange({}, kAddressQuery, 0, mac, payload, [&](const ParsedDatagram& reply) {
        auto record = parseNodeRecord(reply.payload);
        return reply.header.status != 0 || (record && sameMac(record->mac, mac));
    });
    if (result == kEthOk) node = *parseNodeRecord(payload);
    return result;
}

int EthLink::setAddressOfMac(const MacAddress& mac, DWORD ip, DWORD subnet, DWORD gateway) {
    if (!ensureSocket()) return kEthNotReady;
    {
        std::lock_guard lock(mutex_);
        listenMac_ = mac;
    }
    socket_->setListener(this);
    std::vector<BYTE> payload(mac.begin(), mac.end());
    for (DWORD value : {ip, subnet, gateway}) {
        BYTE octets[4];
        std::memcpy(octets, &value, 4);
        payload.insert(payload.end(), octets, octets + 4);
    }
    payload.insert(payload.end(), 2, 0);
    return send(target(), buildDatagram(kAddressSet, sequence_++, 0, payload));
}

int EthLink::queryMacOfAddress(const std::string& address, MacAddress& mac) {
    if (!ensureSocket()) return kEthNotReady;
    auto wanted = parseDotted(UdpSocket::resolveDotted(address));
    std::vector<BYTE> payload;
    if (!wanted || exchange(address, kDiscovery, 0, {}, payload) != kEthOk) return kEthWrongReply;
    auto record = parseNodeRecord(payload);
    DWORD recordIp = 0;
    if (record) std::memcpy(&recordIp, record->ip, 4);
    if (!record || recordIp != *wanted) return kEthWrongReply;
    mac = macOf(*record);
    return kEthOk;
}

void EthLink::handlePacket(const Datagram& datagram) {
    auto parsed = parseDatagram(datagram.bytes);
    if (!parsed || parsed->header.type != (kDiscovery | kReplyFlag) || parsed->header.status != 0) return;
    if (parsed->header.mark != kAnnouncementMark) return;
    auto record = parseNodeRecord(parsed->payload);
    if (!record) return;
    AnnouncementSink sink;
    {
        std::lock_guard lock(mutex_);
        if (!listenMac_ || !sameMac(record->mac, *listenMac_)) return;
        if (datagram.sender.empty() || datagram.sender == "0.0.0.0") {
            std::cerr << " The Remote IP is empty in the IP header\n";
        } else {
            targetText_ = datagram.sender;
        }
        if (waitingForMode_ && record->mode == expectedMode_) SetEvent(modeEvent_);
        sink = announcementSink_;
    }
    if (sink) sink(*record, datagram.sender);
}

}  // namespace panellink

// One Ethernet link to a panel: a UDP socket with a receive thread, request
// framing, sequence numbers, retries with waits chosen by panel model, and the
// panel's mode and address management. The library keeps one for its exports;
// the node-selection logic makes its own.
//
// A reply counts only when it comes from the panel the request went to
// (address and port 6918) and repeats the request's sequence number; a
// panel's unsolicited announcement counts only from the MAC address of the
// panel the link talks to.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "ethpanlink_export.h"
#include "panellink/UdpFrame.h"
#include "win32/types.h"

namespace panellink {

struct Datagram;
class LinkSocket;

// Request results.
enum EthResult : int {
    kEthOk = 0,
    kEthNotReady = 1,
    kEthSendError = 2,
    kEthWrongReply = 4,
    kEthNoReply = 5,
    kEthAborted = 6,
};

class ETHPANLINK_EXPORT EthLink {
public:
    // Called on the receive thread for every announcement the link accepts
    // (node record, sender address), as the node-selection logic needs.
    using AnnouncementSink = std::function<void(const NodeRecord&, const std::string&)>;

    EthLink();
    virtual ~EthLink();
    EthLink(const EthLink&) = delete;
    EthLink& operator=(const EthLink&) = delete;

    // Creates the socket on first use; false when the link cannot work.
    bool ensureSocket();
    void closeSocket();
    bool isReady() const { return ready_; }

    // 1 when the socket cannot be set up (the target is then kept), else 0.
    int setTarget(const std::string& address);
    std::string target() const;
    void setBaseWait(DWORD milliseconds) { baseWait_ = milliseconds; }
    std::string lastError() const;

    // The data link: the serial request travels unchanged and the reply
    // payload comes back in `reply` (at most `capacity` bytes). A request
    // longer than one datagram's payload (544 bytes) is refused with the
    // send error and "Send error: 10040"; nothing is sent.
    int dataLink(BYTE command, std::span<const BYTE> request, std::size_t capacity,
                 std::vector<BYTE>& reply);
    int queryMode(BYTE& mode);
    // Switches the panel and waits up to 45 s for its announcement of the new
    // mode (configuration 0, operation 1).
    int changeMode(BYTE mode);
    // Sends a mode change without waiting (the node-selection logic).
    int sendModeChange(BYTE mode);
    int queryAddressOfMac(const MacAddress& mac, NodeRecord& node);
    int setAddressOfMac(const MacAddress& mac, DWORD ip, DWORD subnet, DWORD gateway);
    int queryMacOfAddress(const std::string& address, MacAddress& mac);

    void setAnnouncementSink(AnnouncementSink sink);

    // Entry of the receive thread while the link listens (mode change,
    // address set).
    virtual void handlePacket(const Datagram& datagram);

    // The first wait of a request of this type, by the cached panel model.
    static DWORD firstWaitFor(BYTE messageType);

private:
    using ReplyCheck = std::function<bool(const ParsedDatagram&)>;

    int exchange(const std::string& target, BYTE type, BYTE status, std::span<const BYTE> payload,
                 std::vector<BYTE>& replyPayload, const ReplyCheck& check = {});
    int send(const std::string& address, const std::vector<BYTE>& datagram);
    std::optional<Datagram> waitReply(DWORD milliseconds, bool& aborted);
    bool learnTargetMac();
    void setError(const std::string& text);

    bool fatal_ = false;
    bool socketsStarted_ = false;  // each started link ends its own start-up
    bool ready_ = false;
    WORD sequence_ = 0;
    DWORD baseWait_ = 7000;
    DWORD waitStep_ = 1500;
    HANDLE modeEvent_ = nullptr;
    std::unique_ptr<LinkSocket> socket_;

    mutable std::mutex mutex_;  // guards the fields the receive thread touches
    std::string errorText_ = "OK";
    std::string targetText_;
    std::optional<MacAddress> listenMac_;
    std::optional<MacAddress> targetMac_;
    bool waitingForMode_ = false;
    BYTE expectedMode_ = 0;
    AnnouncementSink announcementSink_;
};

}  // namespace panellink

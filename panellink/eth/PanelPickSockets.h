// The network side of the "Pick Panel" dialog: the dialog's own discovery
// socket and link, and the inbox through which their receive threads hand
// node records to the dialog's thread.
//
// Receive threads never call into the dialog: they queue the record and post
// one wake-up message, so closing the dialog (which waits for those threads)
// cannot dead-lock against a thread waiting for the dialog.
#pragma once

#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "panellink/UdpSocket.h"
#include "panellink/EthLink.h"
#include "panellink/UdpFrame.h"

struct HWND__;
using HWND = HWND__*;

namespace panellink {

// lParam of command 1025: a node record and the address it came from.
struct NodeAnnouncement {
    NodeRecord record;
    std::string ip;
};

class AnnouncementInbox {
public:
    // Posts `wakeMessage` to `dialog` when records wait; detached, records
    // are dropped.
    void attach(HWND dialog, UINT wakeMessage);
    void detach();
    void push(const NodeAnnouncement& announcement);
    std::vector<NodeAnnouncement> take();

private:
    // Bounded so that a flood of datagrams cannot grow it without end.
    static constexpr std::size_t kLimit = 256;

    std::mutex mutex_;
    HWND dialog_ = nullptr;
    UINT wakeMessage_ = 0;
    bool wakePosted_ = false;
    std::deque<NodeAnnouncement> queue_;
};

// A discovery reply worth listing: type 0x80, status 0, record byte 0
// nonzero and record byte 1 above 2.
std::optional<NodeRecord> listableDiscoveryReply(std::span<const BYTE> datagram);

// Sends the discovery broadcasts and hands every listable reply to the inbox.
class DiscoveryListener : public UdpSocket {
public:
    explicit DiscoveryListener(AnnouncementInbox& inbox) : inbox_(inbox) {}
    ~DiscoveryListener() override { close(); }

protected:
    void onReceive(Datagram datagram) override;

private:
    AnnouncementInbox& inbox_;
};

// The dialog's own link. While a panel switches mode it forwards that
// panel's announcements (mark 0x81, its MAC only) to the inbox.
class PickerLink : public EthLink {
public:
    explicit PickerLink(AnnouncementInbox& inbox) : inbox_(inbox) {}
    ~PickerLink() override { closeSocket(); }

    void watch(const MacAddress& mac);
    void handlePacket(const Datagram& datagram) override;

private:
    AnnouncementInbox& inbox_;
    std::mutex watchMutex_;
    std::optional<MacAddress> watched_;
};

}  // namespace panellink

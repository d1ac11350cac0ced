// The link's socket: received datagrams queue up for the requesting thread,
// which waits on the read event, or go to a listener on the receive thread.
#pragma once

#include <atomic>
#include <deque>
#include <mutex>
#include <optional>

#include "panellink/UdpSocket.h"

namespace panellink {

class EthLink;

class LinkSocket : public UdpSocket {
public:
    LinkSocket();
    ~LinkSocket() override;

    void setListener(EthLink* listener) { listener_ = listener; }
    HANDLE readEvent() const { return readEvent_; }
    std::optional<Datagram> takeDatagram();
    void discardQueued();

protected:
    void onReceive(Datagram datagram) override;
    // Failed receives wake the requesting thread like datagrams do.
    void onReceiveError(Datagram failure) override;

private:
    // Bounded so that a flood of foreign datagrams cannot grow it without end.
    static constexpr std::size_t kQueueLimit = 64;

    HANDLE readEvent_;
    std::atomic<EthLink*> listener_{nullptr};
    void enqueue(Datagram datagram);

    std::mutex queueMutex_;
    std::deque<Datagram> queue_;
};

}  // namespace panellink

/*
 * Receives datagrams on the socket's receive thread and either passes them straight to a listener
 * or queues them under a mutex and signals an event for a waiting thread.
 */
#include "LinkSocket.h"

#include "panellink/EthLink.h"
#include "win32/thread.h"

namespace panellink {

LinkSocket::LinkSocket() : readEvent_(CreateEvent(nullptr, FALSE, FALSE, nullptr)) {}

LinkSocket::~LinkSocket() {
    close();
    // The socket closes first because enqueue signals this handle.
    CloseHandle(readEvent_);
}

std::optional<Datagram> LinkSocket::takeDatagram() {
    std::lock_guard lock(queueMutex_);
    // A wake does not promise a datagram: discardQueued empties the queue but leaves the event
    // signalled.
    if (queue_.empty()) return std::nullopt;
    Datagram datagram = std::move(queue_.front());
    queue_.pop_front();
    return datagram;
}

void LinkSocket::discardQueued() {
    std::lock_guard lock(queueMutex_);
    queue_.clear();
}

void LinkSocket::onReceive(Datagram datagram) {
    if (EthLink* listener = listener_.load()) {
        listener->handlePacket(datagram);
        return;
    }
    enqueue(std::move(datagram));
}

void LinkSocket::onReceiveError(Datagram failure) {
    if (listener_.load() == nullptr) enqueue(std::move(failure));
}

void LinkSocket::enqueue(Datagram datagram) {
    {
        std::lock_guard lock(queueMutex_);
        // At 64 queued datagrams the oldest gives way to the new one.
        if (queue_.size() == kQueueLimit) queue_.pop_front();
        queue_.push_back(std::move(datagram));
    }
    SetEvent(readEvent_);
}

}  // namespace panellink

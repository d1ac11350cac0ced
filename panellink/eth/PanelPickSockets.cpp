/*
 * Filters datagrams on the receive threads and passes node records to the dialog's thread through
 * a bounded inbox. The discovery listener forwards each listable reply, while the link forwards
 * only marked announcements from the watched panel.
 */
#include "PanelPickSockets.h"

#include <cstring>
#include <utility>

#include "win32ui/messages.h"

namespace panellink {

void AnnouncementInbox::attach(HWND dialog, UINT wakeMessage) {
    std::lock_guard lock(mutex_);
    dialog_ = dialog;
    wakeMessage_ = wakeMessage;
    wakePosted_ = false;
}

void AnnouncementInbox::detach() {
    std::lock_guard lock(mutex_);
    dialog_ = nullptr;
    queue_.clear();
}

void AnnouncementInbox::push(const NodeAnnouncement& announcement) {
    std::lock_guard lock(mutex_);
    // At 256 waiting records the new one is dropped and the older ones stay.
    if (dialog_ == nullptr || queue_.size() >= kLimit) return;
    queue_.push_back(announcement);
    // One wake serves all records queued until take; if posting fails, the next push tries again.
    if (!wakePosted_) wakePosted_ = PostMessage(dialog_, wakeMessage_, 0, 0) != FALSE;
}

std::vector<NodeAnnouncement> AnnouncementInbox::take() {
    std::lock_guard lock(mutex_);
    // Cleared under the same lock that empties the queue, so a later record posts a new wake.
    wakePosted_ = false;
    std::vector<NodeAnnouncement> taken(std::make_move_iterator(queue_.begin()), std::make_move_iterator(queue_.end()));
    queue_.clear();
    return taken;
}

std::optional<NodeRecord> listableDiscoveryReply(std::span<const BYTE> datagram) {
    auto parsed = parseDatagram(datagram);
    if (!parsed || parsed->header.type != (kDiscovery | kReplyFlag) || parsed->header.status != 0)
        return std::nullopt;
    auto record = parseNodeRecord(parsed->payload);
    // PanelNodeList::applyReply tests the same conditions, so change both together.
    if (!record || record->present == 0 || record->kind <= 2) return std::nullopt;
    return record;
}

void DiscoveryListener::onReceive(Datagram datagram) {
    if (auto record = listableDiscoveryReply(datagram.bytes)) inbox_.push({*record, datagram.sender});
}

void PickerLink::watch(const MacAddress& mac) {
    std::lock_guard lock(watchMutex_);
    watched_ = mac;
}

void PickerLink::handlePacket(const Datagram& datagram) {
    // The base link sees every packet first, including those not forwarded below.
    EthLink::handlePacket(datagram);
    auto parsed = parseDatagram(datagram.bytes);
    if (!parsed || parsed->header.mark != kAnnouncementMark) return;
    auto record = listableDiscoveryReply(datagram.bytes);
    if (!record) return;
    {
        // Only the panel being switched may report its new mode.
        std::lock_guard lock(watchMutex_);
        if (!watched_ || std::memcmp(record->mac, watched_->data(), watched_->size()) != 0) return;
    }
    inbox_.push({*record, datagram.sender});
}

}  // namespace panellink

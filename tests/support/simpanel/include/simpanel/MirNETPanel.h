// A simulated panel's gateway side: it answers MirNET read and write requests
// from a memory kept per controller area, on a loopback address of its own,
// and can be told to misbehave (silent, a status, a cut reply, a repeated or
// held-back reply, a reply from another port).
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "simpanel/SimPanel.h"

namespace simpanel {

class MirNETPanel {
public:
    MirNETPanel();
    ~MirNETPanel();
    MirNETPanel(const MirNETPanel&) = delete;
    MirNETPanel& operator=(const MirNETPanel&) = delete;

    bool start(std::uint16_t port = 6917);
    std::string address() const;
    std::uint16_t port() const;

    // The memory at the place a 10-byte address record of the protocol names.
    void setMemory(std::uint8_t protocol, const Bytes& addressRecord, const Bytes& bytes);
    Bytes memory(std::uint8_t protocol, const Bytes& addressRecord, std::size_t length) const;

    void misbehave(const Misbehaviour& faults);
    // Sends the replies kept back by Misbehaviour::holdBack.
    void releaseHeld();

    // Every datagram taken, whole, in arrival order.
    std::vector<Bytes> requests() const;
    std::size_t requestCount() const;
    std::size_t heldCount() const;

    // Waits for a change (a request taken, a reply held) until the condition
    // holds; false when it still does not after `limit`.
    bool waitUntil(const std::function<bool()>& condition,
                   std::chrono::milliseconds limit = SimPanel::kPatience) const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace simpanel

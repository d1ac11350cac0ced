// A simulated operator panel. It keeps banks, modes, the identification
// record, data histories and a memory-card listing in memory, answers the
// serial block protocol over a pseudo-terminal and the UDP protocol on its
// own loopback address (port 6918), and can be told to misbehave.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace simpanel {

using Bytes = std::vector<std::uint8_t>;
using Mac = std::array<std::uint8_t, 6>;

// Faults to show; each count applies to that many of the coming requests.
struct Misbehaviour {
    int silent = 0;          // ignore the request entirely
    bool alwaysSilent = false;
    int nak = 0;             // serial: reject the request with DLE NAK
    int badChecksum = 0;     // flip the reply's last byte
    int cutShort = 0;        // drop the reply's last byte
    int foreignSequence = 0; // UDP: first send a copy with another sequence number
    int impostor = 0;        // UDP: answer from another port instead
    int badStatus = 0;       // UDP: answer with status 3
    int refuseBlocks = 0;    // block downloads answered "refused" (status 1)
    bool announceModes = true;  // UDP: announce a new mode after a mode change
};

struct ReceivedRequest {
    std::uint8_t command;
    Bytes request;
};

class SimPanel {
public:
    SimPanel();
    ~SimPanel();
    SimPanel(const SimPanel&) = delete;
    SimPanel& operator=(const SimPanel&) = delete;

    // The UDP side on a loopback address of this panel's own.
    bool startUdp();
    std::string address() const;
    // The serial side: the device path of the pseudo-terminal's far end.
    bool startSerial();
    std::string serialDevice() const;

    // State.
    void setIdentification(const Bytes& record);  // 65 bytes
    void setModel(std::uint8_t model, bool takes512, bool fastFlag = false);
    Mac mac() const;
    std::uint8_t mode() const;
    void setMode(std::uint8_t mode);
    // Bank contents, by area and type (bits 0-5), as one byte string in
    // window order: window w, offset o lands at (w - 1) * windowSize + o.
    Bytes bank(std::uint8_t area, std::uint8_t type, std::size_t windowSize) const;
    void setBank(std::uint8_t area, std::uint8_t type, std::size_t windowSize, const Bytes& contents);
    // Listings: trends (12, 140), events (15), alarms (16), card files (137).
    void setListing(std::uint8_t area, const Bytes& data);
    void setCardProperties(const Bytes& thirtyBytes);
    void setCardStatus(const Bytes& twentyNineBytes);

    // Replaces the faults to show.
    void misbehave(const Misbehaviour& faults);
    std::vector<ReceivedRequest> requests() const;
    std::vector<Bytes> datagrams() const;
    Bytes serialBytes() const;
    std::vector<std::string> datagramSenders() const;

    // Used by the two sides.
    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace simpanel

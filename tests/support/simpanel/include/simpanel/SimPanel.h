// A simulated operator panel. It keeps banks, modes, the identification
// record, data histories and a memory-card listing in memory, answers the
// serial block protocol over a pseudo-terminal and the UDP protocol on its
// own loopback address (port 6918), and can be told to misbehave.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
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
    int silentAfter = -1;    // answer this many more requests, then none (a panel that stops answering)
    int nak = 0;             // serial: reject the request with DLE NAK
    int badChecksum = 0;     // flip the reply's last byte
    int cutShort = 0;        // drop the reply's last byte
    int shortData = 0;       // drop the last byte before the checksum, which stays right
    int foreignSequence = 0; // UDP: first send a copy with another sequence number
    int impostor = 0;        // UDP: answer from another port instead
    int badStatus = 0;       // UDP: answer with status 3
    int oversized = 0;       // UDP: pad the reply past the largest datagram (552 bytes)
    int refuseBlocks = 0;    // block downloads answered "refused" (status 1)
    bool announceModes = true;  // UDP: announce a new mode after a mode change
    int repeat = 0;          // MirNET: send the reply twice
    int headerOnly = 0;      // MirNET: a reply of the 15 header bytes alone
    int holdBack = 0;        // MirNET: keep the reply until releaseHeld()
};

// A modem in front of the panel's serial side. In command mode it takes
// lines ending in CR: a dial command (AT...D...) gets `dialAnswer`, any other
// command `commandAnswer`, each framed in CR LF as modems send them; an empty
// answer means the modem stays mute. An answer starting with "CONNECT" puts
// the modem on line: from then on the bytes go to the panel, until "+++"
// brings the modem back to command mode (answered "OK").
struct ModemAnswers {
    std::string commandAnswer = "OK";
    std::string dialAnswer = "CONNECT 19200";
    // Characters of line noise sent before the dial answer.
    std::size_t noiseBeforeDialAnswer = 0;
};

// The command bytes an old panel answers (the transfer options give them).
struct OldPanelCommands {
    std::uint8_t check = 0x31;
    std::uint8_t window = 0x32;
    std::uint8_t start = 0x33;
    std::uint8_t windowUpload = 0x34;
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
    // A file of the memory card, read by its number as area-9 blocks of
    // kind 0x40 (parameter 3) with the number as parameter 4, in windows of
    // 16 KB.
    void setCardFile(std::uint8_t number, const Bytes& contents);
    // What block downloads to area 9 wrote with parameters 3 and 4 (the card
    // file kind and its number), in windows of 32 KB: window w, offset o at
    // (w - 1) * 32768 + o. The area's bank (above) holds them too.
    Bytes cardWrite(std::uint8_t parameter3, std::uint8_t parameter4) const;
    // Protects the project for upload with this password (flags byte 58 bit
    // 0); the password sent with PutUploadPassword sets bit 1 when it is
    // right, and an empty one clears bit 1.
    void setUploadPassword(const std::string& password);
    // The application resource block (64 bytes are answered).
    void setApplicationResource(const Bytes& record);
    // The recipe description (bank 13), read block by block: the block
    // number stands where the offset does, and the block holding the last
    // byte carries its length as end mark (the 16-bit one after 0xFF when
    // the identification allows 512-byte blocks).
    void setRecipeDescription(const Bytes& description);

    // Bytes of a configuration area (bank type 4, window 0) from `offset` on:
    // the protected-area file at 64, the start-up language at 140.
    void setConfigurationBlock(std::uint8_t area, std::size_t offset, const Bytes& bytes);
    Bytes configurationBlock(std::uint8_t area) const;
    // Acts as an old panel: it answers no identification or resource
    // request, answers the configuration check with `configuration` (10
    // bytes), stores window downloads and takes the start command.
    void actAsOldPanel(const Bytes& configuration, OldPanelCommands commands = {});
    // What the old panel's window downloads wrote: window w, offset o at
    // (w - 1) * 32768 + o.
    Bytes oldPanelMemory() const;
    // What the old panel's window uploads read; a window block is answered
    // with the bytes the memory holds there (none past its end).
    void setOldPanelMemory(const Bytes& memory);

    // Paces the serial side like a line at `baud` (10 bits a byte: start, 8
    // data, stop): a byte the link writes reaches the panel no sooner than
    // the line could carry it, and the panel's own bytes leave at that pace.
    // 0 (the default) paces nothing.
    void paceSerialLine(unsigned baud);
    // Answers serial requests only while the line runs at one of these
    // speeds (the pseudo-terminal's setting, which the link chooses), as a
    // panel whose port cannot follow every rate; empty: at any speed.
    void answerOnlyAtLineSpeeds(std::vector<unsigned> bauds);
    // A panel that follows the protocol parameters command: once it has
    // acknowledged the command at the old rate it answers only at the rate
    // asked for (a panel that answers at some speeds only keeps them
    // otherwise).
    void followRateSwitches(bool follow);
    // The rates the protocol parameters command asked for, in order.
    std::vector<unsigned> rateSwitches() const;
    // Bytes the panel has taken and sent in all, serial bytes and whole UDP
    // datagrams alike.
    std::size_t bytesReceived() const;
    std::size_t bytesSent() const;

    // Puts a modem in front of the serial side, off line.
    void actAsModem(const ModemAnswers& answers);
    // The command lines the modem took, without their CR.
    std::vector<std::string> modemCommands() const;
    bool modemOnLine() const;

    // Replaces the faults to show.
    void misbehave(const Misbehaviour& faults);
    std::vector<ReceivedRequest> requests() const;
    std::vector<Bytes> datagrams() const;
    Bytes serialBytes() const;
    std::vector<std::string> datagramSenders() const;
    // Serial exchanges the panel has ended, answered or not. Once an
    // answered request's exchange counts, the panel has read every byte the
    // link wrote for it, the last acknowledgement included.
    std::size_t exchangesEnded() const;

    // The panel works on threads of its own: a test that looks at what it
    // took waits for it here instead of sleeping. Tests `condition` again
    // after every change the panel makes (a byte, request, datagram or modem
    // command taken, an exchange ended) and returns as soon as it holds;
    // false when it still does not after `limit`, which only bounds a test
    // that fails anyway.
    static constexpr std::chrono::milliseconds kPatience{30000};
    bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit = kPatience) const;

    // Used by the two sides.
    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace simpanel

// The serial route of the request layer: one request and its reply in the
// panel's DLE-escaped block protocol, byte by byte, with retries.
//
//   PC: STX            panel: DLE ACK
//   PC: command        panel: STX          PC: DLE ACK
//   panel: SYN DLE ETX PC: DLE ACK
//   PC: request (DLE doubled) DLE EOT      panel: DLE ACK | DLE NAK
//   panel: STX         PC: DLE ACK
//   panel: block DLE ETX, PC: DLE ACK, panel: STX, PC: DLE ACK ... until the
//   end marker DC2 DLE ETX, PC: DLE ACK.
#include "LinkState.h"
#include "SerialBytes.h"
#include "panellink/LinkMessages.h"
#include "panellink/LinkTiming.h"

namespace panellink {

namespace {

enum class Attempt { kDone, kRejected, kFailed };

// A panel that streams data without end cannot hold the link: beyond this
// many bytes past the caller's room the reply counts as garbled.
constexpr std::size_t kIgnoredReplyLimit = 65536;

bool acknowledge() { return putByte(kDLE) && putByte(kACK); }

// The escape rule after a DLE inside a block: DLE DLE is one data 0x10, DLE
// ETX ends the block.
enum class Escape { kData, kEndOfBlock, kBad };
Escape readEscape(BYTE& data) {
    BYTE next;
    if (!getByte(next, linkState().byteWait)) return Escape::kBad;
    if (next == kDLE) {
        data = kDLE;
        return Escape::kData;
    }
    return next == kETX ? Escape::kEndOfBlock : Escape::kBad;
}

class ReplyCollector {
public:
    ReplyCollector(std::size_t capacity, std::vector<BYTE>& out) : capacity_(capacity), out_(out) { out_.clear(); }
    bool add(BYTE data) {
        if (out_.size() < capacity_) {
            out_.push_back(data);
            return true;
        }
        return ++ignored_ <= kIgnoredReplyLimit;
    }

private:
    std::size_t capacity_;
    std::vector<BYTE>& out_;
    std::size_t ignored_ = 0;
};

// The rest of a block after its first byte was taken.
bool readBlockBody(ReplyCollector& collector) {
    for (;;) {
        BYTE data;
        if (!getByte(data, linkState().byteWait)) return false;
        if (data != kDLE) {
            if (!collector.add(data)) return false;
            continue;
        }
        Escape escape = readEscape(data);
        if (escape == Escape::kBad) return false;
        if (escape == Escape::kEndOfBlock) return true;
        if (!collector.add(data)) return false;
    }
}

enum class Block { kData, kEndMarker, kBad };

Block readBlock(ReplyCollector& collector) {
    LinkState& link = linkState();
    BYTE first;
    if (!getByte(first, link.requestTimeout + link.byteWait)) return Block::kBad;
    if (first == kDC2) {
        BYTE next;
        if (!getByte(next, link.byteWait)) return Block::kBad;
        if (next == kDLE) {
            BYTE after;
            if (!getByte(after, link.byteWait)) return Block::kBad;
            if (after == kETX) return Block::kEndMarker;
            if (after != kDLE) return Block::kBad;
            if (!collector.add(kDC2) || !collector.add(kDLE)) return Block::kBad;
        } else if (!collector.add(kDC2) || !collector.add(next)) {
            return Block::kBad;
        }
    } else if (first == kDLE) {
        BYTE data;
        Escape escape = readEscape(data);
        if (escape == Escape::kBad) return Block::kBad;
        if (escape == Escape::kEndOfBlock) return Block::kData;
        if (!collector.add(data)) return Block::kBad;
    } else if (!collector.add(first)) {
        return Block::kBad;
    }
    return readBlockBody(collector) ? Block::kData : Block::kBad;
}

bool receiveReplyBlocks(std::size_t capacity, std::vector<BYTE>& reply) {
    ReplyCollector collector(capacity, reply);
    for (;;) {
        Block block = readBlock(collector);
        if (block == Block::kBad) break;
        if (!acknowledge()) break;
        if (block == Block::kEndMarker) return true;
        if (!expectByte(kSTX) || !acknowledge()) break;
    }
    reply.clear();
    return false;
}

bool sendRequestBytes(std::span<const BYTE> request) {
    for (BYTE data : request) {
        if (!putByte(data)) return false;
        if (data == kDLE && !putByte(data)) return false;
    }
    return putByte(kDLE) && putByte(kEOT);
}

Attempt runAttempt(BYTE command, std::span<const BYTE> request, std::size_t capacity, std::vector<BYTE>& reply) {
    LinkState& link = linkState();
    if (!putByte(kSTX) || !expectByte(kDLE) || !expectByte(kACK)) return Attempt::kFailed;
    link.answered = 1;
    if (!putByte(command)) return Attempt::kFailed;
    if (!expectByte(kSTX) || !acknowledge()) return Attempt::kFailed;
    if (!expectByte(kSYN) || !expectByte(kDLE) || !expectByte(kETX) || !acknowledge()) return Attempt::kFailed;
    if (!sendRequestBytes(request) || !expectByte(kDLE)) return Attempt::kFailed;
    BYTE verdict;
    if (!getByte(verdict, link.byteWait)) return Attempt::kFailed;
    if (verdict == kNAK) return Attempt::kRejected;
    if (verdict != kACK) return Attempt::kFailed;
    if (!expectByte(kSTX) || !acknowledge()) return Attempt::kFailed;
    return receiveReplyBlocks(capacity, reply) ? Attempt::kDone : Attempt::kFailed;
}

}  // namespace

int serialExchange(BYTE command, std::span<const BYTE> request, std::size_t capacity, std::vector<BYTE>& reply) {
    LinkState& link = linkState();
    link.answered = 0;
    purgePort();
    if (link.retryCount <= 0 || link.port == INVALID_HANDLE_VALUE) return 1;
    std::vector<BYTE> received;
    for (LONG failed = 0; failed < link.retryCount;) {
        if (link.abort.load() != 0) return 1;
        Attempt attempt = runAttempt(command, request, capacity, received);
        if (attempt == Attempt::kDone) {
            reply = std::move(received);
            link.answered = 1;
            return 0;
        }
        if (link.abort.load() != 0) return 1;
        if (attempt == Attempt::kFailed) {
            purgePort();
            postStatus(kStringPacketRejected);
            pause(link.retryPause);
        }
        ++failed;
    }
    return 1;
}

}  // namespace panellink

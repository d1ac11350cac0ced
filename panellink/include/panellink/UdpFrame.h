// The datagrams of the panel's UDP protocol (port 6918): an 8-byte header
// and a payload of at most 544 bytes. The header's length field is
// big-endian; the sequence number is little-endian.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "ethpanlink_export.h"
#include "win32/types.h"

namespace panellink {

constexpr WORD kPanelUdpPort = 6918;
constexpr std::size_t kUdpHeaderSize = 8;
constexpr std::size_t kMaxDatagram = 552;
constexpr std::size_t kMaxPayload = kMaxDatagram - kUdpHeaderSize;

enum UdpMessageType : BYTE {
    kDiscovery = 0,
    kModeQuery = 1,
    kModeChange = 2,
    kDataLink = 5,
    kAddressQuery = 6,
    kAddressSet = 7,
};
constexpr BYTE kReplyFlag = 0x80;
// Header byte 0 of a request, and of a panel's discovery reply.
constexpr BYTE kRequestMark = 0x01;
constexpr BYTE kAnnouncementMark = 0x81;

#pragma pack(push, 1)
struct UdpHeader {
    BYTE mark;
    BYTE one;
    WORD sequence;       // little-endian
    BYTE type;
    BYTE status;         // command byte in a data-link request
    BYTE lengthHigh;     // payload length, big-endian
    BYTE lengthLow;
};
static_assert(sizeof(UdpHeader) == 8);

// The node record that discovery and address-query replies carry.
struct NodeRecord {
    BYTE present;        // nonzero for a node worth listing
    BYTE kind;           // above 2 for a node worth listing
    BYTE hardware;
    BYTE mode;           // 0 configuration, nonzero operation
    BYTE ip[4];          // first octet first
    BYTE subnet[4];
    BYTE gateway[4];
    BYTE mac[6];
};
static_assert(sizeof(NodeRecord) == 22);
#pragma pack(pop)

using MacAddress = std::array<BYTE, 6>;

// One request datagram: header and payload (cut to the largest payload).
ETHPANLINK_EXPORT std::vector<BYTE> buildDatagram(BYTE type, WORD sequence, BYTE status, std::span<const BYTE> payload,
                                BYTE mark = kRequestMark);

// A received datagram taken apart; empty when it is shorter than its header
// or its length field claims more bytes than arrived.
struct ParsedDatagram {
    UdpHeader header;
    std::span<const BYTE> payload;
};
ETHPANLINK_EXPORT std::optional<ParsedDatagram> parseDatagram(std::span<const BYTE> bytes);

// The node record at the start of a payload; empty when the payload is short.
ETHPANLINK_EXPORT std::optional<NodeRecord> parseNodeRecord(std::span<const BYTE> payload);

// Dotted texts, first octet first, and their 32-bit form (first octet in the
// lowest byte).
ETHPANLINK_EXPORT std::string dottedText(const BYTE octets[4]);
ETHPANLINK_EXPORT std::string dottedText(DWORD address);
ETHPANLINK_EXPORT std::optional<DWORD> parseDotted(const std::string& text);
ETHPANLINK_EXPORT std::string macText(const MacAddress& mac);

}  // namespace panellink

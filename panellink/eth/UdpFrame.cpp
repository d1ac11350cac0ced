#include "panellink/UdpFrame.h"

#include <cstdio>
#include <cstring>

namespace panellink {

std::vector<BYTE> buildDatagram(BYTE type, WORD sequence, BYTE status, std::span<const BYTE> payload,
                                BYTE mark) {
    if (payload.size() > kMaxPayload) payload = payload.first(kMaxPayload);
    UdpHeader header{mark, 1, sequence, type, status, static_cast<BYTE>(payload.size() >> 8),
                     static_cast<BYTE>(payload.size() & 0xFF)};
    std::vector<BYTE> datagram(sizeof header + payload.size());
    std::memcpy(datagram.data(), &header, sizeof header);
    std::copy(payload.begin(), payload.end(), datagram.begin() + sizeof header);
    return datagram;
}

std::optional<ParsedDatagram> parseDatagram(std::span<const BYTE> bytes) {
    if (bytes.size() < sizeof(UdpHeader)) return std::nullopt;
    ParsedDatagram parsed{};
    std::memcpy(&parsed.header, bytes.data(), sizeof(UdpHeader));
    std::size_t length = (std::size_t{parsed.header.lengthHigh} << 8) | parsed.header.lengthLow;
    if (length > bytes.size() - sizeof(UdpHeader)) return std::nullopt;
    parsed.payload = bytes.subspan(sizeof(UdpHeader), length);
    return parsed;
}

std::optional<NodeRecord> parseNodeRecord(std::span<const BYTE> payload) {
    if (payload.size() < sizeof(NodeRecord)) return std::nullopt;
    NodeRecord record;
    std::memcpy(&record, payload.data(), sizeof record);
    return record;
}

std::string dottedText(const BYTE octets[4]) {
    char text[16];
    std::snprintf(text, sizeof text, "%d.%d.%d.%d", octets[0], octets[1], octets[2], octets[3]);
    return text;
}

std::string dottedText(DWORD address) {
    BYTE octets[4];
    std::memcpy(octets, &address, 4);
    return dottedText(octets);
}

std::optional<DWORD> parseDotted(const std::string& text) {
    unsigned a, b, c, d;
    char tail;
    if (std::sscanf(text.c_str(), "%u.%u.%u.%u%c", &a, &b, &c, &d, &tail) != 4) return std::nullopt;
    if (a > 255 || b > 255 || c > 255 || d > 255) return std::nullopt;
    return a | (b << 8) | (c << 16) | (DWORD{d} << 24);
}

std::string macText(const MacAddress& mac) {
    char text[18];
    std::snprintf(text, sizeof text, "%02X-%02X-%02X-%02X-%02X-%02X", mac[0], mac[1], mac[2], mac[3],
                  mac[4], mac[5]);
    return text;
}

}  // namespace panellink

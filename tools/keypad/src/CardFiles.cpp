#include "keypad/CardFiles.h"

#include <algorithm>
#include <cctype>

namespace keypad {

namespace {

constexpr std::size_t kRecordHead = 5;
constexpr std::size_t kNameLengthAt = 12;
constexpr std::size_t kNameAt = 13;
constexpr std::size_t kKindCountAfterName = 56;

}  // namespace

std::string CardFileRecord::Name() const {
    if (head.size() <= kNameLengthAt) return {};
    const std::size_t end = std::min(head.size(), kNameAt + head[kNameLengthAt]);
    if (end <= kNameAt) return {};
    std::string name(head.begin() + kNameAt, head.begin() + end);
    // The panel pads the name with zeros.
    name.erase(std::find(name.begin(), name.end(), '\0'), name.end());
    return name;
}

std::vector<uint8_t> CardFileRecord::FieldKinds() const {
    if (head.size() <= kNameLengthAt) return {};
    const std::size_t countAt = kKindCountAfterName + head[kNameLengthAt];
    if (countAt >= head.size()) return {};
    const std::size_t end = std::min(head.size(), countAt + 1 + head[countAt]);
    return {head.begin() + countAt + 1, head.begin() + end};
}

std::optional<std::vector<CardFileRecord>> ParseFileTable(std::span<const uint8_t> bytes) {
    if (bytes.size() < 4) return std::vector<CardFileRecord>{};
    const int32_t stated = static_cast<int32_t>(bytes[0] | bytes[1] << 8 | bytes[2] << 16 | uint32_t(bytes[3]) << 24);
    const std::size_t end = stated <= 0 ? 4 : std::min<std::size_t>(bytes.size(), 4 + std::size_t(stated));
    // Every record is checked before any is built.
    struct Place {
        std::size_t at, length;
    };
    std::vector<Place> places;
    for (std::size_t at = 4; at < end && bytes[at] != 0;) {
        const std::size_t length = bytes[at];
        if (length < kRecordHead || at + kRecordHead > end) return std::nullopt;
        if (bytes[at + 3] != 0 || bytes[at + 4] != 0) return std::nullopt;
        places.push_back({at, std::min(length, end - at)});
        at += length;
    }
    std::vector<CardFileRecord> records;
    for (const Place& p : places)
        records.push_back({bytes[p.at + 1], bytes[p.at + 2],
                           std::vector<uint8_t>(bytes.begin() + p.at + kRecordHead, bytes.begin() + p.at + p.length)});
    return records;
}

std::vector<CardKeyboard> ParseKeyboardListing(std::string_view listing) {
    std::vector<CardKeyboard> keyboards;
    auto trim = [&] {
        while (!listing.empty() && (listing.front() == ' ' || listing.front() == '\t')) listing.remove_prefix(1);
    };
    trim();
    while (!listing.empty() && listing.front() == '6') {
        const std::size_t feed = listing.find('\n');
        const std::string_view line = listing.substr(0, feed);
        CardKeyboard keyboard;
        const std::size_t open = line.find('"');
        const std::size_t close = open == std::string_view::npos ? open : line.find('"', open + 1);
        if (close != std::string_view::npos) keyboard.name = std::string(line.substr(open + 1, close - open - 1));
        std::size_t at = 2;
        while (at < line.size() && line[at] == ' ') ++at;
        // Numbers beyond any keyboard's stop growing rather than overflow.
        while (at < line.size() && std::isdigit(static_cast<unsigned char>(line[at])) && keyboard.number < 100000)
            keyboard.number = keyboard.number * 10 + (line[at++] - '0');
        keyboards.push_back(std::move(keyboard));
        if (feed == std::string_view::npos) break;
        listing.remove_prefix(feed + 1);
        trim();
    }
    return keyboards;
}

}  // namespace keypad

// Read datagrams: a list of scattered controller words the panel fetches in
// one request, one datagram per key of the image codec and controller node.
// In the image a datagram is its body length (u16), its item count (u8) and
// 4-byte items: the word area's code and a 24-bit big-endian number whose
// hexadecimal digits are the master, unit and slot digits and the word
// number. The codec's message entry (the global address) gets the node,
// the marker 0x80 and the body's place: a 32-KB bank counted from 1 and the
// offset inside it.
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "Hitachi.h"
#include "plcframework/DatagramList.h"
#include "plcframework/ImageBlock.h"
#include "plcframework/PlcExports.h"
#include "win32/memory.h"

using namespace plc;

namespace {

constexpr BYTE kMarker = 0x80;
constexpr std::size_t kGlobalAddressBytes = 9;
constexpr std::size_t kItemBytes = 4;
constexpr std::size_t kMaxItems = 60;
constexpr std::int64_t kBankBytes = 32768;
// A bank number fits one byte.
constexpr std::int64_t kLastPosition = 255 * kBankBytes - 1;
constexpr DWORD kPriorityLimit = 3;  // an item of this priority or above is never shared nor added
constexpr WORD kRelayCode = 2;       // the R areas: read otherwise
constexpr WORD kUnsetLength = 60, kShortLength = 60;
constexpr std::size_t kNeutralFormatAt = 8;

using Item = std::array<BYTE, kItemBytes>;

struct Datagram {
    DWORD key = 0;
    WORD sequence = 0;
    VADDR globalAddress = 0;
    VADDR lengthWord = 0;
    WORD bodyLength = 1;
    std::vector<Item> items;
    std::int64_t position = -1;  // image position once written
};

std::vector<Datagram> g_list;

void putPosition(BYTE* globalAddress, std::int64_t position) {
    globalAddress[2] = static_cast<BYTE>(position / kBankBytes + 1);
    const WORD offset = static_cast<WORD>(position % kBankBytes);
    std::memcpy(globalAddress + 3, &offset, 2);
}

// The item of a neutral address; none when its number does not fit 24 bits
// or the member reads its format otherwise.
std::optional<Item> itemOf(const BYTE* neutral) {
    if (hitachi::ThisMember().datagramsSkipAsciiInv && neutral[kNeutralFormatAt] == hitachi::kAsciiInv)
        return std::nullopt;
    BYTE code = neutral[1];
    switch (code) {
    case 0: case 1: case 3: case 4: case 48: case 49: code = static_cast<BYTE>(code + 8); break;
    default: break;
    }
    DWORD byteOffset = 0;
    std::memcpy(&byteOffset, neutral + 4, 4);
    char text[32];
    std::snprintf(text, sizeof text, "%X%X%X%X", neutral[2] & 0x0F, neutral[2] >> 4, neutral[3], byteOffset / 2);
    const unsigned long long number = std::strtoull(text, nullptr, 16);
    if (std::strlen(text) > 6 || number > 0xFFFFFF) return std::nullopt;
    return Item{code, static_cast<BYTE>(number >> 16), static_cast<BYTE>(number >> 8), static_cast<BYTE>(number)};
}

WORD messageLimit() {
    const WORD set = StoredMessageLength();
    if (set == 0) return kUnsetLength;
    return set <= kShortLength ? set : hitachi::ThisMember().longMessageLength;
}

// The key's datagram for the node, made when the key has none; null when the
// key serves another node or the entry cannot take a global address.
Datagram* datagramOf(BYTE* globalAddress, BYTE* lengthWord, WORD* counter, WORD* second, DWORD key, BYTE node) {
    const VADDR at = win32::addressOf(globalAddress), length = win32::addressOf(lengthWord);
    BYTE* entry = BlockBytes(at, kGlobalAddressBytes);
    if (entry == nullptr || BlockBytes(length, 2) == nullptr) return nullptr;
    bool keyTaken = false;
    for (Datagram& d : g_list) {
        if (d.key != key) continue;
        const BYTE* held = BlockBytes(d.globalAddress, kGlobalAddressBytes);
        if (held && held[0] == node) return &d;
        keyTaken = true;
    }
    if (keyTaken) return nullptr;
    Datagram made;
    made.key = key;
    made.sequence = counter ? *counter : WORD{0};
    made.globalAddress = at;
    made.lengthWord = length;
    entry[0] = node;
    entry[1] = kMarker;
    g_list.push_back(std::move(made));
    if (counter) ++*counter;
    if (second) ++*second;
    return &g_list.back();
}

bool addItem(Datagram& d, const Item& item, DWORD priority) {
    if (d.items.size() >= kMaxItems || priority >= kPriorityLimit || messageLimit() < 2 * d.items.size() + 2)
        return false;
    d.items.push_back(item);
    d.bodyLength = static_cast<WORD>(d.bodyLength + kItemBytes);
    return true;
}

}  // namespace

DWORD ExpCreateNewDataGram(BYTE* message, BYTE* lengthByte, WORD* messageCount, WORD* totalCount, DWORD key,
                           uPLCSETUP*, DWORD skip, BYTE*, BYTE* address) {
    if (skip != 0 || address == nullptr) return 0;
    const Datagram* d = datagramOf(message, lengthByte, messageCount, totalCount, key, address[0]);
    return d ? static_cast<DWORD>(d - g_list.data()) + 1 : 0;
}

DWORD ExpPlaceDataItemInDataGram(DWORD priority, BYTE* address, BYTE* message, BYTE* lengthByte, WORD* messageCount,
                                 WORD* totalCount, DWORD key, DWORD, uPLCSETUP*) {
    if (address == nullptr || address[1] == kRelayCode) return 0;
    const std::optional<Item> item = itemOf(address);
    if (!item) return 0;
    WORD counter = messageCount ? *messageCount : WORD{0}, second = totalCount ? *totalCount : WORD{0};
    Datagram* d = datagramOf(message, lengthByte, &counter, &second, key, address[0]);
    if (d == nullptr) return 0;
    for (const Item& held : d->items)
        if (held == *item) return priority < kPriorityLimit ? 1 : 0;
    if (!addItem(*d, *item, priority)) {
        if (d->items.empty()) g_list.erase(g_list.begin() + (d - g_list.data()));
        return 0;
    }
    if (messageCount) *messageCount = counter;
    if (totalCount) *totalCount = second;
    return 1;
}

// The datagrams one after another from `position`; one that would pass the
// image block's end, or lie beyond the last bank, is not written, nor any after it.
DWORD ExpPlaceDataGramsInProjectFile(BYTE* image, DWORD position) {
    const VADDR base = win32::addressOf(image);
    std::int64_t at = position;
    for (Datagram& d : g_list) {
        const std::size_t size = 3 + kItemBytes * d.items.size();
        BYTE* out = ImageBytes(base, at, size);
        BYTE* entry = BlockBytes(d.globalAddress, kGlobalAddressBytes);
        BYTE* length = BlockBytes(d.lengthWord, 2);
        if (out == nullptr || entry == nullptr || length == nullptr || at > kLastPosition) break;
        std::memcpy(out, &d.bodyLength, 2);
        out[2] = static_cast<BYTE>(d.items.size());
        for (std::size_t i = 0; i < d.items.size(); ++i) std::memcpy(out + 3 + kItemBytes * i, d.items[i].data(), kItemBytes);
        const WORD replyBytes = static_cast<WORD>(2 * d.items.size());
        std::memcpy(length, &replyBytes, 2);
        putPosition(entry, at);
        d.position = at;
        at += static_cast<std::int64_t>(size);
    }
    return static_cast<DWORD>(at);
}

void ExpAlignPointersToDataGrams(LONG shift) {
    if (shift != 0) {
        for (const Datagram& d : g_list) {
            if (d.position < 0) continue;
            BYTE* entry = ImageBytes(d.globalAddress, shift, kGlobalAddressBytes);
            const std::int64_t moved = d.position + shift;
            if (entry == nullptr || moved < 0 || moved > kLastPosition) continue;
            putPosition(entry, moved);
        }
    }
    g_list.clear();
}

// The place of the address's value in the datagram's reply: 1 byte for the
// bit-sized codes, 2 for the others, and the byte inside the word.
DWORD ExpDataItemInDataGram(BYTE* message, DWORD, BYTE* image, uPLCSETUP*, BYTE* address, DWORD* offset) {
    const BYTE* entry = BlockBytes(win32::addressOf(message), kGlobalAddressBytes);
    if (entry == nullptr || address == nullptr || entry[1] != kMarker || entry[0] != address[0]) return 0;
    WORD within = 0;
    std::memcpy(&within, entry + 3, 2);
    if (entry[2] == 0 && within == 0) return 0;
    const std::int64_t position = (std::int64_t{entry[2]} - 1) * kBankBytes + within;
    const std::optional<Item> wanted = itemOf(address);
    const VADDR base = win32::addressOf(image);
    const BYTE* head = ImageBytes(base, position, 3);
    if (!wanted || head == nullptr) return 0;
    const BYTE* items = ImageBytes(base, position + 3, kItemBytes * head[2]);
    if (items == nullptr) return 0;
    DWORD before = 0;
    for (std::size_t i = 0; i < head[2]; ++i) {
        const BYTE* item = items + kItemBytes * i;
        if (std::memcmp(item, wanted->data(), kItemBytes) == 0) {
            DWORD byteOffset = 0;
            std::memcpy(&byteOffset, address + 4, 4);
            if (offset) *offset = before + (byteOffset & 1u);
            return 1;
        }
        const BYTE code = item[0];
        const bool byte = code == 2 || code == 5 || code == 6 || code == 14 || code == 15;
        before += byte && !hitachi::ThisMember().datagramWordsOnly ? 1 : 2;
    }
    return 0;
}

// The read datagrams of the SNP family. While the image codec encodes a
// project it hands every optimisable field here: the fields of one group and
// controller gather as items of one datagram (area code, start, length in
// units: words in the word areas, bytes elsewhere) up to 60 data bytes. The
// codec's message entry of a datagram (its 4-byte global address) holds
// node | 0x8000 and, once the datagrams are written behind the codec's lists,
// the datagram's position in word 1.
//
// A datagram in the image: a 22-byte head (words: 12 + 4 per item + the data
// bytes; 18 + 4 per item; at 8, 12 + 4 per item; at 20, the item count), then
// 4 bytes per item.
//
// The list keeps the virtual addresses of the codec's entries and resolves
// them against their block before every write, so an encoding abandoned in
// between leaves nothing that a later write reaches through.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "SnpFamily.h"
#include "plcframework/ImageBlock.h"
#include "plcframework/NeutralAddress.h"
#include "plcframework/PlcExports.h"
#include "win32/memory.h"

using namespace plc;

namespace {

constexpr DWORD kGlobalAddressLength = 4;
constexpr DWORD kHeadBytes = 22, kItemBytes = 4;
constexpr DWORD kDataLimit = 60;
constexpr WORD kDatagramMark = 0x8000, kPositionMask = 0x7FFF;
constexpr DWORD kSegmentBytes = 0x8000;
constexpr std::size_t kExclusionWord = 6;

struct Item {
    BYTE code = 0;
    WORD start = 0;
    BYTE units = 0;
    DWORD dataBytes = 0;
};

struct Datagram {
    DWORD group = 0;
    BYTE node = 0;
    VADDR entry = 0;   // the codec's message entry
    VADDR length = 0;  // the entry's length byte
    std::vector<Item> items;
    DWORD dataBytes() const {
        DWORD bytes = 0;
        for (const Item& item : items) bytes += item.dataBytes;
        return bytes;
    }
};

std::vector<Datagram> g_list;

void put16(BYTE* out, DWORD value) {
    out[0] = static_cast<BYTE>(value);
    out[1] = static_cast<BYTE>(value >> 8);
}

bool wordArea(BYTE code) { return code == 8 || code == 10 || code == 12; }

// The item that reads `length` bytes from the neutral address.
std::optional<Item> itemFor(const BYTE* address, DWORD length) {
    if (address == nullptr || length == 0) return std::nullopt;
    const DWORD offset = DWORD{address[2]} | DWORD{address[3]} << 8;
    Item item;
    item.code = address[1];
    if (wordArea(item.code)) {
        const DWORD odd = offset % 2;
        const DWORD words = odd + (length > odd ? (length - odd + 1) / 2 : 0);
        item.start = static_cast<WORD>(offset / 2);
        item.units = static_cast<BYTE>(std::min<DWORD>(words, 0xFF));
        item.dataBytes = 2 * words;
        if (words > 0xFF) return std::nullopt;
    } else {
        item.start = static_cast<WORD>(offset);
        if (length > 0xFF) return std::nullopt;
        item.units = static_cast<BYTE>(length);
        item.dataBytes = length;
    }
    return item;
}

bool excluded(const uPLCSETUP* setup) {
    return setup && (setup->bytes[kExclusionWord] | setup->bytes[kExclusionWord + 1]) != 0;
}

Datagram* find(DWORD group, BYTE node, DWORD* handle) {
    for (std::size_t i = 0; i < g_list.size(); ++i)
        if (g_list[i].group == group && g_list[i].node == node) {
            if (handle) *handle = static_cast<DWORD>(i + 1);
            return &g_list[i];
        }
    return nullptr;
}

void updateLength(const Datagram& datagram) {
    if (BYTE* length = BlockBytes(datagram.length, 1)) *length = static_cast<BYTE>(datagram.dataBytes());
}

// A new datagram for the group and node, its entry marked.
DWORD open(BYTE* entry, BYTE* lengthByte, WORD* datagrams, WORD* items, DWORD group, BYTE node,
           std::optional<Item> first) {
    const VADDR entryAddress = win32::addressOf(entry), lengthAddress = win32::addressOf(lengthByte);
    if (BlockBytes(entryAddress, kGlobalAddressLength) == nullptr) return 0;
    Datagram datagram{group, node, entryAddress, lengthAddress, {}};
    if (first) {
        if (first->dataBytes > kDataLimit) return 0;
        datagram.items.push_back(*first);
    }
    put16(entry, node | kDatagramMark);
    g_list.push_back(datagram);
    updateLength(g_list.back());
    if (datagrams) ++*datagrams;
    if (items) ++*items;
    return static_cast<DWORD>(g_list.size());
}

// The length the neutral data format gives a first item: its length byte and
// two bytes for each of the two flag bits.
DWORD lengthOfForm(const BYTE* form) {
    if (form == nullptr) return 0;
    return DWORD{form[3]} + ((form[2] & 1) ? 2u : 0u) + ((form[2] & 2) ? 2u : 0u);
}

DWORD create(BYTE* entry, BYTE* lengthByte, WORD* datagrams, WORD* items, DWORD group, const uPLCSETUP* setup,
             bool addFirst, const BYTE* form, const BYTE* address) {
    if (entry == nullptr || excluded(setup)) return 0;
    const BYTE node = address ? address[0] : 0;
    DWORD handle = 0;
    if (find(group, node, &handle)) return handle;
    if (!addFirst) return open(entry, lengthByte, datagrams, items, group, node, std::nullopt);
    const auto first = itemFor(address, lengthOfForm(form));
    return first ? open(entry, lengthByte, datagrams, items, group, node, first) : 0;
}

}  // namespace

DWORD ExpGetGALength() { return kGlobalAddressLength; }

// The framework's conversion writes five bytes; the family's address has four.
DWORD ExpConvertAddressProject2PLC(BYTE* panel, uPLCADR* address, uPLCSETUP* setup, BYTE* bit, int raw, int length) {
    if (panel == nullptr || address == nullptr) return 0;
    BYTE converted[5] = {};
    ConvertAddressToPanel(converted, *address, setup, bit, raw, length);
    std::copy_n(converted, kGlobalAddressLength, panel);
    return 1;
}

DWORD ExpGetSlaveIDFromGA(BYTE* panel, uPLCSETUP*, WORD* id) {
    if (panel == nullptr) return 0;
    if (id) *id = panel[0];
    return panel[0];
}

DWORD ExpCreateNewDataGram(BYTE* message, BYTE* lengthByte, WORD* messageCount, WORD* totalCount, DWORD key,
                           uPLCSETUP* setup, DWORD flag, BYTE* form, BYTE* address) {
    return create(message, lengthByte, messageCount, totalCount, key, setup, flag != 0, form, address);
}

DWORD ExpPlaceDataItemInDataGram(DWORD valueBytes, BYTE* address, BYTE* message, BYTE* lengthByte,
                                 WORD* messageCount, WORD* totalCount, DWORD key, DWORD, uPLCSETUP* setup) {
    const auto item = itemFor(address, valueBytes);
    // An item no datagram can hold opens none.
    if (!item || item->dataBytes > kDataLimit || excluded(setup)) return 0;
    const DWORD handle = create(message, lengthByte, messageCount, totalCount, key, setup, false, nullptr, address);
    if (handle == 0 || handle > g_list.size()) return 0;
    Datagram& datagram = g_list[handle - 1];
    for (const Item& held : datagram.items)
        if (held.code == item->code && held.start == item->start && held.units >= item->units) return 1;
    if (datagram.dataBytes() + item->dataBytes > kDataLimit) return 0;
    datagram.items.push_back(*item);
    updateLength(datagram);
    return 1;
}

DWORD ExpPlaceDataGramsInProjectFile(BYTE* image, DWORD position) {
    const VADDR base = win32::addressOf(image);
    if (base == 0) return position;
    for (const Datagram& datagram : g_list) {
        const DWORD count = static_cast<DWORD>(datagram.items.size());
        const DWORD size = kHeadBytes + kItemBytes * count;
        BYTE* out = ImageBytes(base, position, size);
        BYTE* entry = BlockBytes(datagram.entry, kGlobalAddressLength);
        if (out == nullptr || entry == nullptr) break;
        std::fill_n(out, size, BYTE{0});
        put16(out, 12 + kItemBytes * count + datagram.dataBytes());
        put16(out + 2, 18 + kItemBytes * count);
        put16(out + 8, 12 + kItemBytes * count);
        put16(out + 20, count);
        BYTE* at = out + kHeadBytes;
        for (const Item& item : datagram.items) {
            at[0] = item.code;
            put16(at + 1, item.start);
            at[3] = item.units;
            at += kItemBytes;
        }
        put16(entry + 2, position & kPositionMask);
        position += size;
    }
    return position;
}

void ExpAlignPointersToDataGrams(LONG shift) {
    for (const Datagram& datagram : g_list) {
        const std::int64_t moved = std::int64_t{datagram.entry} + shift;
        if (datagram.entry == 0 || moved <= 0 || moved > 0xFFFFFFFF) continue;
        if (BYTE* entry = BlockBytes(static_cast<VADDR>(moved), kGlobalAddressLength)) {
            const DWORD position = DWORD{entry[2]} | DWORD{entry[3]} << 8;
            put16(entry + 2, static_cast<DWORD>(static_cast<std::int64_t>(position) + shift) & kPositionMask);
        }
    }
    g_list.clear();
}

DWORD ExpDataItemInDataGram(BYTE* message, DWORD segment, BYTE* image, uPLCSETUP*, BYTE* address, DWORD* offset) {
    if (message == nullptr || image == nullptr || address == nullptr) return 0;
    // The entry is read only where its block holds all of it.
    if (BlockBytes(win32::addressOf(message), kGlobalAddressLength) == nullptr) return 0;
    if (message[1] != kDatagramMark >> 8 || message[0] != address[0]) return 0;
    const auto wanted = itemFor(address, 1);
    if (!wanted) return 0;
    // A position before the buffer names no datagram.
    const std::int64_t position =
        (DWORD{message[2]} | DWORD{message[3]} << 8) + (std::int64_t{segment} - 1) * kSegmentBytes;
    const VADDR base = win32::addressOf(image);
    const BYTE* head = position < 0 ? nullptr : ImageBytes(base, position, kHeadBytes);
    if (head == nullptr) return 0;
    const DWORD count = DWORD{head[20]} | DWORD{head[21]} << 8;
    const BYTE* items = ImageBytes(base, position + kHeadBytes, kItemBytes * count);
    if (items == nullptr) return 0;
    DWORD before = 0;
    for (DWORD i = 0; i < count; ++i) {
        const BYTE* item = items + kItemBytes * i;
        const WORD start = static_cast<WORD>(item[1] | item[2] << 8);
        const DWORD units = item[3];
        const DWORD data = wordArea(item[0]) ? 2 * units : units;
        if (item[0] == wanted->code && start == wanted->start && units >= wanted->units) {
            const DWORD offsetInWord = wordArea(wanted->code) ? (DWORD{address[2]} | DWORD{address[3]} << 8) % 2 : 0;
            if (offset) *offset = before + offsetInWord;
            return 1;
        }
        before += data;
    }
    return 0;
}

DWORD ExpNumBytesForOptimization(uPLCSETUP*, uPLCADR* address) { return address ? kDataLimit : 0; }

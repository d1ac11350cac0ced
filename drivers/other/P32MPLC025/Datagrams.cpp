// The read datagrams of the TSX07 Nano. While the image codec lays out the
// read blocks it hands every optimisable field here: single objects of one
// grouping key and one controller gather in one request datagram (at most 20
// objects, 58 data bytes, 200 reply bytes). The datagram takes over one of
// the codec's 10-byte read-block slots: the slot holds its first item's
// address bytes 0-5, 0x80 in byte 6 and, once the datagrams are written behind
// the codec's lists, the record's position as a 32-KB bank counted from 1 (byte
// 9) and the offset in it (bytes 7-8); the slot's length byte holds the data
// bytes.
//
// A datagram record in the image: record length, reply data length, item
// count, then six bytes per object descriptor.
//
// The list keeps the virtual addresses of the codec's slots and resolves them
// against their block before every access.
#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "Unitelway.h"
#include "plcframework/DriverTables.h"
#include "plcframework/ImageBlock.h"
#include "plcframework/PlcExports.h"
#include "win32/memory.h"

using namespace plc;

namespace {

using Descriptor = std::array<BYTE, 6>;

constexpr std::size_t kSlotBytes = 10;
constexpr BYTE kDatagramSlot = 0x80;
constexpr std::size_t kHeadBytes = 3, kDescriptorBytes = 6;
constexpr std::size_t kMostItems = 20;
constexpr DWORD kMostDataBytes = 58, kReplyLimit = 200, kReplyStart = 15;
constexpr DWORD kBankBytes = 32768;
constexpr WORD kNano = 4;
constexpr BYTE kInternalWords = 1;

// By the object type code of the neutral address (byte 6).
struct ObjectCodes {
    BYTE segment, objectType, size, fifth;
};
constexpr std::array<ObjectCodes, 19> kObjects = {{
    {0, 0, 0, 0},
    {0x68, 7, 2, 0}, {0x64, 5, 1, 0}, {0x69, 7, 2, 0}, {0x81, 3, 2, 2}, {0x81, 3, 2, 3}, {0x81, 2, 2, 4},
    {0x81, 2, 2, 3}, {0x8D, 0, 1, 0}, {0x8E, 0, 1, 0}, {0x8F, 0, 2, 0}, {0x90, 0, 2, 0}, {0x64, 6, 1, 0},
    {0, 0, 2, 0}, {0, 0, 2, 0}, {0, 0, 2, 0}, {0, 0, 2, 0}, {0, 0, 1, 0}, {0x68, 9, 2, 0},
}};

struct Datagram {
    DWORD key = 0;
    WORD slotIndex = 0;
    VADDR slot = 0;
    VADDR lengthByte = 0;
    std::vector<Descriptor> items;
    DWORD dataBytes = 0;
    DWORD replyLength = kReplyStart;
    DWORD recordLength() const { return kHeadBytes + kDescriptorBytes * items.size(); }
    DWORD replyDataLength() const {
        DWORD bytes = 0;
        for (const Descriptor& d : items) bytes += d[4] + 1u;
        return bytes;
    }
};

std::vector<Datagram> g_list;

WORD offsetOf(const BYTE* address) { return static_cast<WORD>(address[7] | address[8] << 8); }

// The descriptor of the object that holds `count` bytes from the address.
std::optional<Descriptor> BuildObjectDescriptor(const BYTE* address, DWORD count) {
    const BYTE t = address[6];
    if (t == 0 || t >= kObjects.size()) return std::nullopt;
    const ObjectCodes& codes = kObjects[t];
    const WORD offset = offsetOf(address);
    DWORD number = 0;
    if (codes.size == 1) {
        number = DWORD{offset} * 8;
        if (count > 1) return std::nullopt;
    } else {
        if (offset % 2) ++count;
        count += count % 2;
        number = offset / 2u;
        if (count > 2) return std::nullopt;
    }
    Descriptor d{};
    d[0] = codes.segment;
    const bool ioWords = t == 10 || t == 11;
    d[1] = t == 8 || t == 9 ? address[9] : ioWords ? static_cast<BYTE>(number) : t == 13 ? address[9] >> 3 : codes.objectType;
    d[2] = ioWords ? address[9] : static_cast<BYTE>(number);
    d[3] = ioWords ? 0 : static_cast<BYTE>(number >> 8);
    d[4] = codes.size;
    d[5] = codes.fifth;
    return d;
}

BYTE* slotOf(const Datagram& d) { return BlockBytes(d.slot, kSlotBytes); }

DWORD positionOfSlot(const BYTE* slot) {
    return (DWORD{slot[9]} - 1) * kBankBytes + (DWORD{slot[7]} | DWORD{slot[8]} << 8);
}
void setSlotPosition(BYTE* slot, DWORD position) {
    slot[9] = static_cast<BYTE>(position / kBankBytes + 1);
    slot[7] = static_cast<BYTE>(position % kBankBytes);
    slot[8] = static_cast<BYTE>((position % kBankBytes) >> 8);
}

// The open datagram of the key and the item's controller, or a new one that
// takes over the slot handed in; 0 for any model but the Nano.
DWORD FindOrCreateDatagram(BYTE* slot, BYTE* lengthByte, WORD& slotCount, WORD& blockCount, DWORD key,
                           const uPLCSETUP* setup, DWORD flag, const BYTE* item) {
    if (setup == nullptr || setup->common.model != kNano || flag != 0 || item == nullptr) return 0;
    for (std::size_t i = 0; i < g_list.size(); ++i) {
        const BYTE* held = slotOf(g_list[i]);
        if (g_list[i].key == key && held && held[0] == item[0]) return static_cast<DWORD>(i + 1);
    }
    const VADDR slotAddress = win32::addressOf(slot);
    BYTE* resolved = BlockBytes(slotAddress, kSlotBytes);
    if (resolved == nullptr) return 0;
    std::copy_n(item, 6, resolved);
    resolved[6] = kDatagramSlot;
    Datagram d;
    d.key = key;
    d.slotIndex = slotCount;
    d.slot = slotAddress;
    d.lengthByte = win32::addressOf(lengthByte);
    g_list.push_back(d);
    ++slotCount;
    ++blockCount;
    return static_cast<DWORD>(g_list.size());
}

bool AddDatagramItem(Datagram& d, const Descriptor& item) {
    const DWORD size = item[4];
    const std::size_t count = d.items.size() + 1;
    if (count > kMostItems || kDescriptorBytes * count + kReplyStart > kReplyLimit) return false;
    if (d.replyLength + size + 1 > kReplyLimit || d.dataBytes + size > kMostDataBytes || size > 2) return false;
    d.items.push_back(item);
    d.dataBytes += size;
    d.replyLength += size + 1;
    return true;
}

DWORD PlaceItemInDatagram(DWORD count, const BYTE* item, BYTE* slot, BYTE* lengthByte, WORD* slotCount,
                          WORD* blockCount, DWORD key, const uPLCSETUP* setup) {
    if (item == nullptr || slotCount == nullptr || blockCount == nullptr) return 0;
    if (item[6] == kInternalWords) return 0;
    WORD slots = *slotCount, blocks = *blockCount;
    const DWORD handle = FindOrCreateDatagram(slot, lengthByte, slots, blocks, key, setup, 0, item);
    if (handle == 0) return 0;
    Datagram& d = g_list[handle - 1];
    const auto descriptor = BuildObjectDescriptor(item, count);
    if (descriptor && std::find(d.items.begin(), d.items.end(), *descriptor) != d.items.end()) return 1;
    if (descriptor && AddDatagramItem(d, *descriptor)) {
        *slotCount = slots;
        *blockCount = blocks;
        return 1;
    }
    // A datagram opened for this item alone goes again.
    if (d.items.empty()) g_list.erase(g_list.begin() + static_cast<std::ptrdiff_t>(handle - 1));
    return 0;
}

}  // namespace

DWORD ExpCreateNewDataGram(BYTE* slot, BYTE* lengthByte, WORD* slotCount, WORD* blockCount, DWORD key,
                           uPLCSETUP* setup, DWORD flag, BYTE*, BYTE* address) {
    if (slotCount == nullptr || blockCount == nullptr) return 0;
    return FindOrCreateDatagram(slot, lengthByte, *slotCount, *blockCount, key, setup, flag, address);
}

DWORD ExpPlaceDataItemInDataGram(DWORD count, BYTE* address, BYTE* slot, BYTE* lengthByte, WORD* slotCount,
                                 WORD* blockCount, DWORD key, DWORD, uPLCSETUP* setup) {
    return PlaceItemInDatagram(count, address, slot, lengthByte, slotCount, blockCount, key, setup);
}

// Each datagram's record at the offset, its position into its slot.
DWORD ExpPlaceDataGramsInProjectFile(BYTE* image, DWORD offset) {
    const VADDR base = win32::addressOf(image);
    if (base == 0) return offset;
    for (const Datagram& d : g_list) {
        BYTE* out = ImageBytes(base, offset, d.recordLength());
        BYTE* slot = slotOf(d);
        if (out == nullptr || slot == nullptr) break;
        out[0] = static_cast<BYTE>(d.recordLength());
        out[1] = static_cast<BYTE>(d.replyDataLength());
        out[2] = static_cast<BYTE>(d.items.size());
        for (std::size_t i = 0; i < d.items.size(); ++i)
            std::copy(d.items[i].begin(), d.items[i].end(), out + kHeadBytes + kDescriptorBytes * i);
        if (BYTE* length = BlockBytes(d.lengthByte, 1)) *length = static_cast<BYTE>(d.dataBytes);
        setSlotPosition(slot, offset);
        offset += d.recordLength();
    }
    return offset;
}

// The block table moved with the image by `shift`: each slot and the record
// position it holds move with it; then the list is emptied.
void ExpAlignPointersToDataGrams(LONG shift) {
    for (const Datagram& d : g_list) {
        if (shift == 0) break;
        const std::int64_t moved = std::int64_t{d.slot} + shift;
        if (d.slot == 0 || moved <= 0 || moved > 0xFFFFFFFF) continue;
        BYTE* slot = BlockBytes(static_cast<VADDR>(moved), kSlotBytes);
        if (slot == nullptr || slot[9] == 0) continue;
        const std::int64_t position = std::int64_t{positionOfSlot(slot)} + shift;
        if (position >= 0) setSlotPosition(slot, static_cast<DWORD>(position));
    }
    g_list.clear();
}

// The field's byte position in the reply data of the datagram its slot names.
DWORD ExpDataItemInDataGram(BYTE* slot, DWORD, BYTE* image, uPLCSETUP*, BYTE* address, DWORD* position) {
    if (slot == nullptr || image == nullptr || address == nullptr) return 0;
    if (BlockBytes(win32::addressOf(slot), kSlotBytes) == nullptr) return 0;
    if (slot[6] != kDatagramSlot || slot[0] != address[0]) return 0;
    if (slot[9] == 0 && slot[7] == 0 && slot[8] == 0) return 0;
    if (slot[9] == 0) return 0;
    const VADDR base = win32::addressOf(image);
    const DWORD at = positionOfSlot(slot);
    const BYTE* head = ImageBytes(base, at, kHeadBytes);
    if (head == nullptr) return 0;
    const BYTE* items = ImageBytes(base, at + kHeadBytes, kDescriptorBytes * head[2]);
    const auto wanted = BuildObjectDescriptor(address, 1);
    if (items == nullptr || !wanted) return 0;
    DWORD before = 0;
    for (DWORD i = 0; i < head[2]; ++i) {
        const BYTE* item = items + kDescriptorBytes * i;
        if (std::equal(wanted->begin(), wanted->end(), item)) {
            if (position) *position = before + offsetOf(address) % (*wanted)[4];
            return 1;
        }
        before += item[4];
    }
    return 0;
}

// The read datagrams of one encoding. The list keeps the virtual addresses of
// the codec's message entries and length bytes, never raw pointers: each use
// resolves them against the live image block, so an entry that has gone (an
// encoding abandoned before the image moved) is skipped instead of written.
#include "plcframework/DatagramList.h"
#include "plcframework/ImageBlock.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "plcframework/DriverDescription.h"
#include "plcframework/DriverTables.h"
#include "plcframework/PlcExports.h"
#include "win32/memory.h"

namespace plc {

namespace {

constexpr DWORD kPageBytes = 32768;

struct Datagram {
    DWORD key = 0;
    BYTE node = 0;
    VADDR message = 0;     // the codec's message entry
    VADDR lengthByte = 0;  // receives the data bytes
    std::vector<DatagramItem> items;
    DWORD dataBytes = 0;
    DatagramFrame frame;  // the budgets of the model it was opened for
    std::vector<BYTE> start;  // the start record; empty until a field or the caller names it
};

std::vector<Datagram> g_list;

const DatagramRules& rules() { return driverDescription().datagrams; }

DWORD entryBytes() { return std::max<DWORD>(ExpGetGALength(), rules().positionAt + rules().pageWidth + 2u); }

// A list built in another block (or in one that is gone) belongs to an
// encoding that never reached the move; it is dropped before this one starts.
void dropForeignList(VADDR message) {
    if (g_list.empty()) return;
    const BYTE* end = BlockEnd(g_list.front().message);
    if (end == nullptr || end != BlockEnd(message)) g_list.clear();
}

WORD get16(const BYTE* p) { return static_cast<WORD>(p[0] | p[1] << 8); }
void put16(BYTE* p, DWORD value) {
    p[0] = static_cast<BYTE>(value);
    p[1] = static_cast<BYTE>(value >> 8);
}

// Page 0: no datagram written for the entry yet.
bool entryWritten(const BYTE* entry) { return entry[rules().positionAt] != 0; }
DWORD entryPosition(const BYTE* entry) {
    const BYTE* at = entry + rules().positionAt;
    return (at[0] - 1u) * kPageBytes + get16(at + rules().pageWidth);
}
// Pages stay below 256 (the writer stops before), so a page word's high byte is 0.
void putEntryPosition(BYTE* entry, DWORD position) {
    BYTE* at = entry + rules().positionAt;
    at[0] = static_cast<BYTE>(position / kPageBytes + 1);
    if (rules().pageWidth == 2) at[1] = 0;
    put16(at + rules().pageWidth, position % kPageBytes);
}

bool genericItem(const BYTE* address, DWORD valueBytes, const uPLCSETUP* setup, DatagramItem& item) {
    const DatagramRules& r = rules();
    item.node = address[0];
    DWORD ignored = 0;
    item.start = ExpGetByteOffsetAndLengthForOpt(const_cast<BYTE*>(address), const_cast<uPLCSETUP*>(setup), 0, 1,
                                                 &ignored);
    // The byte that ExpMemoryAreasCompatible compares beside the node.
    const bool shortForm = driverDescription().addressLayout.shortPanelAddress;
    item.areaCode = address[shortForm ? 3 : 1];
    item.block = r.blockAt && r.blockAt + 2u <= ExpGetGALength() ? get16(address + r.blockAt) : 0;
    item.length = valueBytes;
    return true;
}

bool makeItem(const BYTE* address, DWORD valueBytes, const uPLCSETUP* setup, DatagramItem& item) {
    const DatagramRules& r = rules();
    // A family's own item may size a value the codec counts as none (a bit).
    if (address == nullptr || (valueBytes == 0 && r.makeItem == nullptr)) return false;
    const bool made =
        r.makeItem ? r.makeItem(address, valueBytes, setup, item) : genericItem(address, valueBytes, setup, item);
    if (!made || item.length == 0 || item.length > r.maxItemBytes) return false;
    // The common image form keeps 16-bit starts and 8-bit lengths.
    return r.writeItem || (item.length <= 0xFF && item.start + item.length - 1 <= 0xFFFF);
}

bool sameRun(const DatagramItem& a, const DatagramItem& b) {
    return a.node == b.node && a.areaCode == b.areaCode && a.block == b.block;
}

DWORD budgetLimit(const DatagramBudget& budget) {
    return budget.limit == DatagramBudget::kMessageLength ? DatagramDataLimit(rules()) : budget.limit;
}

bool withinBudget(const DatagramBudget& budget, const std::vector<DatagramItem>& items, WORD DatagramItem::*cost,
                  WORD (*shareOf)(const DatagramItem&) = nullptr) {
    if (budget.limit == 0) return true;
    const DWORD round = std::max<DWORD>(budget.roundTo, 1);
    DWORD total = budget.start;
    const std::size_t counted = budget.excludesNewest && !items.empty() ? items.size() - 1 : items.size();
    for (std::size_t i = 0; i < counted; ++i) {
        const DatagramItem& item = items[i];
        DWORD share = shareOf       ? shareOf(item)
                      : item.*cost ? item.*cost
                                   : budget.perItem + budget.perValueByte * item.length;
        share += DWORD{budget.perMerge} * item.merges;
        total += (share + round - 1) / round * round;
    }
    return total <= budgetLimit(budget);
}

DWORD lengthValue(const Datagram& datagram) {
    const DWORD items = static_cast<DWORD>(datagram.items.size());
    switch (rules().lengthValue) {
    case DatagramLength::TwoPerItem: return 2 * items;
    case DatagramLength::ItemCount: return items;
    case DatagramLength::DataBytes: break;
    }
    return datagram.dataBytes;
}

// The frame of the setup's model, else the family's common one.
DatagramFrame frameFor(const uPLCSETUP* setup) {
    const DatagramRules& r = rules();
    const WORD model = setup ? ModelOf(setup) : 0;
    if (setup && model < r.modelFrames.size()) return r.modelFrames[model];
    return {r.request, r.answer};
}

bool withinLimits(const Datagram& datagram) {
    const DatagramRules& r = rules();
    if (datagram.items.size() > r.maxItems) return false;
    // What the image's fields can hold.
    const DWORD size = r.headBytes() + r.itemSize() * static_cast<DWORD>(datagram.items.size());
    if (r.sizeWidth == 1 && size > 0xFF) return false;
    if (r.lengthWidth == 1 && lengthValue(datagram) > 0xFF) return false;
    if (r.dataRule && datagram.dataBytes > DatagramDataLimit(r)) return false;
    if (r.dataBytesCap && datagram.dataBytes > r.dataBytesCap) return false;
    return withinBudget(datagram.frame.request, datagram.items, &DatagramItem::requestCost, r.requestShare) &&
           withinBudget(datagram.frame.answer, datagram.items, &DatagramItem::answerCost);
}

// Puts the item into the datagram when it fits; true when it lies there now.
// A change that breaks a limit is taken back.
bool tryPlace(Datagram& datagram, const DatagramItem& item) {
    const DatagramRules& r = rules();
    const DWORD end = item.start + item.length;
    for (DatagramItem& held : datagram.items) {
        if (!sameRun(held, item)) continue;
        if (r.mergesWith && !r.mergesWith(held, item)) continue;
        const DWORD heldEnd = held.start + held.length;
        const bool inside = held.start <= item.start && end <= heldEnd;
        // A field inside an item costs nothing unless the budgets count merges.
        if (inside && r.request.perMerge == 0 && r.answer.perMerge == 0) return true;
        const DWORD start = std::min(held.start, item.start), span = std::max(heldEnd, end) - start;
        if (!inside && (r.mergeSpan == 0 || span > r.mergeSpan || span > r.maxItemBytes || span > 0xFF)) continue;
        const DatagramItem before = held;
        const DWORD growth = span - held.length;
        held.start = start;
        held.length = span;
        ++held.merges;
        datagram.dataBytes += growth;
        if (withinLimits(datagram)) return true;
        held = before;
        datagram.dataBytes -= growth;
    }
    datagram.items.push_back(item);
    datagram.dataBytes += item.length;
    if (withinLimits(datagram)) return true;
    datagram.items.pop_back();
    datagram.dataBytes -= item.length;
    return false;
}

void genericWrite(const DatagramItem& item, BYTE* out) {
    *out++ = item.areaCode;
    if (rules().blockAt) {
        put16(out, item.block);
        out += 2;
    }
    put16(out, item.start);
    out[2] = static_cast<BYTE>(item.length);
}

bool genericRead(const BYTE* in, const BYTE*, const DatagramItem& wanted, DWORD& size, DWORD& within) {
    const BYTE* p = in + 1;
    const WORD block = rules().blockAt ? get16(p) : 0;
    if (rules().blockAt) p += 2;
    const DWORD start = get16(p);
    size = p[2];
    if (in[0] != wanted.areaCode || block != wanted.block || wanted.start < start || wanted.start >= start + size)
        return false;
    within = wanted.start - start;
    return true;
}

// Under a start record rule, a datagram whose record is not known yet takes
// any field (which then names it).
bool joins(const Datagram& datagram, const BYTE* address) {
    const auto accepts = rules().joinsStart;
    return accepts == nullptr || datagram.start.empty() || address == nullptr ||
           accepts(datagram.start.data(), address);
}

void takeStart(Datagram& datagram, BYTE* entry, const BYTE* address) {
    if (rules().joinsStart == nullptr || !datagram.start.empty() || address == nullptr || entry == nullptr) return;
    datagram.start.assign(address, address + ExpGetGALength());
    for (DWORD i = 2; i < rules().positionAt && i < datagram.start.size(); ++i) entry[i] = address[i];
}

// A new datagram on the codec's entry, holding `first` when given; false when
// the entry is unusable or the item does not fit even an empty datagram. The
// entry is marked only once the datagram is kept.
bool open(BYTE* message, BYTE* lengthByte, DWORD key, BYTE node, const uPLCSETUP* setup, const BYTE* address,
          const DatagramItem* first = nullptr) {
    const VADDR entry = win32::addressOf(message), length = win32::addressOf(lengthByte);
    BYTE* bytes = BlockBytes(entry, entryBytes());
    if (bytes == nullptr || BlockBytes(length, rules().lengthWidth) == nullptr) return false;
    Datagram datagram;
    datagram.key = key;
    datagram.node = node;
    datagram.message = entry;
    datagram.lengthByte = length;
    datagram.frame = frameFor(setup);
    if (first && !tryPlace(datagram, *first)) return false;
    dropForeignList(entry);
    bytes[0] = node;
    bytes[1] = rules().marker;
    takeStart(datagram, bytes, address);
    g_list.push_back(std::move(datagram));
    return true;
}

// Under keyOwnsNode, a key already serving another node (and not this one)
// takes no datagram for this one.
bool keyServesAnotherNode(DWORD key, BYTE node) {
    if (!rules().keyOwnsNode) return false;
    bool other = false;
    for (const Datagram& datagram : g_list) {
        if (datagram.key != key) continue;
        if (datagram.node == node) return false;
        other = true;
    }
    return other;
}

void count(WORD* messageCount, WORD* totalCount) {
    if (messageCount) ++*messageCount;
    if (totalCount) ++*totalCount;
}

}  // namespace

DWORD DatagramDataLimit(const DatagramRules& r) {
    const WORD set = StoredMessageLength();
    return set == 0 ? r.unsetLength : set <= r.shortLength ? set : r.longLength;
}

namespace datagrams {

DWORD Create(BYTE* message, BYTE* lengthByte, WORD* messageCount, WORD* totalCount, DWORD key, BYTE node,
             const uPLCSETUP* setup, const BYTE* address) {
    if (!rules().enabled()) return 0;
    dropForeignList(win32::addressOf(message));
    for (std::size_t i = 0; i < g_list.size(); ++i)
        if (g_list[i].key == key && g_list[i].node == node && joins(g_list[i], address))
            return static_cast<DWORD>(i + 1);
    if (keyServesAnotherNode(key, node) || !open(message, lengthByte, key, node, setup, address)) return 0;
    count(messageCount, totalCount);
    return static_cast<DWORD>(g_list.size());
}

DWORD Place(DWORD valueBytes, const BYTE* address, BYTE* message, BYTE* lengthByte, WORD* messageCount,
            WORD* totalCount, DWORD key, const uPLCSETUP* setup) {
    const DatagramRules& r = rules();
    DatagramItem item;
    if (!r.enabled() || !makeItem(address, valueBytes, setup, item)) return 0;
    dropForeignList(win32::addressOf(message));
    if (keyServesAnotherNode(key, item.node)) return 0;
    bool keyHasOne = false;
    for (Datagram& datagram : g_list) {
        if (datagram.key != key || datagram.node != item.node || !joins(datagram, address)) continue;
        keyHasOne = true;
        if (!tryPlace(datagram, item)) continue;
        takeStart(datagram, BlockBytes(datagram.message, entryBytes()), address);
        return 1;
    }
    if (r.onePerKey && keyHasOne) return 0;
    if (!open(message, lengthByte, key, item.node, setup, address, &item)) return 0;
    count(messageCount, totalCount);
    return 1;
}

DWORD Write(BYTE* image, DWORD position) {
    const DatagramRules& r = rules();
    const VADDR base = win32::addressOf(image);
    if (!r.enabled() || base == 0) return position;
    auto write = r.writeItem ? r.writeItem : genericWrite;
    for (Datagram& datagram : g_list) {
        const DWORD items = static_cast<DWORD>(datagram.items.size());
        const DWORD size = r.headBytes() + r.itemSize() * items;
        BYTE* out = ImageBytes(base, position, size);
        BYTE* entry = BlockBytes(datagram.message, entryBytes());
        BYTE* length = BlockBytes(datagram.lengthByte, r.lengthWidth);
        // What cannot be written or named by an 8-bit page is left to plain reads.
        if (out == nullptr || entry == nullptr || length == nullptr || position >= 0xFF * kPageBytes) break;
        const DWORD sizeValue = r.sizeCountsItself ? size : size - r.sizeWidth;
        if (r.sizeWidth == 1)
            *out = static_cast<BYTE>(sizeValue);
        else
            put16(out, sizeValue);
        out += r.sizeWidth;
        if (r.countInBlock) *out++ = static_cast<BYTE>(items);
        for (const DatagramItem& item : datagram.items) {
            write(item, out);
            out += r.itemSize();
        }
        if (r.lengthWidth == 1)
            *length = static_cast<BYTE>(lengthValue(datagram));
        else
            put16(length, lengthValue(datagram));
        putEntryPosition(entry, position);
        position += size;
    }
    return position;
}

void Align(LONG shift) {
    if (shift != 0) {
        for (const Datagram& datagram : g_list) {
            // The entry moved with the messages.
            BYTE* entry = ImageBytes(datagram.message, shift, entryBytes());
            if (entry == nullptr || entry[1] != rules().marker) continue;
            if (!entryWritten(entry)) continue;
            const std::int64_t position = std::int64_t{entryPosition(entry)} + shift;
            if (position < 0 || position >= 0xFF * std::int64_t{kPageBytes}) continue;
            putEntryPosition(entry, static_cast<DWORD>(position));
        }
    }
    g_list.clear();
}

DWORD Locate(const BYTE* message, const BYTE* image, const BYTE* address, const uPLCSETUP* setup, DWORD* offset) {
    const DatagramRules& r = rules();
    DatagramItem wanted;
    if (!r.enabled() || image == nullptr || BlockBytes(win32::addressOf(message), entryBytes()) == nullptr) return 0;
    if (!makeItem(address, 1, setup, wanted)) return 0;
    if (message[1] != r.marker || message[0] != wanted.node) return 0;
    // The entry holds the start record's bytes.
    if (r.joinsStart && !r.joinsStart(message, address)) return 0;
    const DWORD position = entryPosition(message);
    const VADDR base = win32::addressOf(image);
    const BYTE* head = ImageBytes(base, position, r.headBytes());
    if (!entryWritten(message) || head == nullptr) return 0;
    const DWORD size = (r.sizeWidth == 1 ? head[0] : get16(head)) + (r.sizeCountsItself ? 0 : r.sizeWidth);
    if (size < r.headBytes()) return 0;
    const DWORD items = r.countInBlock ? head[r.sizeWidth] : (size - r.headBytes()) / r.itemSize();
    if (size != r.headBytes() + items * r.itemSize()) return 0;
    const BYTE* in = ImageBytes(base, position, size);
    if (in == nullptr) return 0;
    in += r.headBytes();
    auto read = r.readItem ? r.readItem : genericRead;
    DWORD before = 0;
    for (DWORD i = 0; i < items; ++i, in += r.itemSize()) {
        DWORD length = 0, within = 0;
        if (read(in, address, wanted, length, within)) {
            if (offset) *offset = before + within;
            return 1;
        }
        before += length;
    }
    return 0;
}

std::size_t Count() { return g_list.size(); }

}  // namespace datagrams

BYTE* BlockBytes(VADDR address, std::size_t bytes) {
    if (address == 0) return nullptr;
    auto span = win32::resolve(address, bytes);
    return span.empty() ? nullptr : span.data();
}

const BYTE* BlockEnd(VADDR address) {
    auto span = win32::resolve(address);
    return span.empty() ? nullptr : span.data() + span.size();
}

// A position past the block's end may name another block: refused.
BYTE* ImageBytes(VADDR base, std::int64_t position, std::size_t bytes) {
    const std::int64_t at = std::int64_t{base} + position;
    if (base == 0 || at <= 0 || at > 0xFFFFFFFF) return nullptr;
    BYTE* p = BlockBytes(static_cast<VADDR>(at), bytes);
    return p && BlockEnd(base) == BlockEnd(static_cast<VADDR>(at)) ? p : nullptr;
}

}  // namespace plc

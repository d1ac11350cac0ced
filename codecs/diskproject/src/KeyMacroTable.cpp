/*
 * Converts the key macro table between the linked blocks of a live project and a flat run of
 * records in the body. Saving follows the entry, key and state list pointers, leaves out what it
 * cannot reach, and puts a record's texts behind all its keys. Loading rebuilds the tree from the
 * shared Allocations, so a record that runs out of memory is rolled back alone. Both directions
 * walk primitives with one helper and must meet the lists in the same order, because texts are
 * matched to their commands by position.
 */
#include "KeyMacroTable.h"

#include <algorithm>
#include <string_view>

#include "PresenceSlots.h"
#include "ProjectLayout.h"
#include "win32/heaptext.h"

namespace mprj {
namespace {

namespace L = layout;

constexpr WORD kMemoryMarker = 0x4C4D;
constexpr WORD kBodyMarker = 0x4C4B;
constexpr std::size_t kEntrySize = 10;
constexpr std::size_t kKeySize = 34;
constexpr int kStates = 8;
constexpr std::size_t kRecordHeadSize = 8;
// One length byte and up to 28 characters.
constexpr std::size_t kTextSlotSize = 29;
constexpr std::size_t kTextMax = 28;
// Offsets in a primitive's parameters, after its 4-byte code and size head:
// the control variable's name pointer is its field record's at 104, the send
// command's string index follows its 111-byte field record, and the
// multi-language display text's index follows row, column and a zero byte.
constexpr std::size_t kTextPointerAt = 104;
constexpr std::size_t kCode74ReferenceAt = 111;
constexpr std::size_t kCode81ReferenceAt = 3;
constexpr std::size_t kStateListHead = 6;     // state, further value, primitive count

bool carriesText(WORD code) { return code == 143 || code == 144; }

// Calls `visit(code, parameters)` for each primitive of a state list body
// (without its length word) that lies whole inside it.
template <typename Visit>
void forEachPrimitive(std::span<BYTE> list, Visit visit) {
    // The offset never passes the end of the list, so the unsigned subtractions below cannot wrap.
    // In a 20-byte list whose first primitive has size 10, 20 - 6 - 4 = 10 bytes remain, the
    // primitive is visited, and the walk ends at 20 whatever the count says.
    if (list.size() < kStateListHead) return;
    const WORD count = u16(list, 4);
    std::size_t at = kStateListHead;
    for (WORD i = 0; i < count && list.size() - at >= 4; ++i) {
        const WORD code = u16(list, at);
        const WORD size = u16(list, at + 2);
        if (list.size() - at - 4 < size) return;
        visit(code, list.subspan(at + 4, size));
        at += 4 + size;
    }
}

// The state list bodies of a live key (without their length words), by slot.
std::vector<std::span<BYTE>> stateLists(std::span<const BYTE> key) {
    // Unreachable slots are left out, so a position in the result is not a slot number. The state
    // word inside each list tells the reader where it belongs.
    std::vector<std::span<BYTE>> lists;
    for (int slot = 0; slot < kStates; ++slot) {
        const VADDR address = u32(key, 2 + 4 * slot);
        auto head = block(address, 2);
        if (head.empty()) continue;
        const WORD length = u16(head, 0);
        // The length is known only after the first two bytes are read, so the block is asked for
        // again at its full size.
        auto whole = block(address, 2 + std::size_t{length});
        if (whole.empty()) continue;
        lists.push_back(whole.subspan(2));
    }
    return lists;
}

std::vector<std::span<const BYTE>> liveKeys(std::span<const BYTE> entry) {
    std::vector<std::span<const BYTE>> keys;
    const WORD count = u16(entry, 2);
    auto pointers = block(u32(entry, 6), std::size_t{count} * 4);
    for (WORD i = 0; i < count && !pointers.empty(); ++i) {
        auto key = block(u32(pointers, 4 * i), kKeySize);
        if (!key.empty()) keys.push_back(key);
    }
    return keys;
}

// Layout: a head of four words, then for each key its code, list count, list lengths and list
// bodies, and last the text slots of the whole record. The key count is that of the keys passed
// in, not the one in the entry.
void writeRecord(BodyOutput& out, WORD identifier, const std::vector<std::span<const BYTE>>& keys) {
    out.u16(kRecordHeadSize);
    out.u16(identifier);
    out.u16(static_cast<WORD>(keys.size()));
    out.u16(0);
    std::vector<std::string_view> texts;
    for (auto key : keys) {
        const auto lists = stateLists(key);
        out.u16(u16(key, 0));
        out.u16(static_cast<WORD>(lists.size()));
        for (auto list : lists) out.u16(static_cast<WORD>(list.size()));
        for (auto list : lists) {
            // The text's address becomes a presence mark; the text follows in its slot.
            std::vector<BYTE> written(list.begin(), list.end());
            forEachPrimitive(std::span<BYTE>(written), [&](WORD code, std::span<BYTE> parameters) {
                if (!carriesText(code) || parameters.size() < kTextPointerAt + 4) return;
                // The address has to be read before the mark overwrites it with 1. Only a non-zero
                // pointer adds a text, which is the same test the reader uses to decide whether to
                // take a slot.
                if (u32(parameters, kTextPointerAt) != 0) texts.push_back(win32::textViewAt(u32(parameters, kTextPointerAt)));
                markPresence(parameters, {kTextPointerAt});
            });
            out.put(written);
        }
    }
    for (std::string_view text : texts) {
        text = text.substr(0, kTextMax);
        out.u8(static_cast<BYTE>(text.size()));
        out.text(text);
        // Padding keeps every slot at 29 bytes: a 5-character text takes its length byte, 5
        // characters and 23 zeros.
        out.zeros(kTextSlotSize - 1 - text.size());
    }
}

}  // namespace

void writeKeyMacroTable(BodyOutput& out, std::span<const BYTE> record) {
    const WORD slots = u16(record, L::kKeyMacroCount);
    auto table = block(u32(record, L::kKeyMacros), 2 + std::size_t{slots} * 4);
    const std::size_t headAt = out.size();
    out.u16(kBodyMarker);
    out.u16(0);
    const std::size_t slotsAt = out.size();
    // Sizes are not known yet, so the slots are reserved as zeros and patched later. Live entries
    // close up: with 10 slots of which only 0 and 3 are live, the first two size slots are filled,
    // eight stay 0 and the stored count is 2.
    out.zeros(std::size_t{slots} * 2);
    WORD stored = 0;
    for (WORD i = 0; i < slots && !table.empty(); ++i) {
        auto entry = block(u32(table, 2 + 4 * i), kEntrySize);
        if (entry.empty()) continue;
        const auto keys = liveKeys(entry);
        if (keys.empty()) continue;
        const std::size_t start = out.size();
        writeRecord(out, u16(entry, 0), keys);
        const std::size_t size = out.size() - start;
        // A size slot is a u16, so a longer record cannot be described.
        if (size > 0xFFFF) throw BodyFault("key macro record too large");
        out.patch<WORD>(slotsAt + 2 * stored, static_cast<WORD>(size));
        ++stored;
    }
    out.patch<WORD>(headAt + 2, stored);
}

namespace {

// Holds references to the caller's allocations, fixups and address list, which must outlive it. A
// zero result leaves the blocks taken so far in place; the caller releases them.
class RecordReader {
public:
    RecordReader(Allocations& blocks, const StringFixups& strings, sPROJECT* project, std::vector<VADDR>& code81)
        : blocks_(blocks), strings_(strings), project_(project), code81_(code81) {}

    // One stored record into a new entry; 0 when memory runs out.
    VADDR read(std::span<const BYTE> record) {
        BodyCursor in(record);
        const WORD headSize = in.u16();
        const WORD identifier = in.u16();
        const WORD keyCount = in.u16();
        if (headSize < kRecordHeadSize) throw BodyFault("key macro record head");
        // Six head bytes are already read, so the usual head of 8 leaves 2 to skip. A longer head
        // is skipped to its end as well.
        in.skip(headSize - 4 - 2);
        // Each key: its code and the count of its lists.
        in.expectRecords(keyCount, 4);
        const VADDR entry = blocks_.application(kEntrySize);
        const VADDR keys = keyCount ? blocks_.application(std::size_t{keyCount} * 4) : 0;
        if (!entry || (keyCount && !keys)) return 0;
        auto entryBytes = block(entry, kEntrySize);
        put<WORD>(entryBytes, 0, identifier);
        put<WORD>(entryBytes, 2, keyCount);
        put<VADDR>(entryBytes, 6, keys);
        std::vector<std::span<BYTE>> textLists;
        for (WORD k = 0; k < keyCount; ++k) {
            const VADDR key = readKey(in, textLists);
            if (!key) return 0;
            put<VADDR>(block(keys, std::size_t{keyCount} * 4), 4 * k, key);
        }
        // The text slots follow the last key, so texts can be attached only when all keys are
        // read.
        for (auto list : textLists) attachTexts(in, list);
        return entry;
    }

private:
    VADDR readKey(BodyCursor& in, std::vector<std::span<BYTE>>& lists) {
        const VADDR key = blocks_.application(kKeySize);
        if (!key) return 0;
        auto keyBytes = block(key, kKeySize);
        put<WORD>(keyBytes, 0, in.u16());
        const WORD present = in.u16();
        in.expectRecords(present, 2);
        std::vector<WORD> lengths(present);
        for (WORD& length : lengths) length = in.u16();
        for (WORD length : lengths) {
            // The bytes are taken before the state is judged, so a list that is passed over still
            // moves the cursor to the next one.
            const auto body = in.take(length);
            const WORD state = body.size() >= 2 ? u16(body, 0) : 0;
            // A list without a state of its own, or for a slot already
            // filled, has no place in the key.
            if (state < 1 || state > kStates || u32(keyBytes, 2 + 4 * (state - 1)) != 0) continue;
            const VADDR list = blocks_.application(2 + std::size_t{length});
            if (!list) return 0;
            auto listBytes = block(list, 2 + std::size_t{length});
            put<WORD>(listBytes, 0, length);
            std::copy(body.begin(), body.end(), listBytes.begin() + 2);
            put<VADDR>(keyBytes, 2 + 4 * (state - 1), list);
        }
        // Going by slot, not by stored order, gathers the lists as the writer emits them, which
        // keeps the text slots in step.
        for (int slot = 0; slot < kStates; ++slot) {
            const VADDR list = u32(keyBytes, 2 + 4 * slot);
            if (!list) continue;
            auto listBytes = win32::resolve(list);
            auto listBody = listBytes.subspan(2);
            convertReferences(listBody);
            lists.push_back(listBody);
        }
        return key;
    }

    void convertReferences(std::span<BYTE> list) {
        forEachPrimitive(list, [&](WORD code, std::span<BYTE> parameters) {
            // The size test covers the whole two-byte reference: 111 + 2 means at least 113 bytes
            // of parameters.
            if (code == 74 && parameters.size() >= kCode74ReferenceAt + 2)
                put<WORD>(parameters, kCode74ReferenceAt, strings_.live(u16(parameters, kCode74ReferenceAt), project_));
            if (code == 81 && parameters.size() >= kCode81ReferenceAt + 2)
                code81_.push_back(win32::addressOf(parameters.data() + kCode81ReferenceAt));
        });
    }

    void attachTexts(BodyCursor& in, std::span<BYTE> list) {
        forEachPrimitive(list, [&](WORD code, std::span<BYTE> parameters) {
            if (!carriesText(code) || parameters.size() < kTextPointerAt + 4) return;
            // At this point the pointer field holds only the stored mark. Zero means no slot was
            // written, so none may be taken.
            if (u32(parameters, kTextPointerAt) == 0) return;
            // Earlier writers looked for the pointer elsewhere and could leave
            // a named text without its slot: the command loses the name, the
            // project still opens.
            if (in.left() < kTextSlotSize) {
                put<VADDR>(parameters, kTextPointerAt, 0);
                return;
            }
            const auto slot = in.take(kTextSlotSize);
            // A stored length above the limit is cut to it: 200 reads as 28, which stays inside
            // the 29-byte slot.
            const std::size_t length = std::min<std::size_t>(slot[0], kTextMax);
            put<VADDR>(parameters, kTextPointerAt, blocks_.applicationCopy(slot.subspan(1, length), 1));
        });
    }

    Allocations& blocks_;
    const StringFixups& strings_;
    sPROJECT* project_;
    std::vector<VADDR>& code81_;
};

}  // namespace

void readKeyMacroTable(BodyCursor& in, std::span<BYTE> record, Allocations& blocks, const StringFixups& strings,
                       sPROJECT* project, std::vector<VADDR>& code81) {
    // The stored slot count must be read before the new count replaces it below. With 20 pages the
    // record then says 27 entries.
    const WORD storedSlots = u16(record, L::kKeyMacroCount);
    const WORD pageCount = u16(record, L::kPageCount);
    // Cleared first, so a fault during the read leaves no stored address in the record.
    put<VADDR>(record, L::kKeyMacros, 0);
    put<WORD>(record, L::kKeyMacroCount, static_cast<WORD>(pageCount + 7));
    in.u16();  // marker
    const WORD stored = in.u16();
    // The marker and count are present even for an empty table and have been consumed by now.
    if (storedSlots == 0) return;
    in.expectRecords(storedSlots, 2);
    std::vector<WORD> sizes(storedSlots);
    for (WORD& size : sizes) size = in.u16();
    if (stored > storedSlots) throw BodyFault("more key macro records than slots");
    // Up to storedSlots entries are put below, so the table must hold the larger of both counts.
    const std::size_t slots = std::max<std::size_t>(storedSlots, std::size_t{pageCount} + 7);
    const HGLOBAL table = blocks.global(2 + slots * 4);
    auto tableBytes = table ? win32::resolve(table) : std::span<BYTE>{};
    if (table) put<WORD>(tableBytes, 0, kMemoryMarker);
    RecordReader reader(blocks, strings, project, code81);
    for (WORD i = 0; i < stored; ++i) {
        const auto recordBytes = in.take(sizes[i]);
        // Without a table the records are still taken, so the cursor ends behind this block.
        if (!table) continue;
        const std::size_t mark = blocks.mark();
        const std::size_t code81Mark = code81.size();
        const VADDR entry = reader.read(recordBytes);
        if (!entry) {
            // A half-built entry is undone: its blocks go, and with them the code 81 addresses
            // that would point into them. The slot gets 0 and loading goes on with the next
            // record.
            blocks.releaseSince(mark);
            code81.resize(code81Mark);
        }
        put<VADDR>(tableBytes, 2 + 4 * std::size_t{i}, entry);
    }
    put<VADDR>(record, L::kKeyMacros, table);
}

}  // namespace mprj

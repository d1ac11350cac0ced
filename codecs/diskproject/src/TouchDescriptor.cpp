/*
 * Converts a touch descriptor between its stored form, a head of counts followed by the lists, and
 * a 70-byte memory block that points to 10-byte list records. The writer counts entries with the
 * same test it writes them by, so head and lists agree. The reader copies the head's first 16
 * bytes into the block before any list, because they decide how entries are read, and hangs the
 * block on the record last. writeTouchDescriptor does not check the block itself, so call it only
 * when touchDescriptorWritable returns true.
 */
#include "TouchDescriptor.h"

#include <algorithm>
#include <array>

#include "ProjectLayout.h"
#include "TouchObjects.h"
#include "sINTVARBLOCK.h"
#include "win32/messagebox.h"
#include "win32/heaptext.h"

namespace mprj {
namespace {

namespace L = layout;

// The shared first 16 bytes, ten list pointers (16 to 55), the further lists' count word at 56 and
// three pointers at 58, 62 and 66: 66 + 4 = 70.
constexpr std::size_t kMemorySize = 70;
constexpr std::size_t kFullHead = 42;
// Ends after the ten main counts (16 to 35) and the further count at 36. The full head adds the
// tag and extra counts, 38 + 2 + 2 = 42.
constexpr std::size_t kShortHead = 38;
constexpr std::size_t kCountsAt = 16;
constexpr std::size_t kFurtherCountAt = 36;
constexpr std::size_t kTagCountAt = 38;
constexpr std::size_t kExtraCountAt = 40;
constexpr std::size_t kListsAt = 16;        // memory: ten main list pointers
constexpr std::size_t kFurtherListsAt = 58;
constexpr std::size_t kExtraListAt = 62;
constexpr std::size_t kTagListAt = 66;
// Value word at 0, kind word at 2, entry count at 4 and the address of the entry pointer array at
// 6.
constexpr std::size_t kListRecordSize = 10;
constexpr std::size_t kLongKeySize = 28;
constexpr std::size_t kShortKeySize = 12;
constexpr std::size_t kTagNodeSize = sizeof(sINTVARNODE);
constexpr std::size_t kTagListHeadSize = sizeof(sINTVARBLOCK);
constexpr BYTE kObjectListsMarker = 4;
// Indexed by stored position, giving the memory slot: the first stored list belongs to slot 1,
// whose pointer is at 16 + 4 * 1 = 20, and the last to slot 0. Each slot must appear exactly once.
constexpr std::array<int, 10> kStoredOrder = {1, 5, 7, 8, 3, 6, 4, 2, 9, 0};
constexpr DWORD kTouchBits = 0x7;

bool hasObjects(WORD layoutValue) { return layoutValue == 3 || layoutValue == 4; }
// Takes a stored head or the memory block, as both begin with the same 16 bytes.
std::size_t keySize(std::span<const BYTE> head) { return u16(head, 0) > 2 ? kLongKeySize : kShortKeySize; }

std::span<BYTE> listRecord(VADDR address) { return block(address, kListRecordSize); }

// The index must be below the list's count word. An array that does not resolve whole gives 0,
// which the callers treat as an entry to leave out.
VADDR entryAddress(std::span<const BYTE> list, WORD index) {
    auto pointers = block(u32(list, 6), std::size_t{u16(list, 4)} * 4);
    return pointers.empty() ? 0 : u32(pointers, 4 * std::size_t{index});
}

std::span<BYTE> entryOf(std::span<const BYTE> list, WORD index) {
    const VADDR entry = entryAddress(list, index);
    return entry ? win32::resolve(entry) : std::span<BYTE>{};
}

// Whether an entry of a list is written: a key entry whole, an object of a
// type its layout keeps.
bool entryWritable(std::span<const BYTE> head, std::span<const BYTE> list, WORD index) {
    const WORD layoutValue = u16(head, 6);
    if (hasObjects(layoutValue)) return touchObjectWritable(entryAddress(list, index), layoutValue);
    return entryOf(list, index).size() >= keySize(head);
}

// ---- writing ----

WORD writtenEntries(std::span<const BYTE> head, std::span<const BYTE> list) {
    // Must apply the same test as writeList: with five pointers of which one is null, both the
    // count and the entries written are four.
    if (list.empty()) return 0;
    WORD written = 0;
    for (WORD i = 0; i < u16(list, 4); ++i)
        if (entryWritable(head, list, i)) ++written;
    return written;
}

void writeList(BodyOutput& out, std::span<const BYTE> head, std::span<const BYTE> list) {
    const WORD layoutValue = u16(head, 6);
    out.u32(list.empty() ? 0 : u16(list, 0));
    out.u16(list.empty() ? 0 : u16(list, 2));
    out.u16(writtenEntries(head, list));
    for (WORD i = 0; !list.empty() && i < u16(list, 4); ++i) {
        if (!entryWritable(head, list, i)) continue;
        if (!hasObjects(layoutValue)) {
            out.put(entryOf(list, i).first(keySize(head)));
            continue;
        }
        const auto object = writeTouchObject(entryAddress(list, i), layoutValue);
        // The length word counts itself: an object of 20 bytes is stored with 24, and readObject
        // takes 24 - 4.
        out.u32(static_cast<DWORD>(object.size() + 4));
        out.put(object);
    }
}

struct TagName {
    std::string_view name;
    WORD value;
};

std::vector<TagName> tagNames(std::span<const BYTE> memory) {
    std::vector<TagName> names;
    auto head = block(u32(memory, kTagListAt), kTagListHeadSize);
    if (head.empty()) return names;
    VADDR node = u32(head, offsetof(sINTVARBLOCK, first));
    // Bounded by the count as well as the links, so a chain that loops still ends.
    for (DWORD i = 0; i < u32(head, offsetof(sINTVARBLOCK, count)) && node; ++i) {
        auto bytes = block(node, kTagNodeSize);
        if (bytes.empty()) break;
        names.push_back({win32::textViewAt(u32(bytes, offsetof(sINTVARNODE, name))),
                         static_cast<WORD>(u32(bytes, offsetof(sINTVARNODE, useCount)))});
        node = u32(bytes, offsetof(sINTVARNODE, next));
    }
    return names;
}

}  // namespace

bool touchDescriptorWritable(std::span<const BYTE> record) {
    if ((u32(record, L::kObjectFlags) & kTouchBits) == 0) return false;
    auto memory = block(u32(record, L::kTouchDescriptor), kMemorySize);
    return !memory.empty() && u16(memory, 2) != 0 && u16(memory, 4) != 0;
}

void writeTouchDescriptor(BodyOutput& out, std::span<const BYTE> record) {
    auto memory = block(u32(record, L::kTouchDescriptor), kMemorySize);
    const WORD layoutValue = u16(memory, 6);
    const bool objects = hasObjects(layoutValue);
    const auto names = objects ? tagNames(memory) : std::vector<TagName>{};
    auto extra = objects ? listRecord(u32(memory, kExtraListAt)) : std::span<BYTE>{};
    const WORD extraCount = writtenEntries(memory, extra);
    // Changes the memory block itself, and must come before the copy below, since byte 8 of the
    // head then picks the short or the full head.
    if (objects) put<BYTE>(memory, 8, names.empty() && extraCount == 0 ? 0 : kObjectListsMarker);

    std::array<BYTE, kFullHead> head{};
    std::copy_n(memory.begin(), 16, head.begin());
    if (!objects) {
        // Key layouts are stored as layout 0 with no marker, so they get the short head and come
        // back as key lists.
        put<WORD>(head, 6, 0);
        head[8] = 0;
    }
    std::fill(head.begin() + 9, head.begin() + 14, BYTE{0});
    std::array<std::span<BYTE>, 10> lists;
    for (std::size_t slot = 0; slot < lists.size(); ++slot) {
        lists[slot] = listRecord(u32(memory, kListsAt + 4 * kStoredOrder[slot]));
        put<WORD>(head, kCountsAt + 2 * slot, writtenEntries(memory, lists[slot]));
    }
    const WORD further = u16(memory, 56);
    auto furtherLists = block(u32(memory, kFurtherListsAt), std::size_t{further} * kListRecordSize);
    put<WORD>(head, kFurtherCountAt, furtherLists.empty() ? 0 : further);
    put<WORD>(head, kTagCountAt, static_cast<WORD>(names.size()));
    put<WORD>(head, kExtraCountAt, extraCount);
    out.put(std::span<const BYTE>(head).first(head[8] == 0 ? kShortHead : kFullHead));

    // A main list without writable entries leaves no bytes, and its zero count in the head tells
    // the reader so. Further lists are counted as lists, not entries, so even an empty one is
    // written, as 4 + 2 + 2 = 8 bytes.
    for (std::size_t slot = 0; slot < lists.size(); ++slot)
        if (u16(head, kCountsAt + 2 * slot) != 0) writeList(out, memory, lists[slot]);
    for (WORD i = 0; !furtherLists.empty() && i < further; ++i)
        writeList(out, memory, furtherLists.subspan(i * kListRecordSize, kListRecordSize));
    if (!objects || head[8] == 0) return;
    out.u16(static_cast<WORD>(names.size()));
    for (const TagName& tag : names) {
        out.u16(static_cast<WORD>(tag.name.size()));
        out.text(tag.name);
        out.u16(tag.value);
    }
    if (extraCount != 0) writeList(out, memory, extra);
}

namespace {

// ---- reading ----

class DescriptorReader {
public:
    DescriptorReader(BodyCursor& in, std::span<BYTE> memory, Allocations& blocks, const StringFixups& strings,
                     sPROJECT* project)
        : in_(in), memory_(memory), blocks_(blocks), strings_(strings), project_(project) {}

    // One stored list into the 10-byte list record at `target`.
    void readList(std::span<BYTE> target) {
        const DWORD value = in_.u32();
        put<WORD>(target, 0, static_cast<WORD>(value));
        put<WORD>(target, 2, in_.u16());
        const WORD count = in_.u16();
        // An object starts with its length word; a key is its fixed record.
        in_.expectRecords(count, hasObjects(u16(memory_, 6)) ? sizeof(DWORD) : keySize(memory_));
        const VADDR pointers = count ? blocks_.application(std::size_t{count} * 4) : 0;
        // Entries that come back as 0 are dropped and the rest close up: with five stored and the
        // third dropped, four pointers fill offsets 0 to 15. If the array could not be allocated,
        // the entries are still read to keep the cursor in step, and the count becomes 0.
        WORD kept = 0;
        for (WORD i = 0; i < count; ++i) {
            const VADDR entry = hasObjects(u16(memory_, 6)) ? readObject() : readKey();
            if (entry && pointers) put<VADDR>(block(pointers, std::size_t{count} * 4), 4 * kept++, entry);
        }
        put<WORD>(target, 4, kept);
        put<VADDR>(target, 6, pointers);
    }

    VADDR newListRecord() { return blocks_.application(kListRecordSize); }

    void readTagNames() {
        const VADDR head = blocks_.application(kTagListHeadSize);
        put<VADDR>(memory_, kTagListAt, head);
        const WORD count = in_.u16();
        VADDR last = 0;
        DWORD kept = 0;
        for (WORD i = 0; i < count; ++i) {
            const WORD length = in_.u16();
            const auto name = in_.take(length);
            const WORD value = in_.u16();
            // Tested only after name and value have been read, so a rejected name still moves the
            // cursor past its entry.
            if (!head || !acceptableTagName(name)) continue;
            const VADDR node = blocks_.application(kTagNodeSize);
            const VADDR text = node ? blocks_.applicationCopy(name, 1) : 0;
            if (!node || !text) {
                MessageBox(nullptr, "TagRecord not allocated", "Error", MB_OK);
                // The names linked so far stay. The rest must be passed over because an extra list
                // may follow: failing at i = 3 of 10 leaves 10 - 3 - 1 = 6.
                skipRemainingNames(count - i - 1);
                break;
            }
            auto nodeBytes = block(node, kTagNodeSize);
            put<VADDR>(nodeBytes, offsetof(sINTVARNODE, name), text);
            // Sign-extends the stored word: 0xFFFF becomes -1, which tagNames cuts back to 0xFFFF.
            put<LONG>(nodeBytes, offsetof(sINTVARNODE, useCount), static_cast<std::int16_t>(value));
            // Each node is linked behind the last one, the first from the head.
            if (last)
                put<VADDR>(block(last, kTagNodeSize), offsetof(sINTVARNODE, next), node);
            else
                put<VADDR>(block(head, kTagListHeadSize), offsetof(sINTVARBLOCK, first), node);
            last = node;
            ++kept;
        }
        if (head) put<DWORD>(block(head, kTagListHeadSize), offsetof(sINTVARBLOCK, count), kept);
    }

private:
    VADDR readKey() {
        const std::size_t size = keySize(memory_);
        const VADDR entry = blocks_.applicationCopy(in_.take(size));
        // Only long keys reach offsets 20 and 22; a short key ends at 12. The folder must already
        // be set, since the references are converted at once and an empty folder would turn them
        // into 0, except for 0xFFFF.
        if (entry && size == kLongKeySize) {
            strings_.convertAt(entry + 20, true, project_);
            strings_.convertAt(entry + 22, true, project_);
        }
        return entry;
    }

    VADDR readObject() {
        const DWORD length = in_.u32();
        // Without this test the unsigned length - 4 would wrap to a huge size.
        if (length < 4) throw BodyFault("touch object shorter than its length word");
        return readTouchObject(in_.take(length - 4), u16(memory_, 6), blocks_);
    }

    // Codes 33 to 125 only, so a name with a space or a tilde (126) is dropped, as is an empty
    // one.
    static bool acceptableTagName(std::span<const BYTE> name) {
        return !name.empty() && std::all_of(name.begin(), name.end(), [](BYTE c) { return c >= 33 && c <= 125; });
    }

    void skipRemainingNames(int count) {
        for (int i = 0; i < count; ++i) {
            in_.skip(in_.u16());
            in_.u16();
        }
    }

    BodyCursor& in_;
    std::span<BYTE> memory_;
    Allocations& blocks_;
    const StringFixups& strings_;
    sPROJECT* project_;
};

}  // namespace

void readTouchDescriptor(BodyCursor& in, std::span<BYTE> record, Allocations& blocks, const StringFixups& strings,
                         sPROJECT* project) {
    // Cleared first, so that each early return or fault leaves no descriptor address behind.
    put<VADDR>(record, L::kTouchDescriptor, 0);
    if ((u32(record, L::kObjectFlags) & kTouchBits) == 0) return;
    // Byte 8 lies within both heads, so it can be looked at before the size to take is known.
    const BYTE extraLists = in.peek(kShortHead)[8];
    const auto head = in.take(extraLists == 0 ? kShortHead : kFullHead);
    if (u16(head, 2) == 0 || u16(head, 4) == 0) {
        // Drops the touch bits so that flags and pointer agree: 0x15 becomes 0x10. The head has
        // already been consumed.
        put<DWORD>(record, L::kObjectFlags, u32(record, L::kObjectFlags) & ~kTouchBits);
        return;
    }
    const VADDR memoryBlock = blocks.application(kMemorySize);
    if (!memoryBlock) throw BodyFault("no memory for the touch descriptor");
    auto memory = block(memoryBlock, kMemorySize);
    std::copy_n(head.begin(), 16, memory.begin());
    DescriptorReader reader(in, memory, blocks, strings, project);
    for (std::size_t slot = 0; slot < kStoredOrder.size(); ++slot) {
        if (u16(head, kCountsAt + 2 * slot) == 0) continue;
        const VADDR list = reader.newListRecord();
        if (!list) throw BodyFault("no memory for a touch list");
        reader.readList(block(list, kListRecordSize));
        put<VADDR>(memory, kListsAt + 4 * kStoredOrder[slot], list);
    }
    const WORD further = u16(head, kFurtherCountAt);
    // A list starts with its value, kind and count words.
    in.expectRecords(further, sizeof(DWORD) + 2 * sizeof(WORD));
    const VADDR furtherLists = further ? blocks.application(std::size_t{further} * kListRecordSize) : 0;
    if (further && !furtherLists) throw BodyFault("no memory for the touch lists");
    for (WORD i = 0; i < further; ++i)
        reader.readList(block(furtherLists + i * kListRecordSize, kListRecordSize));
    put<WORD>(memory, 56, further);
    put<VADDR>(memory, kFurtherListsAt, furtherLists);
    const WORD layoutValue = u16(head, 6);
    if (hasObjects(layoutValue)) {
        if (extraLists == 0)
            put<VADDR>(memory, kTagListAt, blocks.application(kTagListHeadSize));
        else
            reader.readTagNames();
        // A marker of 1 means names without an extra list. The test also keeps the read at offset
        // 40 within a full head.
        if (extraLists >= 2 && u16(head, kExtraCountAt) != 0) {
            const VADDR extra = reader.newListRecord();
            if (!extra) throw BodyFault("no memory for a touch list");
            reader.readList(block(extra, kListRecordSize));
            put<VADDR>(memory, kExtraListAt, extra);
        }
        // Set whatever marker was stored; writeTouchDescriptor works it out again from the names
        // and the extra list.
        put<BYTE>(memory, 8, kObjectListsMarker);
    }
    put<VADDR>(record, L::kTouchDescriptor, memoryBlock);
}

}  // namespace mprj

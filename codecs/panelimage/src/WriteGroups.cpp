/*
 * Gathers neighbouring recipe fields into groups that one message can write, then puts the groups
 * into the image as a table. A pass calls CreateWriteTable, then BuildWriteGroups for a recipe's
 * field list, then WriteOptimisedWriteTable, with recipeBlocks as the state they share. The node's
 * plug-in decides whether a group may start and how many bytes it may hold. Writing the table also
 * patches the field records of grouped fields, so their image offsets must be final by then.
 */
#include "WriteGroups.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <optional>

#include "DriverBinding.h"
#include "ImageOffsets.h"
#include "PassState.h"
#include "ProjectPages.h"
#include "win32/module.h"

namespace saveget {
namespace {

using WriteSupportedProc = DWORD (*)(uPLCSETUP*, tagFIELDREC*, BYTE*);
using WriteBytesProc = DWORD (*)(uPLCSETUP*, uPLCADR*);

struct GroupItem {
    WORD item;
    WORD offset;    // from the group's start
    DWORD record;   // image offset of the field record, which receives the marks
};

struct WriteGroup {
    BYTE address[kGenericAddressRoom] = {};
    WORD area = 0;
    WORD maxBytes = 0;
    WORD length = 0;
    DWORD start = 0;
    std::deque<GroupItem> items;  // the latest joined first
};

struct RecipeBlock {
    WORD recipe = 0;
    std::deque<WriteGroup> groups;  // the latest closed first
};

// Disengaged means that no pass collects groups and BuildWriteGroups returns at once; engaged but
// empty means that no recipe has produced a group yet.
std::optional<std::deque<RecipeBlock>> recipeBlocks;

// The high byte goes first: 0x1234 is stored as 12 34.
void putBigEndian(Image& image, DWORD at, WORD value) {
    image.put8(at, static_cast<BYTE>(value >> 8));
    image.put8(at + 1, static_cast<BYTE>(value));
}

// StartWriteGroup: a group at `f` when its plug-in supports optimised writes.
std::optional<WriteGroup> startWriteGroup(sPROJECT& project, const RecipeField& f) {
    const WORD node = CurrentRun().longAddress ? readField<WORD>(f.generic, 11) : 0;
    uPLCSETUP setup{};
    const HMODULE module = SelectNodePlugin(project, node, f.generic, 0, setup);
    if (!module) return std::nullopt;
    const auto supported = reinterpret_cast<WriteSupportedProc>(GetProcAddress(module, "ExpIsWriteOptimizationSupported"));
    const auto bytes = reinterpret_cast<WriteBytesProc>(GetProcAddress(module, "ExpNumBytesForWriteOptimization"));
    DWORD maxBytes = 0;
    if (supported && bytes) {
        // The plug-in works on a local copy, so nothing it changes reaches the project's field;
        // the second call sees the copy as the first one left it.
        BYTE field[kFieldRecordSize];
        std::memcpy(field, f.projectField, sizeof field);
        BYTE out = 0;
        if (supported(&setup, reinterpret_cast<tagFIELDREC*>(field), &out))
            maxBytes = bytes(&setup, reinterpret_cast<uPLCADR*>(field + fieldbyte::kAddress));
    }
    ReleaseNodePlugin(module);
    // Zero covers a missing export, a refusal and a reported maximum of zero alike.
    if (maxBytes == 0) return std::nullopt;
    WriteGroup group;
    std::memcpy(group.address, f.generic, sizeof group.address);
    group.area = f.group;
    group.maxBytes = static_cast<WORD>(maxBytes);
    group.length = f.size;
    group.start = f.byteOffset;
    group.items.push_front({f.item, 0, f.record});
    return group;
}

// JoinWriteGroup: the field joins when it lies in the group's area right
// inside or behind it and the group stays within its maximum bytes.
bool joinWriteGroup(WriteGroup& g, const RecipeField& f) {
    if (f.group != g.area) return false;
    // First byte behind the group. With start 10 and length 4 it is 14: a 2-byte field at 12 fits
    // without growth, one at 14 grows the length to 6, and one at 15 leaves a gap and is refused.
    const DWORD end = g.start + g.length;
    if (end < f.byteOffset) return false;
    if (end < f.byteOffset + f.size) {
        // A bit field never lengthens a group here; BuildWriteGroups adds the byte itself once all
        // eight bits are known to be present.
        if (f.sizeClass == 0) return false;
        const DWORD grown = f.byteOffset + f.size - g.start;
        if (grown > g.maxBytes) return false;
        g.length = static_cast<WORD>(grown);
    }
    g.items.push_front({f.item, static_cast<WORD>(f.byteOffset - g.start), f.record});
    return true;
}

// FullByteOfBits: the fields from `k` on at the same byte cover bits 0-7.
bool fullByteOfBits(const std::vector<RecipeField>& fields, std::size_t k) {
    const RecipeField& f = fields[k];
    // Looks forward only, so it must be asked at the first bit of a byte: bits 0-7 give 0xFF, but
    // starting at bit 1 gives 0xFE and false.
    unsigned mask = 0;
    for (std::size_t i = k; i < fields.size(); ++i) {
        if (fields[i].group != f.group || fields[i].byteOffset != f.byteOffset) break;
        mask |= (1u << fields[i].bitNumber) & 0xFF;
        if (mask == 0xFF) return true;
    }
    return false;
}

bool adjacentToGroup(const WriteGroup& g, const RecipeField& f) {
    return g.area == f.group && g.start + g.length == f.byteOffset;
}

bool growGroup(WriteGroup& g, WORD bytes) {
    // Widened to DWORD so that the sum cannot wrap at 16 bits before the comparison.
    if (DWORD{g.length} + bytes > g.maxBytes) return false;
    g.length = static_cast<WORD>(g.length + bytes);
    return true;
}

void closeGroup(std::optional<WriteGroup>& g, RecipeBlock& block) {
    // A group of a single field is dropped, and its field record then gets no marks.
    if (g && g->items.size() > 1) block.groups.push_front(std::move(*g));
    g.reset();
}

DWORD groupRecordSize(const WriteGroup& g) {
    // Must equal what writeGroupRecord puts, because the next group's offset is built from it.
    // With 5 address bytes and 3 items it is 6 + 5 + 6 = 17.
    return 6 + CurrentRun().addressLength + 2 * static_cast<DWORD>(g.items.size());
}

void writeGroupRecord(Image& image, DWORD at, const WriteGroup& g, BYTE position) {
    const DWORD a = CurrentRun().addressLength;
    image.put16(at, 0);
    putBigEndian(image, at + 2, g.length);
    putBigEndian(image, at + 4, static_cast<WORD>(g.items.size()));
    image.putBytes(at + 6, g.address, std::min<DWORD>(a, kGenericAddressRoom));
    DWORD item = at + 6 + a;
    for (const GroupItem& i : g.items) {
        putBigEndian(image, item, i.item);
        item += 2;
        // The field record learns its group and its place in the group's bytes.
        image.put8(i.record + 10 + a, position);
        image.put8(i.record + 11 + a, static_cast<BYTE>(i.offset));
    }
}

DWORD writeRecipeBlock(Image& image, DWORD cursor, const RecipeBlock& block) {
    DWORD size = 8 + 2 * static_cast<DWORD>(block.groups.size());
    for (const WriteGroup& g : block.groups) size += groupRecordSize(g);
    DWORD start = cursor;
    DWORD end = cursor + size;
    image.at(start, size);
    // The size of the whole block is settled before this call, and all offsets below derive from
    // `start` as it stands afterwards.
    image.KeepInPage(start, end);
    putBigEndian(image, start, block.recipe);
    image.put32(start + 2, 0);
    putBigEndian(image, start + 6, static_cast<WORD>(block.groups.size()));
    DWORD at = start + 8 + 2 * static_cast<DWORD>(block.groups.size());
    BYTE position = 0;
    for (const WriteGroup& g : block.groups) {
        // Only the offset within the page is stored, so a block and its groups must share one
        // page. The slot index counts from 0, while the position marked in the field records
        // counts from 1.
        image.put16(start + 8 + 2 * position, static_cast<WORD>(at % kImagePageSize));
        writeGroupRecord(image, at, g, static_cast<BYTE>(++position));
        at += groupRecordSize(g);
    }
    return start;
}

}  // namespace

void CreateWriteTable() { recipeBlocks.emplace(); }

void FreeWriteTable() { recipeBlocks.reset(); }

void BuildWriteGroups(sPROJECT& project, WORD recipeNumber, const std::vector<RecipeField>& fields) {
    if (!recipeBlocks) return;
    RecipeBlock block;
    block.recipe = recipeNumber;
    std::optional<WriteGroup> current;
    for (std::size_t k = 0; k < fields.size(); ++k) {
        const RecipeField& f = fields[k];
        if (current && joinWriteGroup(*current, f)) continue;
        if (f.sizeClass != 0) {
            closeGroup(current, block);
            current = startWriteGroup(project, f);
        } else if (current && fullByteOfBits(fields, k) && adjacentToGroup(*current, f) && growGroup(*current, 1)) {
            // The byte now lies inside the group, so this bit joins without growth, and the other
            // bits of the byte join at the top of the loop.
            joinWriteGroup(*current, f);
        } else {
            closeGroup(current, block);
            // Bits that do not fill their byte stay ungrouped.
            if (fullByteOfBits(fields, k)) current = startWriteGroup(project, f);
        }
    }
    closeGroup(current, block);
    if (!block.groups.empty()) recipeBlocks->push_front(std::move(block));
}

DWORD WriteOptimisedWriteTable(sPROJECT&, Image& image, DWORD cursor) {
    if (!recipeBlocks || recipeBlocks->empty()) {
        FreeWriteTable();
        return cursor;
    }
    const DWORD r = static_cast<DWORD>(recipeBlocks->size());
    DWORD table = cursor;
    // Six header bytes and a 3-byte far pointer per recipe: 3 recipes take 15 bytes.
    DWORD end = cursor + 6 + 3 * r;
    image.at(table, end - table);
    image.KeepInPage(table, end);
    CurrentPass().elementStart = table;
    image.put32(table, 0);
    putBigEndian(image, table + 4, static_cast<WORD>(r));
    DWORD at = end;
    DWORD i = 0;
    for (const RecipeBlock& block : *recipeBlocks) {
        const DWORD start = writeRecipeBlock(image, at, block);
        // Filled in after the block, whose final start is known only once it has been written.
        image.putFarPtr(table + 6 + 3 * i++, start);
        DWORD size = 8 + 2 * static_cast<DWORD>(block.groups.size());
        for (const WriteGroup& g : block.groups) size += groupRecordSize(g);
        at = start + size;
    }
    FreeWriteTable();
    return at;
}

}  // namespace saveget

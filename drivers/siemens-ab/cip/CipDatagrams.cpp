// The CIP read groups: the panel fetches up to ten tags of one controller
// with one request. An item is a run of whole words of one tag; the written
// group is its length (2 + 6 per item) and the items (size, panel code, byte
// offset, tag index); the item count goes to the codec's count byte. The
// request estimate counts each tag's symbol, whose length comes from the
// project's tag table (ExpPutSpecialFile).
#include <algorithm>
#include <cstring>

#include "CipFamily.h"
#include "TagFolder.h"
#include "plcframework/DatagramList.h"
#include "plcframework/PlcExports.h"
#include "sPROJECT.h"

namespace plc::cip {
namespace {

constexpr BYTE kGroupMarker = 0x11;
constexpr BYTE kStringDataCode = 16, kBooleanArrayCode = 32;
// Array members of timers, counters and controls merge only with their own range.
constexpr BYTE kFirstMemberArrayCode = 38, kLastMemberArrayCode = 46;
constexpr WORD kMemberSymbolExtra = 13;
constexpr int kNameSize = 256;

// The project whose tag table names the tags, from ExpPutSpecialFile to the
// end of the encoding (ExpAlignPointersToDataGrams).
sPROJECT* g_project = nullptr;

WORD get16(const BYTE* at) { return static_cast<WORD>(at[0] | at[1] << 8); }
void put16(BYTE* at, WORD value) {
    at[0] = static_cast<BYTE>(value);
    at[1] = static_cast<BYTE>(value >> 8);
}

const TypeRow* typeOfCode(BYTE code) {
    for (WORD type = 1; type <= kTypeCount; ++type)
        if (TypeOf(type)->panelCode == code) return TypeOf(type);
    return nullptr;
}

// The bytes of the tag's symbol in the panel's request: its name, and for a
// member tag the parent's name too; 0 when no tag table was given.
WORD symbolLength(WORD tag) {
    sPROJECT* project = g_project;
    if (project == nullptr) return 0;
    char name[kNameSize] = {};
    WORD parent = 0;
    if (GetTagElement(&project->tagFolder, project, tag, nullptr, &parent, nullptr, name, kNameSize, nullptr) == 0)
        return 0;
    DWORD length = static_cast<DWORD>(strnlen(name, kNameSize));
    if (parent != 0) {
        char parentName[kNameSize] = {};
        if (GetTagElement(&project->tagFolder, project, parent, nullptr, nullptr, nullptr, parentName, kNameSize,
                          nullptr) != 0)
            length += static_cast<DWORD>(strnlen(parentName, kNameSize)) + kMemberSymbolExtra;
    }
    return static_cast<WORD>(std::min<DWORD>(length, 0xFFF0));
}

bool makeItem(const BYTE* address, DWORD valueBytes, const uPLCSETUP*, DatagramItem& item) {
    const BYTE code = address[1];
    const WORD tag = get16(address + 4);
    const TypeRow* row = typeOfCode(code);
    if (code == kStringDataCode || code == kBooleanArrayCode || tag == 0 || row == nullptr) return false;
    const DWORD offset = get16(address + 2);
    item.node = address[0];
    item.areaCode = code;
    item.block = tag;
    if (row->wordSize == 0) {
        item.start = offset;
        item.length = 1;
    } else {
        const DWORD word = row->wordSize;
        item.start = offset / word * word;
        item.length = (valueBytes + offset % word + word - 1) / word * word;
    }
    item.requestCost = static_cast<WORD>(8 + symbolLength(tag));
    return true;
}

void writeItem(const DatagramItem& item, BYTE* out) {
    out[0] = static_cast<BYTE>(item.length);
    out[1] = item.areaCode;
    put16(out + 2, static_cast<WORD>(item.start));
    put16(out + 4, item.block);
}

bool readItem(const BYTE* in, const BYTE* address, const DatagramItem&, DWORD& size, DWORD& within) {
    size = in[0];
    const DWORD start = get16(in + 2), offset = get16(address + 2);
    if (in[1] != address[1] || get16(in + 4) != get16(address + 4) || offset < start || offset >= start + size)
        return false;
    within = offset - start;
    return true;
}

bool mergesWith(const DatagramItem& held, const DatagramItem& item) {
    if (held.areaCode < kFirstMemberArrayCode || held.areaCode > kLastMemberArrayCode) return true;
    return held.start == item.start && held.length == item.length;
}

}  // namespace

void SetCipDatagrams(DriverDescription& d) {
    DatagramRules& r = d.datagrams;
    r.marker = kGroupMarker;
    r.positionAt = 2;
    r.pageWidth = 2;
    r.sizeWidth = 2;
    r.countInBlock = false;
    r.itemBytes = 6;
    r.maxItems = 10;
    r.maxItemBytes = 82;
    r.mergeSpan = 82;
    r.unsetLength = 128;
    r.shortLength = r.longLength = 210;
    r.lengthValue = DatagramLength::ItemCount;
    r.answer = {.start = 134, .perItem = 12, .perValueByte = 1, .limit = 500, .perMerge = 6};
    r.request = {.start = 142, .limit = 500, .excludesNewest = true};
    r.makeItem = makeItem;
    r.writeItem = writeItem;
    r.readItem = readItem;
    r.mergesWith = mergesWith;
}

}  // namespace plc::cip

// The project (its tag table) whose tags the groups will name.
DWORD ExpPutSpecialFile(void* project, void*, DWORD) {
    plc::cip::g_project = static_cast<sPROJECT*>(project);
    return 0;
}

// The encoding ends: the groups and the project are let go.
void ExpAlignPointersToDataGrams(LONG shift) {
    plc::datagrams::Align(shift);
    plc::cip::g_project = nullptr;
}

// The project's additional symbol table (the programming system's global
// variables), whose entries a field can name by index: a global address. The
// members differ in which bits of an entry's segment are the POURef, in the
// area of a segment and in whether the table export hands out tags.
#include <algorithm>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

#include "CodesysV2Family.h"
#include "CodesysV2SymbolLines.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/RecordValues.h"
#include "plcframework/TagImport.h"
#include "sADDFILE.h"
#include "sP32TAG.h"
#include "win32/memory.h"
#include "win32/messagebox.h"

using namespace plc;
using namespace plc::codesys2;

namespace {

constexpr WORD kFirstVariable = 100;
constexpr WORD kAreaGlobalBase = 90;

// The additional table, checked against its block: the head, the entry
// table and the name pool must all lie inside it.
struct SymbolTable {
    std::span<const BYTE> entries;
    std::string_view names;

    std::size_t size() const { return entries.size() / sizeof(sADDFILEENTRY); }
    sADDFILEENTRY entry(std::size_t index) const {
        sADDFILEENTRY e{};
        std::memcpy(&e, entries.data() + index * sizeof e, sizeof e);
        return e;
    }
    std::string nameOf(const sADDFILEENTRY& e) const {
        if (e.nameOffset == 0 || e.nameOffset >= names.size()) return {};
        const std::string_view rest = names.substr(e.nameOffset);
        return std::string(rest.substr(0, rest.find('\0')));
    }
};

bool loadTable(const sADDFILE* file, SymbolTable& table) {
    if (file == nullptr) return false;
    const std::span<BYTE> block = win32::resolve(win32::addressOf(file), sizeof(sADDFILE));
    if (block.empty()) return false;
    sADDFILE head{};
    std::memcpy(&head, block.data(), sizeof head);
    if (head.magic != kAddFileMagic) return false;
    const std::uint64_t entryBytes = head.entryTableSize / sizeof(sADDFILEENTRY) * sizeof(sADDFILEENTRY);
    if (sizeof head + entryBytes + std::uint64_t{head.namePoolSize} > block.size()) return false;
    table.entries = block.subspan(sizeof head, static_cast<std::size_t>(entryBytes));
    table.names = std::string_view(reinterpret_cast<const char*>(block.data() + sizeof head + entryBytes),
                                   head.namePoolSize);
    return true;
}

WORD formatOfTypeCode(int code, const std::string& name) {
    switch (code) {
    case 1: return kBit;
    case 2: case 5: return kByte;
    case 3: case 6: return kWord;
    case 4: return kDword;
    case 7: return kTime;
    case 11: return kFloat;
    case 12: return kAscii;
    default: {
        const std::string message =
            "Unknown Data Format for Tag: '" + name + "'. Program will reset it to BYTE(Bin).";
        MessageBox(nullptr, message.c_str(), "CoDeSys", MB_OK);
        return kByte;
    }
    }
}

BYTE segmentOf(const sADDFILEENTRY& e) { return static_cast<BYTE>(e.segment & GlobalRules().segmentMask); }
WORD segmentArea(unsigned segment, const uPLCSETUP* setup) {
    return GlobalRules().areaOfSegment(segment & GlobalRules().segmentMask, setup);
}

}  // namespace

WIN32_EXPORT void* ExpParseTagsFromAdditionalFile(sADDFILE* file, uPLCSETUP* setup, void* block, LONG* count) {
    if (count) *count = 0;
    SymbolTable table;
    if (!loadTable(file, table)) return GlobalRules().importsTags ? nullptr : block;
    auto* tags = static_cast<sP32TAG*>(block);
    LONG added = 0;
    for (std::size_t index = kFirstVariable; index < table.size(); ++index) {
        const sADDFILEENTRY e = table.entry(index);
        if (!(e.flags & 1) || e.nameOffset == 0) continue;
        const std::string name = table.nameOf(e);
        const WORD format = formatOfTypeCode(e.flags >> 4, name);
        if (!GlobalRules().importsTags) continue;
        uPLCADR address{};
        const WORD area = segmentArea(e.segment, setup);
        SetAddressFormat(address, format);
        if (AddressFormat(address) == kBit) SetAddressBitField(address, 1);
        SetAddressArea(address, area);
        SetAddressFieldValue(address, AddressField::Segment, segmentOf(e));
        SetAddressOffset(address, e.segmentOffset);
        sP32TAG* grown = AppendTagRecord(tags, added, address, setup, SymbolGroupOf(area), name.c_str());
        if (grown == nullptr) break;
        tags = grown;
    }
    if (count) *count = added;
    return tags;
}

WIN32_EXPORT BOOL ExpGetTagnameFromGA(sADDFILE* file, uPLCADR* address, char* text, int size, uPLCSETUP* setup) {
    SymbolTable table;
    if (address == nullptr || text == nullptr || size <= 0 || !loadTable(file, table)) return FALSE;
    const WORD global = AddressArea(*address);
    if (global < kFirstVariable || global >= table.size()) return FALSE;
    const sADDFILEENTRY e = table.entry(global);
    if (!(e.flags & 1)) return FALSE;
    SetAddressFieldValue(*address, AddressField::Segment, segmentOf(e));
    const std::string name = std::string(SymbolGroupOf(segmentArea(e.segment, setup))) + "." + table.nameOf(e);
    // A name the buffer cannot hold keeps room for one character less.
    const std::size_t room = name.size() < static_cast<std::size_t>(size) ? size : std::max(size - 1, 1);
    CopyToBuffer({text, room}, name.c_str());
    return TRUE;
}

WIN32_EXPORT BOOL ExpMakeGACompatiable(sADDFILE* file, uPLCADR* address, uPLCSETUP* setup) {
    SymbolTable table;
    if (address == nullptr || !loadTable(file, table)) return FALSE;
    const WORD global = AddressArea(*address);
    if (global >= table.size()) return FALSE;
    const sADDFILEENTRY e = table.entry(global);
    if (!(e.flags & 1)) return FALSE;
    if (global < kFirstVariable) {
        if (global <= kAreaGlobalBase || global - kAreaGlobalBase > driverDescription().areaCount) return FALSE;
        SetAddressArea(*address, static_cast<WORD>(global - kAreaGlobalBase));
        return TRUE;
    }
    SetAddressFieldValue(*address, AddressField::Segment, segmentOf(e));
    SetAddressOffset(*address, e.segmentOffset);
    SetAddressArea(*address, segmentArea(e.segment, setup));
    return TRUE;
}

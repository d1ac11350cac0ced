// The family's symbol imports: the programming system's symbol text file
// (*.sym) into compact 232-byte tag records, and the project's additional
// symbol table, whose entries a field can name by index (a global address).
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "CodesysV2Family.h"
#include "CodesysV2SymbolLines.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/DriverTables.h"
#include "plcframework/PlcExports.h"
#include "plcframework/PluginModule.h"
#include "plcframework/RecordValues.h"
#include "plcframework/TagImport.h"
#include "sADDFILE.h"
#include "win32/memory.h"
#include "win32/messagebox.h"
#include "win32/module.h"
#include "win32/resources.h"
#include "win32ui/dialog.h"
#include "win32ui/messages.h"
#include "win32ui/styles.h"

using namespace plc;
using namespace plc::codesys2;

namespace {

// The tag record of the symbol text import; the host's tag reader steps
// through the array at this size.
#pragma pack(push, 1)
struct SymbolTagRecord {
    char group[40];
    char name[40];
    char address[40];
    char formatName[40];
    BYTE unused[72];
};
#pragma pack(pop)
static_assert(sizeof(SymbolTagRecord) == 232);
constexpr std::size_t kSymbolNameLength = sizeof(SymbolTagRecord::name) - 1;

// The byte-order question of the symbol import.
// The question about a name too long for a record.
constexpr UINT kImportQuestionDialog = 101;

// Global addresses below this one name areas, not variables.
constexpr WORD kFirstVariable = 100;
constexpr WORD kAreaGlobalBase = 90;


// The area of a segment of the symbol text file.
WORD areaOfSymbolSegment(unsigned segment, const uPLCSETUP* setup) {
    if (segment <= 3) return static_cast<WORD>(segment + 2);
    if (segment == 4 && RetainSegment(setup) == 4) return kRetainArea;
    return 6;
}

// The area of a segment of the additional table.
WORD areaOfTableSegment(unsigned segment, const uPLCSETUP* setup) {
    if (segment == RetainSegment(setup)) return kRetainArea;
    if (segment < 4) return static_cast<WORD>(segment + 2);
    return 6;
}



std::string formatNameOf(WORD format) {
    char name[64] = {};
    LoadString(PluginModule(), 150 + format, name, sizeof name);
    return name;
}



// Appends one record; false when the heap cannot grow the array (which then
// stays as it was).
bool appendSymbol(SymbolTagRecord*& block, LONG& count, const uPLCADR& address, const uPLCSETUP* setup,
                  const char* group, const std::string& name) {
    auto* grown = static_cast<SymbolTagRecord*>(std::realloc(block, (count + 1) * sizeof(SymbolTagRecord)));
    if (grown == nullptr) return false;
    block = grown;
    SymbolTagRecord& tag = grown[count++];
    std::memset(&tag, 0, sizeof tag);
    CopyToBuffer(tag.group, group);
    CopyToBuffer(tag.name, name.c_str());
    FormatCodesysV2Address(tag.address, sizeof tag.address, setup, &address, 4, 0);
    CopyToBuffer(tag.formatName, formatNameOf(AddressFormat(address)).c_str());
    return true;
}

// One tag of a symbol line.
struct SymbolLine {
    std::string name;
    uPLCADR address{};
    bool offsetRead = true;
};

// Reads a line into a tag; false for a line that names none (a comment, a
// structure or an array, a line that stops before the bit field).
bool readSymbolLine(std::string_view line, const uPLCSETUP* setup, bool motorola, SymbolLine& out) {
    std::array<std::string_view, 5> fields;
    if (!SplitSymbolFields(line, fields)) return false;
    WORD format = FormatOfSymbolType(fields[1], motorola);
    if (format == 0) return false;
    // The full records' reader knows no TIME format.
    if (ThisMember().fullTagRecords && format == kTime) format = kDword;
    const unsigned long segment = DecimalOf(fields[2]);
    out.offsetRead = !fields[3].empty() && fields[3][0] >= '0' && fields[3][0] <= '9';
    DWORD offset = DecimalOf(fields[3]);
    const unsigned long bitField = DecimalOf(fields[4]);
    const WORD area = areaOfSymbolSegment(segment, setup);
    out.address = {};
    SetAddressArea(out.address, area);
    SetAddressFormat(out.address, format);
    SetSegment(out.address, static_cast<BYTE>(std::min<unsigned long>(segment, 0xFF)));
    if (format == kBit && bitField == 0) {
        SetAddressBitField(out.address, static_cast<WORD>(offset % 8 + 1));
        offset /= 8;
    } else if (format == kBit && bitField == 1) {
        SetAddressBitField(out.address, 1);
        SetByteBoolean(out.address, 1);
    }
    SetAddressOffset(out.address, offset);
    out.name = std::string(fields[0]);
    return true;
}



// Compact records after the byte-order question. A record holds 39
// characters of a name; a longer one is not cut into another tag's name but
// left out and reported.
void* parseCompact(std::string_view text, const uPLCSETUP* setup, void* block, LONG& tags) {
    auto* records = static_cast<SymbolTagRecord*>(block);
    const bool motorola = AsksMotorolaByteOrder();
    int unnamed = 0;
    int longNames = 0;
    ForEachSymbolLine(text, [&](std::string_view line) {
        SymbolLine tag;
        if (!readSymbolLine(line, setup, motorola, tag)) return true;
        if (tag.name.empty()) tag.name = "Unspecified Tag Name " + std::to_string(++unnamed);
        if (tag.name.size() > kSymbolNameLength) {
            ++longNames;
            return true;
        }
        const WORD area = AddressArea(tag.address);
        return appendSymbol(records, tags, tag.address, setup, SymbolGroupOf(area), tag.name);
    });
    ReportLongNames(longNames);
    return records;
}

// The host's full records; a name longer than a record holds is asked about
// until the user skips them all, and an abort keeps what was read.
void* parseFull(std::string_view text, const uPLCSETUP* setup, void* block, LONG& tags) {
    auto* records = static_cast<sP32TAG*>(block);
    int unnamed = 0;
    int longNames = 0;
    bool skipAll = false;
    bool aborted = false;
    char module[64] = {};
    GetModuleFileName(PluginModule(), module, sizeof module);
    const std::string caption = std::string(module).substr(std::string(module).find_last_of("/\\") + 1);
    ForEachSymbolLine(text, [&](std::string_view line) {
        SymbolLine tag;
        if (!readSymbolLine(line, setup, false, tag)) return true;
        if (tag.name.size() > kTagTextLength) {
            ++longNames;
            if (skipAll) return true;
            const int answer = AskImportQuestion(nullptr, kImportQuestionDialog, "\"" + tag.name + "\"");
            if (answer == kImportSkipAll) skipAll = true;
            if (answer == kImportAbort) aborted = true;
            return !aborted;
        }
        if (!tag.offsetRead) {
            const std::string message = "Unable to determine tag address: " +
                                        (tag.name.empty() ? std::string("Unknown tag name") : tag.name);
            MessageBox(nullptr, message.c_str(), caption.c_str(), MB_OK | MB_ICONWARNING);
        }
        if (tag.name.empty()) tag.name = "Unspecified Tag Name " + std::to_string(++unnamed);
        const WORD area = AddressArea(tag.address);
        sP32TAG* grown = AppendTagRecord(records, tags, tag.address, setup, SymbolGroupOf(area), tag.name.c_str());
        if (grown == nullptr) return false;
        records = grown;
        return true;
    });
    if (!aborted) ReportLongNames(longNames);
    return records;
}

void* parseSymbolText(const char* contents, const uPLCSETUP* setup, void* block, LONG length, LONG* count) {
    LONG tags = 0;
    if (count) *count = 0;
    if (contents == nullptr || length <= 0) return block;
    const std::string_view text(contents, static_cast<std::size_t>(length));
    void* result = ThisMember().fullTagRecords ? parseFull(text, setup, block, tags)
                                               : parseCompact(text, setup, block, tags);
    if (count) *count = tags;
    return result;
}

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

}  // namespace

WORD ExpGetSizeofP32Tag() { return ThisMember().fullTagRecords ? sizeof(sP32TAG) : sizeof(SymbolTagRecord); }

void ExpGetDriverName(char* buffer, int size) {
    if (buffer != nullptr && size > 0) LoadString(PluginModule(), 2, buffer, size);
}

void* ExpParseCustomTagFile(char* contents, uPLCSETUP* setup, void* block, LONG length, LONG* count) {
    return parseSymbolText(contents, setup, block, length, count);
}

void* ExpParseCustomTagFileExt(char* contents, uPLCSETUP* setup, void* block, LONG length, LONG* count, BYTE) {
    return parseSymbolText(contents, setup, block, length, count);
}

WIN32_EXPORT void* ExpParseTagsFromAdditionalFile(sADDFILE* file, uPLCSETUP* setup, void* block, LONG* count) {
    if (count) *count = 0;
    SymbolTable table;
    if (!loadTable(file, table)) return nullptr;
    auto* tags = static_cast<sP32TAG*>(block);
    LONG added = 0;
    for (std::size_t index = kFirstVariable; index < table.size(); ++index) {
        const sADDFILEENTRY e = table.entry(index);
        if (!(e.flags & 1) || e.nameOffset == 0) continue;
        const std::string name = table.nameOf(e);
        uPLCADR address{};
        const WORD area = areaOfTableSegment(e.segment, setup);
        SetAddressFormat(address, formatOfTypeCode(e.flags >> 4, name));
        if (AddressFormat(address) == kBit) SetAddressBitField(address, 1);
        SetAddressArea(address, area);
        SetSegment(address, e.segment);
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
    SetSegment(*address, e.segment);
    const std::string name = std::string(SymbolGroupOf(areaOfTableSegment(e.segment, setup))) + "." + table.nameOf(e);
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
        if (global <= kAreaGlobalBase || global - kAreaGlobalBase > kAreaCount) return FALSE;
        SetAddressArea(*address, static_cast<WORD>(global - kAreaGlobalBase));
        return TRUE;
    }
    SetSegment(*address, e.segment);
    SetAddressOffset(*address, e.segmentOffset);
    SetAddressArea(*address, areaOfTableSegment(e.segment, setup));
    return TRUE;
}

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

// Whether the tag's address text, typed into a field, gives the same
// address: an offset outside the area (a symbol file's number past 32 bits,
// or one a value runs past the area's end from) is refused as typing refuses it.
bool typedTheSame(const uPLCADR& address, const uPLCSETUP* setup) {
    char text[64] = {};
    if (!FormatCodesysV2Address(text, sizeof text, setup, &address, 4, 0)) return false;
    uPLCADR typed = address;
    return ParseCodesysV2Address(text, setup, &typed, 1, 0) && AddressArea(typed) == AddressArea(address) &&
           AddressOffset(typed) == AddressOffset(address);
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
    return typedTheSame(out.address, setup);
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

const GlobalAddressRules& plc::codesys2::GlobalRules() {
    static const GlobalAddressRules rules{0xFF, areaOfTableSegment, true};
    return rules;
}

// The Ethernet member's symbol file import into the host's tag records. Beside
// the family's lines it reads the ";ProjectId=" comment, which becomes the
// parameter tag that carries the controller program's project identifier;
// BOOLs name their bit as bit-addressed, or the whole byte; each tag keeps
// its type as the address's native format.
#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <string_view>

#include "CodesysV2Family.h"
#include "CodesysV2SymbolLines.h"
#include "EthFamily.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/PlcExports.h"
#include "plcframework/RecordValues.h"
#include "plcframework/TagImport.h"
#include "sP32TAG.h"
#include "win32/messagebox.h"

using namespace plc;
using namespace plc::codesys2eth;

namespace {

constexpr const char* kParameterGroup = "###PLCPARAMDATA_GROUP###";
constexpr const char* kParameterTag = "###PLCPARAMDATA_TAG###";
constexpr std::size_t kLongestName = sizeof(sP32TAG::name) - 1;

// ";ProjectId=", in the three spellings the programming system writes.
bool isProjectIdLine(std::string_view line) {
    for (const std::string_view key : {";ProjectId", ";ProjectID", ";PROJECTID"})
        if (line.substr(0, key.size()) == key) return true;
    return false;
}

std::string projectIdOf(std::string_view line) {
    const std::size_t equals = line.find('=');
    const unsigned long value = equals == std::string_view::npos ? 0 : codesys2::DecimalOf(line.substr(equals + 1));
    if (value == 0) MessageBox(nullptr, "ProjectID import failed; ProjectID=0", "ProjectID", MB_OK);
    return std::to_string(value);
}

WORD areaOfSegment(unsigned long segment) {
    const unsigned long pou = segment % 16;
    return static_cast<WORD>(pou <= 3 ? pou + 2 : 6);
}

bool addressOfLine(const std::array<std::string_view, 5>& fields, bool motorola, uPLCADR& address) {
    const WORD format = codesys2::FormatOfSymbolType(fields[1], motorola);
    if (format == 0) return false;
    const unsigned long segment = codesys2::DecimalOf(fields[2]);
    DWORD offset = static_cast<DWORD>(codesys2::DecimalOf(fields[3]));
    const unsigned long bitField = codesys2::DecimalOf(fields[4]);
    address = {};
    SetAddressArea(address, areaOfSegment(segment));
    SetAddressFormat(address, format);
    SetSegment(address, static_cast<BYTE>(segment % 16));
    SetAddressFieldValue(address, AddressField::NativeFormat, format);
    if (format == kBit) {
        SetAddressFieldValue(address, AddressField::Flags, AddressFieldValue(address, AddressField::Flags) | kBitFormatFlag);
        if (bitField == 0) {
            SetAddressBitField(address, static_cast<WORD>(offset % 8 + 1));
            offset /= 8;
            SetBitAddressed(address, true);
        }
    }
    SetAddressOffset(address, offset);
    return true;
}

sP32TAG* appendParameterTag(sP32TAG* records, LONG& tags, std::string_view line, const uPLCSETUP* setup) {
    sP32TAG* grown = AppendTagRecord(records, tags, uPLCADR{}, setup, kParameterGroup, kParameterTag);
    if (grown == nullptr) return nullptr;
    sP32TAG& tag = grown[tags - 1];
    std::memset(tag.address, 0, sizeof tag.address);
    CopyToBuffer(tag.text, projectIdOf(line).c_str());
    return grown;
}

}  // namespace

WORD ExpGetSizeofP32Tag() { return sizeof(sP32TAG); }

void* ExpParseCustomTagFileExt(char* contents, uPLCSETUP* setup, void* block, LONG length, LONG* count, BYTE) {
    if (count) *count = 0;
    if (contents == nullptr || length <= 0) return block;
    const std::string_view text(contents, static_cast<std::size_t>(length));
    auto* records = static_cast<sP32TAG*>(block);
    LONG tags = 0;
    int longNames = 0;
    const bool motorola = codesys2::AsksMotorolaByteOrder();
    std::string previous;
    codesys2::ForEachSymbolLine(text, [&](std::string_view line) {
        if (isProjectIdLine(line)) {
            sP32TAG* grown = appendParameterTag(records, tags, line, setup);
            if (grown == nullptr) return false;
            records = grown;
            return true;
        }
        std::array<std::string_view, 5> fields;
        uPLCADR address{};
        if (!codesys2::SplitSymbolFields(line, fields) || !addressOfLine(fields, motorola, address)) return true;
        const std::string name(fields[0]);
        if (name.size() > kLongestName) {
            ++longNames;
            return true;
        }
        // A line that repeats the one before it names the same variable.
        if (!name.empty() && name == previous) return true;
        previous = name;
        sP32TAG* grown = AppendTagRecord(records, tags, address, setup, codesys2::SymbolGroupOf(AddressArea(address)),
                                         name.c_str());
        if (grown == nullptr) return false;
        records = grown;
        return true;
    });
    codesys2::ReportLongNames(longNames);
    if (count) *count = tags;
    return records;
}

void* ExpParseCustomTagFile(char* contents, uPLCSETUP* setup, void* block, LONG length, LONG* count) {
    return ExpParseCustomTagFileExt(contents, setup, block, length, count, 0);
}

namespace {

// Segment 3 is always PLC Retain; 0 to 2 the memory, inputs and outputs;
// every other segment PLC Parameters.
WORD areaOfTableSegment(unsigned segment, const uPLCSETUP*) {
    if (segment == kRetainSegment) return kRetainArea;
    return static_cast<WORD>(segment < 3 ? segment + 2 : 6);
}

}  // namespace

// The additional table's POURef is the low four bits of an entry's segment;
// its export only checks the table's types (the symbol file brings the tags).
const codesys2::GlobalAddressRules& plc::codesys2::GlobalRules() {
    static const codesys2::GlobalAddressRules rules{kSegmentBits, areaOfTableSegment, false};
    return rules;
}

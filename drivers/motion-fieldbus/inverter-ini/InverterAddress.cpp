// Address text and the panel's address record of the INI-driven inverters:
// node, panel area code, element offset in bytes, the real-address word and
// the type byte (8 bytes; 6 without the real-address word).
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "InverterFamily.h"
#include "plcframework/AddressText.h"
#include "plcframework/DriverTables.h"
#include "plcframework/FormatTests.h"
#include "plcframework/NeutralAddress.h"
#include "plcframework/PlcExports.h"
#include "plcframework/PluginModule.h"
#include "plcframework/TypedAddress.h"

using namespace plc;
using namespace plc::inverter;

namespace {

constexpr int kPanelNode = 0, kPanelArea = 1;
constexpr BYTE kBitClassMask = 0x3F;
constexpr BYTE kUnknownNode = 255;

const PanelLayout& layout() { return ThisMember().panel; }
int panelSize() { return layout().size; }
int typeByteAt() { return layout().typeAt; }
int offsetAt() { return layout().offsetAt; }

void putWord(BYTE* at, WORD value) { std::memcpy(at, &value, sizeof value); }
WORD wordAt(const BYTE* at) {
    WORD value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

WORD registerWord(const uPLCADR& a) { return static_cast<WORD>(AddressFieldValue(a, AddressField::Channel)); }

bool hasRange(DWORD low, DWORD high) { return high > low; }

std::string twoDigits(unsigned index) { return LoadDriverString(1001 + index); }

// The '.' bit or byte suffix of an address inside its element.
std::string bitSuffix(WORD model, const uPLCADR& a) {
    const WORD area = AddressArea(a), format = AddressFormat(a);
    const unsigned element = GetAreaElementSize(model, area);
    const unsigned bit = AddressBitField(a);
    if (format == FormatBit()) {
        if (element > 0 && bit >= 1 && bit <= 8 * element) return "." + twoDigits(bit - 1);
        return "";
    }
    // A text value spans elements: it has no position inside one.
    if (format == FormatAscii()) return "";
    const unsigned size = GetFormatByteSize(format), position = AddressByteIndex(a);
    if (size < element && position <= element) return "." + twoDigits(8 * position);
    return "";
}

std::string prefixOf(WORD model, WORD code);

std::string upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

bool copyOut(const std::string& text, char* out, std::size_t size) {
    if (size == 0) return false;
    const std::size_t length = std::min(text.size(), size - 1);
    std::memcpy(out, text.data(), length);
    out[length] = '\0';
    return true;
}

}  // namespace

namespace plc::inverter {

BOOL FormatInverterAddress(char* text, std::size_t size, const uPLCSETUP* setup, const uPLCADR* address, int,
                           int blockForm) {
    if (text == nullptr || size == 0) return FALSE;
    text[0] = '\0';
    if (address == nullptr) return FALSE;
    const WORD model = ModelOf(setup), code = AddressArea(*address);
    const Entry* entry = EntryOfArea(model, code);
    if (entry == nullptr) return FALSE;
    const Member& member = ThisMember();
    if (code >= kFirstParameter && member.codeText == 0) return copyOut(entry->name, text, size) ? TRUE : FALSE;
    uPLCADR shown = *address;
    if (blockForm) SetAddressFormat(shown, GetAreaDefaultFormat(model, code));
    std::string out = code >= kFirstParameter ? prefixOf(model, code)
                      : member.internalPrefix  ? member.internalPrefix
                                               : entry->name;
    if (hasRange(GetAreaMinBlockNumber(model, code), GetAreaMaxBlockNumber(model, code)))
        out += std::to_string(AddressBlock(*address)) + ".";
    if (hasRange(GetAreaMinChannel(model, code), GetAreaMaxChannel(model, code)))
        out += std::to_string(registerWord(*address)) + ThisMember().registerSeparator;
    if (hasRange(GetAreaMinOffset(model, code), GetAreaMaxOffset(model, code)))
        out += std::to_string(AddressOffset(*address));
    out += bitSuffix(model, shown);
    return copyOut(upper(out), text, size) ? TRUE : FALSE;
}

}  // namespace plc::inverter

PLC_OVERRIDABLE DWORD ExpGetGALength() { return static_cast<DWORD>(panelSize()); }

DWORD ExpConvertAddressProject2PLC(BYTE* panel, uPLCADR* address, uPLCSETUP* setup, BYTE* bitOut, int raw, int) {
    if (panel == nullptr || address == nullptr) return 0;
    const uPLCADR& a = *address;
    const WORD model = ModelOf(setup), code = AddressArea(a), format = AddressFormat(a);
    const DWORD element = GetAreaElementSize(model, code), offset = AddressOffset(a);
    const WORD bit = AddressBitField(a);
    DWORD position = 0;
    BYTE bitIndex = 0;
    if (element > 0) {
        position = offset * element;
        if (!raw && format == FormatBit() && bit > 0) {
            position += (bit - 1u) / 8u;
            bitIndex = static_cast<BYTE>((bit - 1u) % 8u);
        }
        const DWORD size = GetFormatByteSize(format);
        if (!raw && ((size == 1 && element > 1) || (size == 2 && element > 2))) position += AddressByteIndex(a);
    } else {
        position = offset / 8;
        bitIndex = static_cast<BYTE>(offset % 8);
    }
    const bool nodeSet = setup && (setup->common.flags & kPlcSetupNodeIdSet);
    std::memset(panel, 0, static_cast<std::size_t>(panelSize()));
    panel[kPanelNode] = nodeSet ? static_cast<BYTE>(setup->common.nodeId) : DefaultPanelNode();
    putWord(panel + kPanelArea, PanelAreaCode(model, code, registerWord(a)));
    putWord(panel + offsetAt(), static_cast<WORD>(position));
    if (layout().wordAt) putWord(panel + layout().wordAt, AddressBlock(a));
    if (layout().subIndexAt) panel[layout().subIndexAt] = static_cast<BYTE>(AddressBlock(a));
    panel[typeByteAt()] = PanelTypeByte(model, code);
    if (bitOut) *bitOut = bitIndex;
    return 1;
}

namespace {

struct Candidate {
    WORD area = 0;
    LONG offset = 0;
    WORD bit = 0;
    BYTE position = 0;
};

// The offset, bit and byte position a panel record gives in one area.
Candidate candidateIn(WORD model, WORD code, WORD panelOffset, const BYTE* form, BYTE bitIndex) {
    Candidate c;
    c.area = code;
    const WORD element = GetAreaElementSize(model, code);
    if (element == 0) {
        c.offset = static_cast<LONG>(panelOffset) * 8 + bitIndex;
        return c;
    }
    c.offset = panelOffset / element;
    if (form == nullptr) return c;
    if ((form[0] & kBitClassMask) == 0) c.bit = static_cast<WORD>(bitIndex + 8 * (panelOffset % element) + 1);
    else c.position = static_cast<BYTE>(panelOffset % element);
    return c;
}

}  // namespace

DWORD ExpConvertAddressPLC2Project(uPLCADR* address, BYTE* panel, uPLCSETUP* setup, BYTE* form, int, int) {
    if (address == nullptr || panel == nullptr) return 0;
    const WORD model = ModelOf(setup);
    const WORD panelCode = wordAt(panel + kPanelArea), panelOffset = wordAt(panel + offsetAt());
    const BYTE type = panel[typeByteAt()];
    const BYTE bitIndex = form && (form[0] & kBitClassMask) == 0 ? form[1] : BYTE{0};
    const WORD start = GetModelDefaultArea(model);
    Candidate chosen{start, static_cast<LONG>(GetAreaMinOffset(model, start)), 1, 0};
    bool accepted = false;
    const WORD count = static_cast<WORD>(LoadedTables().entryCount);
    for (WORD code = 1; code < count && !accepted; ++code) {
        // A freeform entry's panel code holds its register: the record's code stands in for it.
        if (EntryOfArea(model, code) == nullptr || PanelAreaCode(model, code, panelCode) != panelCode ||
            PanelTypeByte(model, code) != type)
            continue;
        Candidate c = candidateIn(model, code, panelOffset, form, bitIndex);
        const LONG kept = SpinAreaOffset(model, c.offset, AddressFormat(*address), code, 0, 0, 2);
        accepted = c.offset >= 0 && c.offset <= 0xFFFF && kept == c.offset;
        c.offset = kept;
        chosen = c;
    }
    SetAddressNode(*address, form ? kUnknownNode : panel[kPanelNode]);
    if (setup && (setup->common.flags & kPlcSetupNodeIdSet)) address->record.nodeKey = panel[kPanelNode];
    SetAddressArea(*address, chosen.area);
    SetAddressOffset(*address, static_cast<DWORD>(chosen.offset));
    SetAddressBitField(*address, form ? chosen.bit : WORD{0});
    SetAddressByteIndex(*address, chosen.position);
    if (layout().wordAt) SetAddressBlock(*address, wordAt(panel + layout().wordAt));
    if (layout().subIndexAt) SetAddressBlock(*address, panel[layout().subIndexAt]);
    SetAddressFieldValue(*address, AddressField::Channel, panelCode);
    return 1;
}

DWORD ExpMemoryAreasCompatible(BYTE* first, BYTE* second) {
    if (first == nullptr || second == nullptr) return 0;
    const PanelLayout& l = layout();
    const bool sameWord = (!l.wordAt || wordAt(first + l.wordAt) == wordAt(second + l.wordAt)) &&
                          (!l.subIndexAt || first[l.subIndexAt] == second[l.subIndexAt]);
    return first[kPanelNode] == second[kPanelNode] && wordAt(first + kPanelArea) == wordAt(second + kPanelArea) &&
                   sameWord && first[typeByteAt()] == second[typeByteAt()]
               ? 1
               : 0;
}

DWORD ExpGetByteOffsetAndLengthForOpt(BYTE* panel, uPLCSETUP*, DWORD length, DWORD, DWORD* lengthOut) {
    if (lengthOut) *lengthOut = length;
    return panel ? wordAt(panel + offsetAt()) : 0;
}

DWORD ExpSetPLCAddressForOpt(BYTE* out, BYTE* in, uPLCSETUP*) {
    if (out == nullptr || in == nullptr) return 0;
    std::memcpy(out, in, static_cast<std::size_t>(panelSize()));
    return 1;
}

// --- reading an address text back -----------------------------------------------------

namespace {

constexpr UINT kParameterPrefix = 804;  // "Param %d"

// The text that starts an address of the area: its entry's name, or for a
// parameter "Param" and its number; empty when the area has no entry.
std::string prefixOf(WORD model, WORD code) {
    const Entry* entry = EntryOfArea(model, code);
    if (entry == nullptr) return {};
    if (code < kFirstParameter) return entry->name;
    char text[64] = {};
    std::snprintf(text, sizeof text, LoadDriverString(kParameterPrefix).c_str(), code - static_cast<int>(kFirstParameter));
    return text;
}

bool startsWith(const std::string& text, const std::string& prefix) {
    if (prefix.empty() || text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(text[i])) != std::toupper(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

struct Parsed {
    WORD area = 0;
    WORD format = 0;
    DWORD offset = 0;
    WORD bit = 0;
    BYTE position = 0;
    WORD registerWord = 0;
    WORD block = 0;
};

// The bit or byte suffix behind the number: a hexadecimal number compared
// with the bit texts of the element.
void readBitPart(WORD model, const std::string& text, std::size_t at, int width, Parsed& p) {
    const unsigned element = GetAreaElementSize(model, p.area);
    if (element < 1 || !IsAreaFormatSupported(model, kDisplayNumeric, FormatBit(), p.area, kFieldClassOrdinary)) return;
    while (at < text.size() && (text[at] == ' ' || text[at] == '.')) ++at;
    DWORD number = 0;
    if (!ReadAddressNumber(text, at, 16, number)) {
        if (p.format == FormatBit())
            p.format = element == 1 ? FormatByte() : element == 2 ? FormatWord() : element == 4 ? FormatDoubleWord() : p.format;
        return;
    }
    const unsigned size = p.format == FormatAscii() ? static_cast<unsigned>(width) : GetFormatByteSize(p.format);
    for (unsigned i = 1; i <= 8 * element; ++i) {
        std::size_t start = 0;
        DWORD value = 0;
        if (!ReadAddressNumber(LoadDriverString(1000 + i), start, 16, value) || value != number) continue;
        if (p.format == FormatBit()) {
            p.bit = static_cast<WORD>(i);
            return;
        }
        if (size < element) {
            p.position = static_cast<BYTE>((i - 1) / 8);
            return;
        }
    }
}

bool readCandidate(WORD model, WORD code, const std::string& text, const uPLCADR& address, int width, bool block,
                   Parsed& p) {
    const std::string prefix = prefixOf(model, code);
    if (!startsWith(text, prefix)) return false;
    p = Parsed{code, block ? GetAreaDefaultFormat(model, code) : AddressFormat(address)};
    std::size_t at = prefix.size();
    if (GetAreaMaxBlockNumber(model, code) > GetAreaMinBlockNumber(model, code)) {
        DWORD value = 0;
        if (!ReadAddressNumber(text, at, 10, value)) return false;
        p.block = static_cast<WORD>(std::min<DWORD>(value, GetAreaMaxBlockNumber(model, code)));
        if (at < text.size()) ++at;  // the separator
    }
    if (GetAreaMaxChannel(model, code) > GetAreaMinChannel(model, code)) {
        DWORD value = 0;
        if (!ReadAddressNumber(text, at, 10, value)) return false;
        p.registerWord = static_cast<WORD>(std::min<DWORD>(value, 0xFFFF));
        if (at < text.size()) ++at;  // the separator
    }
    const DWORD low = GetAreaMinOffset(model, code), high = GetAreaMaxOffset(model, code);
    if (high > low) {
        if (!ReadAddressNumber(text, at, 10, p.offset)) return false;
    } else {
        p.offset = low;
    }
    if (!IsValueFieldFormat(model, p.format, code)) p.format = GetAreaDefaultFormat(model, code);
    const std::size_t dot = text.find('.', at);
    for (std::size_t i = at; i < std::min(dot, text.size()); ++i)
        if (text[i] != ' ') return false;
    if (block && ThisMember().intTextsOnly && !IsAreaAvailableSpecial(model, code)) return false;
    const bool wholeText = block && p.format == FormatAscii();
    const int mask = kMaskFitValue | (wholeText ? kMaskReadWrite : 0);
    const LONG kept = SpinAreaOffset(model, static_cast<LONG>(p.offset), p.format, code, wholeText ? width : 0, mask, 2);
    if (kept != static_cast<LONG>(p.offset)) return false;
    readBitPart(model, text, at, width, p);
    return true;
}

}  // namespace

namespace plc::inverter {

BOOL ParseInverterAddress(const char* input, const uPLCSETUP* setup, uPLCADR* address, int width, int blockForm) {
    if (input == nullptr || address == nullptr) return FALSE;
    std::string text = input;
    text.erase(0, std::min(text.find_first_not_of(' '), text.size()));
    text = upper(text);
    const bool intTexts = ThisMember().intTextsOnly;
    if (intTexts &&
        (text.compare(0, 3, "INT") != 0 || text.size() < 4 || !std::isdigit(static_cast<unsigned char>(text[3]))))
        return FALSE;
    const WORD model = ModelOf(setup);
    WORD current = AddressArea(*address);
    const WORD count = static_cast<WORD>(LoadedTables().entryCount);
    if (current >= count || current == 0) {
        if (intTexts) return FALSE;
        current = 1;
    }
    Parsed p;
    bool found = readCandidate(model, current, text, *address, width, blockForm != 0, p);
    for (WORD code = 1; code < count && !found; ++code)
        found = readCandidate(model, code, text, *address, width, blockForm != 0, p);
    if (!found) return FALSE;
    SetAddressArea(*address, p.area);
    SetAddressOffset(*address, p.offset);
    SetAddressFormat(*address, p.format);
    SetAddressBitField(*address, p.bit);
    SetAddressByteIndex(*address, p.position);
    SetAddressFieldValue(*address, AddressField::Channel, p.registerWord);
    if (GetAreaMaxBlockNumber(model, p.area) > GetAreaMinBlockNumber(model, p.area)) SetAddressBlock(*address, p.block);
    return TRUE;
}

}  // namespace plc::inverter

// Address text and the panel's address record of the INI-driven inverters:
// node, panel area code, element offset in bytes, the real-address word and
// the type byte (8 bytes; 6 without the real-address word).
#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "InverterFamily.h"
#include "plcframework/AddressText.h"
#include "plcframework/DriverTables.h"
#include "plcframework/NeutralAddress.h"
#include "plcframework/PlcExports.h"
#include "plcframework/PluginModule.h"

using namespace plc;
using namespace plc::inverter;

namespace {

constexpr int kPanelNode = 0, kPanelArea = 1, kPanelOffset = 3;
constexpr BYTE kBitClassMask = 0x3F;
constexpr BYTE kUnknownNode = 255;

int panelSize() { return ThisMember().realAddressWord ? 8 : 6; }
int typeByteAt() { return panelSize() - 1; }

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
                           int) {
    if (text == nullptr || size == 0) return FALSE;
    text[0] = '\0';
    if (address == nullptr) return FALSE;
    const WORD model = ModelOf(setup), code = AddressArea(*address);
    const Entry* entry = EntryOfArea(model, code);
    if (entry == nullptr) return FALSE;
    if (code >= kFirstParameter) return copyOut(entry->name, text, size) ? TRUE : FALSE;
    std::string out = ThisMember().internalPrefix ? ThisMember().internalPrefix : entry->name;
    if (hasRange(GetAreaMinBlockNumber(model, code), GetAreaMaxBlockNumber(model, code)))
        out += std::to_string(AddressBlock(*address)) + ".";
    if (hasRange(GetAreaMinChannel(model, code), GetAreaMaxChannel(model, code)))
        out += std::to_string(registerWord(*address)) + ThisMember().registerSeparator;
    if (hasRange(GetAreaMinOffset(model, code), GetAreaMaxOffset(model, code)))
        out += std::to_string(AddressOffset(*address));
    out += bitSuffix(model, *address);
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
    putWord(panel + kPanelOffset, static_cast<WORD>(position));
    if (ThisMember().realAddressWord) putWord(panel + 5, AddressBlock(a));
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
    const WORD panelCode = wordAt(panel + kPanelArea), panelOffset = wordAt(panel + kPanelOffset);
    const BYTE type = panel[typeByteAt()];
    const BYTE bitIndex = form && (form[0] & kBitClassMask) == 0 ? form[1] : BYTE{0};
    Candidate chosen{1, static_cast<LONG>(GetAreaMinOffset(model, 1)), 1, 0};
    bool accepted = false;
    const WORD count = static_cast<WORD>(LoadedTables().entryCount);
    for (WORD code = 1; code < count && !accepted; ++code) {
        if (code >= kCommandEnd && code < kFreeformEnd) continue;  // their panel code holds the register
        if (EntryOfArea(model, code) == nullptr || PanelAreaCode(model, code, 0) != panelCode ||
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
    if (ThisMember().realAddressWord) SetAddressBlock(*address, wordAt(panel + 5));
    SetAddressFieldValue(*address, AddressField::Channel, panelCode);
    return 1;
}

DWORD ExpMemoryAreasCompatible(BYTE* first, BYTE* second) {
    if (first == nullptr || second == nullptr) return 0;
    const bool sameWord = !ThisMember().realAddressWord || wordAt(first + 5) == wordAt(second + 5);
    return first[kPanelNode] == second[kPanelNode] && wordAt(first + kPanelArea) == wordAt(second + kPanelArea) &&
                   sameWord && first[typeByteAt()] == second[typeByteAt()]
               ? 1
               : 0;
}

DWORD ExpGetByteOffsetAndLengthForOpt(BYTE* panel, uPLCSETUP*, DWORD length, DWORD, DWORD* lengthOut) {
    if (lengthOut) *lengthOut = length;
    return panel ? wordAt(panel + kPanelOffset) : 0;
}

DWORD ExpSetPLCAddressForOpt(BYTE* out, BYTE* in, uPLCSETUP*) {
    if (out == nullptr || in == nullptr) return 0;
    std::memcpy(out, in, static_cast<std::size_t>(panelSize()));
    return 1;
}

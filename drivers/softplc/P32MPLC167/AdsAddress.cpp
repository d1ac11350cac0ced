// The ADS address text and panel form.
//
// Text: the type's prefix, for an array element its declared bounds
// ("INT[1..10] "), the offset in the area's radix (index group and offset in
// hexadecimal, a node in decimal) and a bit suffix ("BOOL 4040000A.00").
//
// Panel form (10 bytes): node 0, area code 1, the 32-bit byte offset 2-5,
// the codec's tag index 6-7, the element's distance from the array's lower
// bound 8-9 (high byte first; 0xFFFF for a plain address).
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "AdsFamily.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/AddressText.h"
#include "plcframework/DriverTables.h"
#include "plcframework/FormatTests.h"
#include "plcframework/NeutralAddress.h"
#include "plcframework/PlcExports.h"

namespace plc::ads {
namespace {

// Converts an address between three shapes: the text a user types, the project's uPLCADR record
// and the ten panel bytes. Parsing tries the text against one area at a time, and formatting
// builds the same parts in the same order: prefix, bounds, offset, suffix. The two exported
// converters turn an area offset into a byte position and back, and rely on the area tables for
// element size, bias and project code. An array does not survive the round trip whole, because the
// panel bytes hold a distance and not the declared bounds. Bytes 6 and 7 are neither written nor
// read by these converters.
constexpr std::size_t kPanelFormSize = 10;
// Marks an address that is no array element, which leaves 0 to 0xFFFE for real distances.
constexpr WORD kPlainAddress = 0xFFFF;

// Equal limits mean there is a single possible offset, so the text carries no number. Parser and
// formatter both ask here and so agree on when to expect one.
bool hasOffset(WORD model, WORD area) { return GetAreaMinOffset(model, area) != GetAreaMaxOffset(model, area); }

// Reads prefix, bounds, offset and suffix from left to right. The array flag and bounds are
// written before the later checks, so address can be half changed when this returns false and must
// be a copy the caller can drop.
bool parseInArea(const std::string& text, WORD model, WORD area, uPLCADR& address, bool useDefault) {
    const std::string prefix = GetAreaPrefixText(model, area, 0, false);
    // An empty prefix has to be refused, since comparing zero characters would match every text.
    if (prefix.empty() || text.compare(0, prefix.size(), prefix) != 0) return false;
    std::size_t at = prefix.size();
    const bool array = IsArrayArea(area);
    if (array && !codesys3::ReadArrayBounds(text, at, address)) return false;
    SetAddressFieldValue(address, AddressField::ArrayFlag, array ? 1 : 0);
    // Stands as the result for an area without a number in its text.
    DWORD offset = GetAreaMinOffset(model, area);
    if (hasOffset(model, area)) {
        while (at < text.size() && text[at] == ' ') ++at;
        if (!codesys3::ReadOffsetInRadix(text, at, GetAreaOffsetRadix(model, area), offset)) return false;
    }
    if (offset < GetAreaMinOffset(model, area) || offset > GetAreaMaxOffset(model, area)) return false;
    WORD format = useDefault ? GetAreaDefaultFormat(model, area) : AddressFormat(address);
    // A format the area does not allow is replaced by the area's default and does not fail the
    // parse.
    if (!codesys3::AllowedForFields(model, format, area)) format = GetAreaDefaultFormat(model, area);
    std::size_t rest = at;
    while (rest < text.size() && text[rest] == ' ') ++rest;
    // After the offset only spaces, a dot or the end may follow, as in "BOOL 4040000A.00", where
    // rest stops at ".00". Other text rejects the area.
    if (rest < text.size() && text[rest] != '.') return false;
    // With the default format wanted, the area must pass this stricter list as well as the general
    // one below.
    if (useDefault && !IsAreaAvailableSpecial(model, area)) return false;
    if (!IsAreaAvailable(model, area)) return false;
    SetAddressArea(address, area);
    SetAddressOffset(address, offset);
    SetAddressFormat(address, format);
    codesys3::ReadAddressSuffix(text, rest, model, area, format, address, false);
    return true;
}

WORD formatSize(WORD format) { return static_cast<WORD>(GetFormatByteSize(format)); }

}  // namespace

bool HasElementIndex(WORD area) { return IsArrayArea(area) || area == kNodeIp || area == kNodeNetId; }

// Areas without elements get 1..1, so their index can only be 1. For arrays the bounds come from
// the address record, not from a table.
void ElementBounds(const uPLCADR& address, WORD& lower, WORD& upper) {
    const WORD area = AddressArea(address);
    lower = 1;
    upper = area == kNodeIp ? 4 : area == kNodeNetId ? 6 : 1;
    if (!IsArrayArea(area)) return;
    lower = static_cast<WORD>(AddressFieldValue(address, AddressField::LowerBound));
    upper = static_cast<WORD>(AddressFieldValue(address, AddressField::UpperBound));
}

// The buffer is emptied before the other checks, so a missing address or an area without a prefix
// leaves an empty string along with FALSE.
BOOL FormatAdsAddress(char* text, std::size_t size, const uPLCSETUP* setup, const uPLCADR* address, int,
                      int useDefaultFormat) {
    if (text == nullptr || size == 0) return FALSE;
    text[0] = '\0';
    if (address == nullptr) return FALSE;
    const WORD model = codesys3::ModelOfSetup(setup);
    const WORD area = AddressArea(*address);
    const WORD format = useDefaultFormat ? GetAreaDefaultFormat(model, area) : AddressFormat(*address);
    std::string out = GetAreaPrefixText(model, area, format, false);
    if (out.empty()) return FALSE;
    out += codesys3::ArrayBoundsText(*address);
    char number[40];
    if (hasOffset(model, area)) {
        const bool hex = GetAreaOffsetRadix(model, area) == 16;
        std::snprintf(number, sizeof number, hex ? "%lX" : "%lu", static_cast<unsigned long>(AddressOffset(*address)));
        out += number;
    }
    out += codesys3::AddressSuffixText(model, area, format, *address);
    return codesys3::CopyAddressText(out, text, size);
}

BOOL ParseAdsAddress(const char* text, const uPLCSETUP* setup, uPLCADR* address, int, int useDefaultFormat) {
    if (text == nullptr || address == nullptr) return FALSE;
    const WORD model = codesys3::ModelOfSetup(setup);
    return codesys3::ParseInMemberAreas(text, *address, kAreaCount, [&](const std::string& upper, WORD area, uPLCADR& trial) {
        return parseInArea(upper, model, area, trial, useDefaultFormat != 0);
    });
}

}  // namespace plc::ads

using namespace plc;
using namespace plc::ads;

DWORD ExpGetGALength() { return kPanelFormSize; }

// Works out a byte position and a bit within that byte, then packs them with node, area code and
// element distance.
DWORD ExpConvertAddressProject2PLC(BYTE* panel, uPLCADR* address, uPLCSETUP* setup, BYTE* bit, int raw, int length) {
    if (panel == nullptr || address == nullptr) return 0;
    const WORD model = codesys3::ModelOfSetup(setup);
    const WORD area = AddressArea(*address);
    const WORD format = AddressFormat(*address);
    const DWORD element = GetAreaElementSize(model, area);
    const DWORD offset = static_cast<DWORD>(static_cast<LONG>(AddressOffset(*address)) + GetAreaOffsetBias(model, area));
    DWORD position = 0;
    BYTE bitInByte = 0;
    if (element == 0) {
        // With element size 0 the offset counts bits: 19 gives byte 2, bit 3.
        position = offset / 8;
        bitInByte = static_cast<BYTE>(offset % 8);
    } else {
        position = element * offset;
        const WORD bitField = AddressBitField(*address);
        // The bit field counts from 1, and 0 means none: bit field 10 moves one byte on and
        // selects bit 1.
        if (!raw && format == codesys3::kBit && bitField != 0) {
            position += (bitField - 1u) / 8u;
            bitInByte = static_cast<BYTE>((bitField - 1u) % 8u);
        }
        const DWORD width = format == codesys3::kAscii ? static_cast<DWORD>(length) : formatSize(format);
        // The byte index counts only when the value is narrower than the element, such as one byte
        // of a word; for a full-width value it is ignored.
        if (!raw && ((width == 1 && element > 1) || (width == 2 && element > 2))) position += AddressByteIndex(*address);
    }
    WORD fromLower = kPlainAddress;
    if (AddressFieldValue(*address, AddressField::ArrayFlag) != 0) {
        // In an array [5..10], element 7 is 2 from the lower bound, so a two-byte format adds 4 to
        // the position.
        fromLower = static_cast<WORD>(AddressFieldValue(*address, AddressField::ElementIndex) -
                                      AddressFieldValue(*address, AddressField::LowerBound));
        position += DWORD{fromLower} * formatSize(format);
    }
    const bool nodeSet = setup && (setup->common.flags & kPlcSetupNodeIdSet);
    panel[0] = nodeSet ? static_cast<BYTE>(setup->common.nodeId) : DefaultPanelNode();
    panel[1] = static_cast<BYTE>(GetAreaProjectCode(model, area));
    // The offset goes low byte first, 0x4040000A as 0A 00 40 40, unlike the distance in bytes 8
    // and 9.
    for (int i = 0; i < 4; ++i) panel[2 + i] = static_cast<BYTE>(position >> (8 * i));
    panel[8] = static_cast<BYTE>(fromLower >> 8);
    panel[9] = static_cast<BYTE>(fromLower);
    if (bit) *bit = bitInByte;
    return 1;
}

// Takes the first available area whose project code matches and whose range holds the offset.
// Several areas may share a code, so a match out of range does not end the search.
DWORD ExpConvertAddressPLC2Project(uPLCADR* address, BYTE* panel, uPLCSETUP* setup, BYTE* dataForm, int, int) {
    if (address == nullptr || panel == nullptr) return 0;
    const WORD model = codesys3::ModelOfSetup(setup);
    const bool bitClass = dataForm && (dataForm[0] & 0x3F) == 0;
    const BYTE bit = bitClass ? dataForm[1] : 0;
    const DWORD position = PanelPosition(panel);
    WORD taken = 0, lastMatch = 0, bitField = 0;
    BYTE byteIndex = 0;
    DWORD offset = 0;
    for (WORD area = 1; area <= kAreaCount && taken == 0; ++area) {
        if (GetAreaProjectCode(model, area) != panel[1] || !IsAreaAvailable(model, area)) continue;
        lastMatch = area;
        const DWORD element = GetAreaElementSize(model, area);
        // 64 bits keep position * 8 + bit from wrapping, since the position alone can fill 32
        // bits.
        const std::int64_t found = element == 0 ? std::int64_t{position} * 8 + bit
                                                : std::int64_t{position / element} - GetAreaOffsetBias(model, area);
        if (found < GetAreaMinOffset(model, area) || found > GetAreaMaxOffset(model, area)) continue;
        taken = area;
        offset = static_cast<DWORD>(found);
        // A bit area has no remainder to split, and without dataForm nothing says how to read one,
        // so bit field and byte index stay 0.
        if (element == 0 || dataForm == nullptr) break;
        const BYTE rest = static_cast<BYTE>(position % element);
        // Reverses the split made when packing: bit 1 with a remainder of 1 gives 1 + 8 + 1 = 10.
        if (bitClass) bitField = static_cast<WORD>(bit + 8 * rest + 1);
        else byteIndex = rest;
    }
    // With no area in range, the last one with the right code is used, else the model's default
    // area.
    if (taken == 0) taken = lastMatch ? lastMatch : GetModelDefaultArea(model);
    SetAddressNode(*address, panel[0]);
    if (setup && (setup->common.flags & kPlcSetupNodeIdSet)) address->record.nodeKey = panel[0];
    SetAddressArea(*address, taken);
    SetAddressBitField(*address, bitField);
    SetAddressByteIndex(*address, byteIndex);
    const WORD fromLower = static_cast<WORD>(panel[8] << 8 | panel[9]);
    if (fromLower == kPlainAddress) {
        SetAddressFieldValue(*address, AddressField::ArrayFlag, 0);
    } else {
        // The panel keeps the distance from the lower bound, not the
        // declared bounds: the element comes back counted from 1.
        SetAddressFieldValue(*address, AddressField::ArrayFlag, 1);
        SetAddressFieldValue(*address, AddressField::ElementIndex, fromLower + 1u);
        SetAddressFieldValue(*address, AddressField::LowerBound, 1);
        SetAddressFieldValue(*address, AddressField::UpperBound, 0xFFFF);
        // The size comes from the format already in address, because the panel bytes carry none;
        // the caller has to set it first.
        offset -= DWORD{fromLower} * formatSize(AddressFormat(*address));
    }
    // Stored last because the array branch above still changes the offset.
    SetAddressOffset(*address, offset);
    return 1;
}

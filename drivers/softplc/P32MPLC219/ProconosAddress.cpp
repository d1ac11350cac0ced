// The ProConOS address text, panel form, tag binding and data-form choice.
//
// Text: the type's prefix, for an array element its declared bounds
// ("INT[1..10] "), the key in the area's radix padded to eight digits and a
// blank, then a bit, byte or word suffix ("BOOL 1A2B3C4D .05").
//
// Panel form (12 bytes): node 0, area code 1, the key 2-5, the codec's tag
// index 6-7, the element's distance from the lower bound 8-9 (high byte
// first; 0xFFFF for a plain address), the lower bound 10-11.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "ProconosFamily.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/AddressText.h"
#include "plcframework/DriverTables.h"
#include "plcframework/FormatTests.h"
#include "plcframework/NeutralAddress.h"
#include "plcframework/PlcExports.h"
#include "sDISPFORMAT.h"

namespace plc::proconos {
namespace {

constexpr std::size_t kPanelFormSize = 12;
constexpr WORD kPlainAddress = 0xFFFF;

bool parseInArea(const std::string& text, bool arrayForm, WORD model, WORD area, uPLCADR& address, bool useDefault) {
    const std::string prefix = GetAreaPrefixText(model, area, 0, false);
    // An area without a prefix is written but never read.
    if (prefix.empty() || text.compare(0, prefix.size(), prefix) != 0) return false;
    std::size_t at = prefix.size();
    if (arrayForm && !codesys3::ReadArrayBounds(text, at, address)) return false;
    SetAddressFieldValue(address, AddressField::ArrayFlag, arrayForm ? 1 : 0);
    while (at < text.size() && text[at] == ' ') ++at;
    DWORD offset = 0;
    if (!codesys3::ReadOffsetInRadix(text, at, GetAreaOffsetRadix(model, area), offset)) return false;
    if (offset < GetAreaMinOffset(model, area) || offset > GetAreaMaxOffset(model, area)) return false;
    WORD format = useDefault ? GetAreaDefaultFormat(model, area) : AddressFormat(address);
    if (!codesys3::AllowedForFields(model, format, area)) format = GetAreaDefaultFormat(model, area);
    std::size_t rest = at;
    while (rest < text.size() && (text[rest] == ' ' || text[rest] == '.')) ++rest;
    if (rest < text.size() && !std::isxdigit(static_cast<unsigned char>(text[rest]))) return false;
    if (useDefault && !IsAreaAvailableSpecial(model, area)) return false;
    SetAddressArea(address, area);
    SetAddressOffset(address, offset);
    SetAddressFormat(address, format);
    codesys3::ReadAddressSuffix(text, at, model, area, format, address, true);
    return true;
}

WORD get16(const BYTE* p) { return static_cast<WORD>(p[0] | p[1] << 8); }

}  // namespace

BOOL FormatProconosAddress(char* text, std::size_t size, const uPLCSETUP* setup, const uPLCADR* address, int,
                           int useDefaultFormat) {
    if (text == nullptr || size == 0) return FALSE;
    text[0] = '\0';
    if (address == nullptr) return FALSE;
    const WORD model = codesys3::ModelOfSetup(setup);
    const WORD area = AddressArea(*address);
    if (area == 0 || area > kAreaCount) return FALSE;
    const WORD format = useDefaultFormat ? GetAreaDefaultFormat(model, area) : AddressFormat(*address);
    std::string out = GetAreaPrefixText(model, area, format, false);
    out += codesys3::ArrayBoundsText(*address);
    char number[40];
    const bool hex = GetAreaOffsetRadix(model, area) == 16;
    std::snprintf(number, sizeof number, hex ? "%08lX " : "%08lu ", static_cast<unsigned long>(AddressOffset(*address)));
    out += number;
    out += codesys3::AddressSuffixText(model, area, format, *address);
    return codesys3::CopyAddressText(out, text, size);
}

BOOL ParseProconosAddress(const char* text, const uPLCSETUP* setup, uPLCADR* address, int, int useDefaultFormat) {
    if (text == nullptr || address == nullptr) return FALSE;
    const WORD model = codesys3::ModelOfSetup(setup);
    const std::string_view whole(text);
    // A text that holds both brackets names an array element.
    const bool arrayForm = whole.find('[') != std::string_view::npos && whole.find(']') != std::string_view::npos;
    return codesys3::ParseInMemberAreas(text, *address, kAreaCount, [&](const std::string& upper, WORD area, uPLCADR& trial) {
        return parseInArea(upper, arrayForm, model, area, trial, useDefaultFormat != 0);
    });
}

}  // namespace plc::proconos

using namespace plc;
using namespace plc::proconos;

DWORD ExpGetGALength() { return kPanelFormSize; }

DWORD ExpConvertAddressProject2PLC(BYTE* panel, uPLCADR* address, uPLCSETUP* setup, BYTE* bit, int raw, int) {
    if (panel == nullptr || address == nullptr) return 0;
    const WORD model = codesys3::ModelOfSetup(setup);
    const WORD area = AddressArea(*address);
    // The offset is a key, not a byte address: it goes to the panel as it is.
    const DWORD key = AddressOffset(*address);
    for (int i = 0; i < 4; ++i) panel[2 + i] = static_cast<BYTE>(key >> (8 * i));
    const WORD bitField = AddressBitField(*address);
    const bool bitInElement = GetAreaElementSize(model, area) > 0 && AddressFormat(*address) == codesys3::kBit && !raw;
    if (bit) *bit = bitInElement && bitField != 0 ? static_cast<BYTE>(bitField - 1) : 0;
    panel[1] = static_cast<BYTE>(area);
    const bool nodeSet = setup && (setup->common.flags & kPlcSetupNodeIdSet);
    panel[0] = nodeSet ? static_cast<BYTE>(setup->common.nodeId) : DefaultPanelNode();
    const DWORD lower = AddressFieldValue(*address, AddressField::LowerBound);
    WORD fromLower = kPlainAddress;
    if (AddressFieldValue(*address, AddressField::ArrayFlag) != 0)
        fromLower = static_cast<WORD>(AddressFieldValue(*address, AddressField::ElementIndex) - lower);
    panel[8] = static_cast<BYTE>(fromLower >> 8);
    panel[9] = static_cast<BYTE>(fromLower);
    panel[10] = static_cast<BYTE>(lower);
    panel[11] = static_cast<BYTE>(lower >> 8);
    return 1;
}

DWORD ExpConvertAddressPLC2Project(uPLCADR* address, BYTE* panel, uPLCSETUP* setup, BYTE*, int, int) {
    if (address == nullptr || panel == nullptr) return 0;
    SetAddressNode(*address, panel[0]);
    if (setup && (setup->common.flags & kPlcSetupNodeIdSet)) address->record.nodeKey = panel[0];
    // The panel form names the area; one it cannot name leaves the first.
    SetAddressArea(*address, panel[1] >= 1 && panel[1] <= kAreaCount ? panel[1] : WORD{kBoolean});
    SetAddressOffset(*address, PanelPosition(panel));
    const WORD fromLower = static_cast<WORD>(panel[8] << 8 | panel[9]);
    if (fromLower == kPlainAddress) {
        SetAddressFieldValue(*address, AddressField::ArrayFlag, 0);
        return 1;
    }
    const WORD lower = get16(panel + 10);
    SetAddressFieldValue(*address, AddressField::ArrayFlag, 1);
    SetAddressFieldValue(*address, AddressField::ElementIndex, static_cast<WORD>(fromLower + lower));
    SetAddressFieldValue(*address, AddressField::LowerBound, lower);
    SetAddressFieldValue(*address, AddressField::UpperBound, 0xFFFF);
    return 1;
}

// Variables of one controller may share a request whatever their types.
DWORD ExpMemoryAreasCompatible(BYTE* first, BYTE* second) {
    if (first == nullptr || second == nullptr) return 0;
    return first[0] == second[0] ? 1 : 0;
}

void SetToTagAddress(uPLCADR* field, const uPLCADR* tag, uPLCSETUP*) {
    if (field == nullptr || tag == nullptr) return;
    const uPLCADR before = *field;
    std::memcpy(field->bytes, tag->bytes, AddressMemberSize());
    field->record.nodeKey = tag->record.nodeKey;
    if (AddressArea(before) == AddressArea(*tag)) {
        SetAddressFormat(*field, AddressFormat(before));
        SetAddressBitField(*field, AddressBitField(before));
        SetAddressByteIndex(*field, AddressByteIndex(before));
    }
}

namespace {

constexpr BYTE kClassMask = 0x3F, kByteSwap = 0x80, kBcdForm = 2, kFloatForm = 3;

bool offersDisplayForm(WORD format, int code) {
    for (WORD type = 0; type < kDisplayTypeCount; ++type)
        for (WORD base = 0; base < kNumericBaseCount; ++base)
            if (GetDisplayFormCode(type, format, base) == code) return true;
    return false;
}

}  // namespace

DWORD ExpConvertDataFormPLC2Project(uPLCADR* address, sDISPFORMAT* display, BYTE* pair, int code) {
    if (address == nullptr || display == nullptr || pair == nullptr) return 0;
    const BYTE formClass = pair[0] & kClassMask, kind = pair[1];
    const bool isSigned = kind == kFloatForm || kind == 0;
    display->flags = static_cast<BYTE>(isSigned ? display->flags | kDispSigned : display->flags & ~kDispSigned);
    const bool plain = formClass != 0 && formClass != 4;
    WORD candidate = 0, accepted = 0;
    for (WORD format = 1; format <= kFormatCount && accepted == 0; ++format) {
        if (GetFormatProjectCode(format) != formClass) continue;
        candidate = format;
        const bool swapMatches = (GetFormatSwapFlag(format) != 0) == ((pair[0] & kByteSwap) != 0);
        const bool kindMatches = !plain || ((IsFormatBCD(format) != 0) == (kind == kBcdForm) &&
                                            (IsFormatFloat(format) != 0) == (kind == kFloatForm));
        if (offersDisplayForm(format, code) && swapMatches && kindMatches) accepted = format;
    }
    SetAddressFormat(*address, accepted ? accepted : candidate);
    return 1;
}

DWORD ExpConvertAttributeDataFormPLC2Project(uPLCADR* address, sDISPFORMAT* display, BYTE* pair) {
    if (address == nullptr || display == nullptr || pair == nullptr) return 0;
    display->flags &= static_cast<BYTE>(~kDispSigned);
    const BYTE formClass = pair[0] & kClassMask;
    const bool plain = formClass != 0 && formClass != 4;
    WORD chosen = 0;
    for (WORD format = 1; format <= kFormatCount; ++format) {
        if (GetFormatProjectCode(format) != formClass) continue;
        chosen = format;
        if (!plain || (IsFormatBCD(format) != 0) == (pair[1] == kBcdForm)) break;
    }
    SetAddressFormat(*address, chosen);
    return 1;
}

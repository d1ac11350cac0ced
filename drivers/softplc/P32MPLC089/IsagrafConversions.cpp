// The ISaGRAF neutral forms: the panel's address record (node, ISaGRAF area
// code, byte offset, network address, the codec's tag index word), the data
// format pair whose byte order follows the inverted areas, the ISAGRAF TIME
// limits, and the answers of the read optimisation.
//
// Neutral address (8 bytes): node 0 (always 0), area code 1, byte offset
// 2-3 (a bit area's offset / 8, the bit beside the record), network address
// 4-5, a word 6-7 that the image codec keeps (ExpGetSetGATagIndex).
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "IsagrafFamily.h"
#include "IsagrafLocal.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/AddressText.h"
#include "plcframework/DriverTables.h"
#include "plcframework/FormatTests.h"
#include "plcframework/Limits.h"
#include "sDISPFORMAT.h"
#include "tagFIELDREC.h"
#include "uPLCADR.h"
#include "uPLCSETUP.h"

namespace plc::isagraf {
namespace {

constexpr DWORD kPanelAddressSize = 8;
constexpr std::size_t kTagWordAt = 6;
constexpr BYTE kClassMask = 0x3F, kReversed = 0x80;
enum SubKind : BYTE { kSigned = 0, kUnsigned = 1, kBcd = 2, kFloatKind = 3 };
enum AreaCode : BYTE { kBooleanCode = 48, kIntegerCode = 49, kTimerCode = 51 };
constexpr DWORD kLargestTime = 86399000;  // 23:59:59 in milliseconds
constexpr LONG kLargestOffset = 0xFFFF;

WORD get16(const BYTE* p) { return static_cast<WORD>(p[0] | p[1] << 8); }
void put16(BYTE* p, WORD value) {
    p[0] = static_cast<BYTE>(value);
    p[1] = static_cast<BYTE>(value >> 8);
}

WORD modelOf(const uPLCSETUP* setup) { return setup ? ModelOf(setup) : GetDefaultModel(); }

// A value inside the sub-element of an inverted area sits mirrored.
DWORD mirrored(DWORD offset, int valueSize, int width) {
    if (width == 2 && valueSize <= 1) return offset ^ 1u;
    if (width == 4 && valueSize <= 1) return (offset & ~3u) | (3u - (offset & 3u));
    if (width == 4 && valueSize == 2) return offset ^ 2u;
    return offset;
}

// Word and larger values of the inverted input and output areas travel with
// their bytes reversed.
bool reversedInNeutralForm(WORD format, WORD area) {
    return format >= kWord && format <= kTime && (area == kAnalogInputsInverted || area == kAnalogOutputsInverted);
}

bool displayCodeOf(WORD format, WORD code) {
    for (WORD type = 0; type < kDisplayTypeCount; ++type)
        for (WORD base = 0; base < kNumericBaseCount; ++base)
            if (GetDisplayFormCode(type, format, base) == code) return true;
    return false;
}

}  // namespace

DWORD ParseTimeLimit(const char* text, int action) {
    if (action == kLimitMaximum) return kLargestTime;
    if (action != kLimitConvert || text == nullptr) return 0;
    std::uint64_t value = 0;
    const char* at = text + std::strspn(text, " ");
    for (; *at >= '0' && *at <= '9'; ++at) value = std::min<std::uint64_t>(value * 10 + (*at - '0'), kLargestTime);
    return static_cast<DWORD>(value);
}

void FormatTimeLimit(DWORD value, char* text, std::size_t size) {
    if (text == nullptr || size == 0) return;
    std::snprintf(text, size, "%u", static_cast<unsigned>(std::min(value, kLargestTime)));
}

}  // namespace plc::isagraf

using namespace plc;
using namespace plc::isagraf;

extern "C" DWORD ISAGRAF_LOCAL(ExpGetGALength)() { return kPanelAddressSize; }

extern "C" DWORD ISAGRAF_LOCAL(ExpConvertAddressProject2PLC)(BYTE* panel, uPLCADR* address, uPLCSETUP* setup,
                                                             BYTE* bitOut, int noByteIndex, int length) {
    if (panel == nullptr || address == nullptr) return 0;
    const WORD model = modelOf(setup), area = AddressArea(*address), format = AddressFormat(*address);
    const DWORD element = GetAreaElementSize(model, area);
    const int width = GetAreaWordSize(model, area);
    const int valueSize = format == kAscii ? length : GetFormatByteSize(format);
    const DWORD offset = AddressOffset(*address) + static_cast<DWORD>(GetAreaOffsetBias(model, area));
    const WORD bitField = AddressBitField(*address);
    DWORD position = 0;
    BYTE bit = 0;
    if (element == 0) {
        position = offset / 8;
        bit = static_cast<BYTE>(offset % 8);
    } else {
        position = offset * element;
        if (!noByteIndex && format == kBit && bitField != 0) {
            position += (bitField - 1u) / 8u;
            bit = static_cast<BYTE>((bitField - 1u) % 8u);
        }
    }
    if (!noByteIndex) {
        const BYTE size = GetFormatByteSize(format);
        if ((size == 1 && width > 1) || (size == 2 && width > 2)) position += AddressByteIndex(*address);
        if (IsAreaByteSwapped(model, area)) position = mirrored(position, format == kBit ? 0 : valueSize, width);
    }
    panel[0] = 0;
    panel[1] = static_cast<BYTE>(GetAreaProjectCode(model, area));
    put16(panel + 2, static_cast<WORD>(position));
    put16(panel + 4, AddressBlock(*address));
    if (bitOut) *bitOut = bit;
    return 1;
}

extern "C" DWORD ISAGRAF_LOCAL(ExpConvertAddressPLC2Project)(uPLCADR* address, BYTE* panel, uPLCSETUP* setup,
                                                             BYTE* dataForm, int, int) {
    if (address == nullptr || panel == nullptr) return 0;
    const WORD model = modelOf(setup);
    const bool bitClass = dataForm && (dataForm[0] & kClassMask) == 0;
    const BYTE b = bitClass ? dataForm[1] : 0;
    const BYTE code = panel[1];
    const DWORD neutral = get16(panel + 2);

    WORD area = GetModelDefaultArea(model);
    LONG offset = static_cast<LONG>(GetAreaMinOffset(model, area));
    WORD bitField = 1;
    BYTE byteIndex = 0;
    for (WORD candidate = 1; candidate <= kAreaCount; ++candidate) {
        if (GetAreaProjectCode(model, candidate) != code) continue;
        if (!IsAreaAvailable(model, candidate) && !IsAreaAvailableSpecial(model, candidate)) continue;
        const DWORD element = GetAreaElementSize(model, candidate);
        const LONG bias = GetAreaOffsetBias(model, candidate);
        DWORD source = neutral;
        if (dataForm && IsAreaByteSwapped(model, candidate)) {
            const WORD format = AddressFormat(*address);
            source = mirrored(source, format == kBit ? 0 : GetFormatByteSize(format), GetAreaWordSize(model, candidate));
        }
        std::int64_t value = 0;
        WORD bitCandidate = 0;
        BYTE indexCandidate = 0;
        if (element > 0) {
            value = std::int64_t{source / element} - bias;
            const DWORD rest = source % element;
            if (bitClass) bitCandidate = static_cast<WORD>(b + 8 * rest + 1);
            else if (dataForm) indexCandidate = static_cast<BYTE>(rest);
        } else {
            value = std::int64_t{source} * 8 - bias + b;
        }
        const LONG inRange = static_cast<LONG>(std::clamp<std::int64_t>(value, 0, kLargestOffset));
        const LONG kept = SpinAreaOffset(model, inRange, kBit, candidate, 0, 0, 2);
        area = candidate;
        offset = kept;
        if (value == inRange && kept == inRange) {
            bitField = bitCandidate;
            byteIndex = indexCandidate;
            break;
        }
    }
    SetAddressNode(*address, 0);
    SetAddressArea(*address, area);
    SetAddressOffset(*address, static_cast<DWORD>(offset));
    SetAddressBitField(*address, bitField);
    SetAddressByteIndex(*address, byteIndex);
    SetAddressBlock(*address, get16(panel + 4));
    if (setup && (setup->common.flags & kPlcSetupNodeIdSet)) address->record.nodeKey = 0;
    return 1;
}

extern "C" DWORD ISAGRAF_LOCAL(ExpConvertDataFormProject2PLC)(uPLCADR* address, int isSigned, int bit, int length,
                                                              BYTE* pair) {
    if (address == nullptr || pair == nullptr) return 0;
    const WORD format = AddressFormat(*address);
    const BYTE formClass = GetFormatProjectCode(format);
    pair[0] = static_cast<BYTE>((formClass & kClassMask) |
                                (reversedInNeutralForm(format, AddressArea(*address)) ? kReversed : 0));
    if (formClass == 0) pair[1] = static_cast<BYTE>(bit);
    else if (formClass == 4) pair[1] = static_cast<BYTE>(length);
    else if (IsFormatBCD(format)) pair[1] = kBcd;
    else if (IsFormatFloat(format)) pair[1] = kFloatKind;
    else pair[1] = isSigned ? kSigned : kUnsigned;
    return 1;
}

extern "C" DWORD ISAGRAF_LOCAL(ExpConvertDataFormPLC2Project)(uPLCADR* address, sDISPFORMAT* display, BYTE* pair,
                                                              int code) {
    if (address == nullptr || display == nullptr || pair == nullptr) return 0;
    const BYTE formClass = pair[0] & kClassMask, kind = pair[1];
    const bool plain = formClass != 0 && formClass != 4;
    const bool isSigned = plain && (kind == kFloatKind || kind == kSigned);
    display->flags = static_cast<BYTE>(isSigned ? display->flags | kDispSigned : display->flags & ~kDispSigned);
    WORD candidate = 0, accepted = 0;
    for (WORD format = 1; format <= kFormatCount && accepted == 0; ++format) {
        if (GetFormatProjectCode(format) != formClass) continue;
        candidate = format;
        const bool kindMatches = !plain || ((IsFormatBCD(format) != 0) == (kind == kBcd) &&
                                            (IsFormatFloat(format) != 0) == (kind == kFloatKind));
        if (displayCodeOf(format, static_cast<WORD>(code)) && kindMatches) accepted = format;
    }
    SetAddressFormat(*address, accepted ? accepted : candidate);
    return 1;
}

extern "C" DWORD ISAGRAF_LOCAL(ExpMemoryAreasCompatible)(BYTE* first, BYTE* second) {
    if (first == nullptr || second == nullptr || first[0] != second[0]) return 0;
    if (get16(first + kTagWordAt) != get16(second + kTagWordAt)) return 0;
    const BYTE a = first[1], b = second[1];
    const auto variable = [](BYTE code) { return code >= kIntegerCode && code <= kTimerCode; };
    if (a == kBooleanCode || b == kBooleanCode) return a == b ? 1 : 0;
    if (variable(a) || variable(b)) return variable(a) && variable(b) ? 1 : 0;
    return a == b && get16(first + 4) == get16(second + 4) ? 1 : 0;
}

// The internal variables of one kind lie one after another in the panel's
// variable table, so their network address gives their place.
extern "C" DWORD ISAGRAF_LOCAL(ExpGetByteOffsetAndLengthForOpt)(BYTE* panel, uPLCSETUP*, DWORD length, DWORD,
                                                                DWORD* lengthOut) {
    if (lengthOut) *lengthOut = length;
    if (panel == nullptr) return 0;
    const DWORD offset = get16(panel + 2), network = get16(panel + 4);
    if (panel[1] == kBooleanCode) return offset + network;
    if (panel[1] >= kIntegerCode && panel[1] <= kTimerCode) return offset + 4 * network;
    return offset;
}

extern "C" DWORD ISAGRAF_LOCAL(ExpGetSlaveIDFromGA)(BYTE* panel, uPLCSETUP*, WORD* id) {
    if (panel == nullptr) return 0;
    if (id) *id = panel[0];
    return 1;
}

extern "C" DWORD ISAGRAF_LOCAL(ExpGetSetGATagIndex)(BYTE* panel, int set, DWORD value, DWORD length) {
    if (panel == nullptr || length < kPanelAddressSize) return 0;
    if (set) put16(panel + kTagWordAt, static_cast<WORD>(value));
    return get16(panel + kTagWordAt);
}

// The data-format exports: capability answers for the field dialogs, format
// ids and names, and the repairs after a model or area change.
#include <strings.h>

#include <algorithm>
#include <cstring>

#include "plcframework/AddressLayout.h"
#include "plcframework/DriverTables.h"
#include "plcframework/FormatTests.h"
#include "plcframework/PlcExports.h"
#include "plcframework/PluginModule.h"

using namespace plc;

namespace {

constexpr UINT kFormatNameBase = 150;
// The family's signed byte of a field record (a byte of its address member).
constexpr std::size_t kFieldSignedByte = 75;

WORD formatOf(const uPLCADR* address) { return address ? AddressFormat(*address) : 0; }
WORD areaOf(const uPLCADR* address) { return address ? AddressArea(*address) : 0; }
WORD baseOf(BYTE flags) { return static_cast<WORD>((flags & kDispBaseMask) >> kDispBaseShift); }

}  // namespace

PLC_OVERRIDABLE BOOL ExpIsFormatSupported(uPLCSETUP* setup, WORD displayType, uPLCADR* address, WORD fieldClass, int mask) {
    const WORD model = ModelOf(setup);
    if (CheckTagContext(model, displayType, areaOf(address), fieldClass, mask)) return TRUE;
    for (WORD area = 1; area <= driverDescription().areaCount; ++area)
        if (CheckTagContext(model, displayType, area, fieldClass, mask)) return TRUE;
    return FALSE;
}

PLC_OVERRIDABLE BOOL ExpIsReadWriteSupported(uPLCSETUP* setup, WORD displayType, uPLCADR* address, WORD fieldClass) {
    const WORD model = ModelOf(setup);
    const DWORD offset = address ? AddressElementOffset(model, *address) : 0;
    return IsAreaAccessValid(model, displayType, areaOf(address), offset, fieldClass);
}

PLC_OVERRIDABLE BOOL ExpIsNumericBaseSupported(uPLCSETUP* setup, WORD displayType, WORD base, uPLCADR* address, WORD fieldClass) {
    return IsNumericBaseAllowed(ModelOf(setup), displayType, base, formatOf(address), areaOf(address), fieldClass);
}

PLC_OVERRIDABLE BOOL ExpIsFixedPointSupported(uPLCSETUP* setup, WORD displayType, uPLCADR* address, WORD base, WORD fieldClass) {
    return IsFixedPointAllowed(displayType, formatOf(address), base, fieldClass);
}

PLC_OVERRIDABLE BOOL ExpIsScalingSupported(uPLCSETUP* setup, WORD displayType, uPLCADR* address, WORD fieldClass) {
    return IsScalingAllowed(displayType, formatOf(address), fieldClass);
}

PLC_OVERRIDABLE BOOL ExpIsSignedUnsignedSupported(uPLCSETUP* setup, WORD displayType, uPLCADR* address, WORD fieldClass,
                                  WORD base) {
    const SignedUnsignedRule rule = driverDescription().variants.conversions.signedUnsigned;
    if (rule == SignedUnsignedRule::Never) return FALSE;
    const WORD format = formatOf(address);
    if (fieldClass != kFieldClassOrdinary || !IsValidFormat(format) || IsFormatBCD(format)) return FALSE;
    if (address != nullptr && IsAreaWithoutSign(ModelOf(setup), AddressArea(*address))) return FALSE;
    if (format == FormatBit() || format == FormatAscii() || base == kBaseHexadecimal) return FALSE;
    const WORD form = GetDisplayFormCode(kDisplayNumeric, format, kBaseDecimal);
    if (form >= kFirstSpecialForm) return FALSE;
    return rule == SignedUnsignedRule::IgnoreFloatForm || form != kFormFloat ? TRUE : FALSE;
}

PLC_OVERRIDABLE tagFIELDREC* ExpOnSignedUnsigned(tagFIELDREC* field, int isSigned) {
    if (field == nullptr) return field;
    const BYTE flag = isSigned ? 1 : 0;
    field->display.flags = static_cast<BYTE>(flag ? field->display.flags | kDispSigned
                                                  : field->display.flags & ~kDispSigned);
    reinterpret_cast<BYTE*>(field)[kFieldSignedByte] = flag;
    return field;
}

PLC_OVERRIDABLE void ExpResetDataFormat(void*, uPLCADR* address, uPLCSETUP* setup, sDISPFORMAT* display, WORD fieldClass) {
    if (address == nullptr || display == nullptr) return;
    const WORD model = ModelOf(setup);
    const WORD area = FindValidArea(model, display->displayType, AddressArea(*address), fieldClass, 0);
    const bool keepOffset = driverDescription().variants.address.resetDataFormat == ResetFormatRule::AreaFormatOnly;
    const WORD format = keepOffset
                            ? FindAllowedDataFormatWithoutPreferred(model, display->displayType,
                                                                    AddressFormat(*address), area, fieldClass, 0)
                            : FindAllowedDataFormat(model, display->displayType, AddressFormat(*address), area,
                                                    fieldClass, 0);
    SetAddressArea(*address, area);
    SetAddressFormat(*address, format & 0xFF);
    if (keepOffset) return;
    const DWORD offset = GetAreaMinOffset(model, area);
    SetAddressOffset(*address, GetAreaElementSize(model, area) == 2 ? offset * 2 : offset);
}

PLC_OVERRIDABLE DWORD ExpGetDataFormat(uPLCADR* address) { return formatOf(address); }

PLC_OVERRIDABLE DWORD ExpSetDataFormat(uPLCADR* address, WORD format) {
    const WORD stored = format & 0xFF;
    if (address) SetAddressFormat(*address, stored);
    return stored;
}

PLC_OVERRIDABLE BOOL ExpIsASCIIDataFormat(uPLCADR* address) { return formatOf(address) == FormatAscii() ? TRUE : FALSE; }

PLC_OVERRIDABLE DWORD ExpGetPreferredDataFormat(uPLCSETUP* setup, uPLCADR* address) {
    return GetAreaDefaultFormat(ModelOf(setup), areaOf(address));
}

PLC_OVERRIDABLE int ExpGetDataFormatStringFromId(WORD format, char* buffer, int size) {
    if (!IsValidFormat(format) || buffer == nullptr || size <= 0) return 0;
    const std::string name = LoadDriverString(kFormatNameBase + format);
    const std::size_t copied = std::min(name.size(), static_cast<std::size_t>(size - 1));
    std::memcpy(buffer, name.data(), copied);
    buffer[copied] = '\0';
    return static_cast<int>(copied);
}

PLC_OVERRIDABLE DWORD ExpGetDataFormatIdFromString(const char* text) {
    if (text == nullptr) return 0;
    for (WORD format = 1; format <= driverDescription().formatCount; ++format) {
        std::string name = LoadDriverString(kFormatNameBase + format);
        const std::size_t nameSize = driverDescription().variants.address.formatNameSize;
        if (nameSize > 0 && name.size() >= nameSize) name.resize(nameSize - 1);
        if (!name.empty() && strcasecmp(name.c_str(), text) == 0) return format;
    }
    return 0;
}

PLC_OVERRIDABLE BOOL ExpFixNumericbase(uPLCSETUP* setup, tagFIELDREC* field) {
    if (field == nullptr) return FALSE;
    const WORD displayType = field->display.displayType;
    const WORD format = AddressFormat(field->address);
    if (displayType >= kDisplayTypeCount || !IsValidFormat(format)) return FALSE;
    const WORD model = ModelOf(setup);
    const WORD area = AddressArea(field->address);
    const auto allowed = [&](WORD base) {
        return IsNumericBaseAllowed(model, displayType, base, format, area, field->fieldClass);
    };
    if (allowed(baseOf(field->display.flags))) return FALSE;
    for (WORD base = 0; base < kNumericBaseCount; ++base) {
        if (!allowed(base)) continue;
        field->display.flags = static_cast<BYTE>((field->display.flags & ~kDispBaseMask) | (base << kDispBaseShift));
        return TRUE;
    }
    return FALSE;
}

// The format tests over the driver's tables, and the repair searches that
// take the first candidate that passes.
#include "plcframework/FormatTests.h"

#include "plcframework/DriverTables.h"

namespace plc {
namespace {

const DriverDescription& d() { return driverDescription(); }

const FormatAreaEntry* formatArea(WORD format, WORD area) {
    if (!IsValidFormat(format) || !IsValidArea(area)) return nullptr;
    const std::size_t index = std::size_t{format} * (d().areaCount + 1u) + area;
    return index < d().formatAreas.size() ? &d().formatAreas[index] : nullptr;
}

const FormatEntry* formatEntry(WORD format) {
    return IsValidFormat(format) && format < d().formats.size() ? &d().formats[format] : nullptr;
}

bool bitSet(unsigned value, unsigned bit) { return bit < 8 && ((value >> bit) & 1u) != 0; }
bool validDisplayType(WORD type) { return type < kDisplayTypeCount; }
bool validBase(WORD base) { return base < kNumericBaseCount; }

}  // namespace

BOOL IsAreaFormatSupported(WORD model, WORD displayType, WORD format, WORD area, WORD fieldClass) {
    const FormatAreaEntry* entry = formatArea(format, area);
    if (entry == nullptr) return FALSE;
    if (const auto refuses = d().hooks.refusesFormat; refuses && refuses(model, format, area)) return FALSE;
    if (const auto refuses = d().hooks.refusesFieldFormat;
        refuses && fieldClass == kFieldClassOrdinary && refuses(model, displayType, format, area))
        return FALSE;
    if (fieldClass == kFieldClassOrdinary)
        return validDisplayType(displayType) && bitSet(entry->displayTypes, displayType) ? TRUE : FALSE;
    if (fieldClass == kFieldClassAttribute) return (entry->displayTypes & kAttributeFieldBit) ? TRUE : FALSE;
    return FALSE;
}

bool IsValueFieldFormat(WORD model, WORD format, WORD area) {
    return IsAreaFormatSupported(model, kDisplayNumeric, format, area, kFieldClassOrdinary) ||
           IsAreaFormatSupported(model, kDisplayAscii, format, area, kFieldClassOrdinary);
}

BOOL IsAreaAccessValid(WORD model, WORD displayType, WORD area, DWORD offset, WORD fieldClass) {
    if (fieldClass != kFieldClassOrdinary || !validDisplayType(displayType) || !IsValidArea(area)) return FALSE;
    if (area >= d().areaAccess.size() || !bitSet(d().areaAccess[area], displayType)) return FALSE;
    return offset >= GetAreaValidMinOffset(model, area) && offset <= GetAreaValidMaxOffset(model, area) ? TRUE
                                                                                                        : FALSE;
}

BOOL IsNumericBaseAllowed(WORD model, WORD displayType, WORD base, WORD format, WORD area, WORD fieldClass) {
    if (fieldClass != kFieldClassOrdinary || displayType != kDisplayNumeric || !validBase(base)) return FALSE;
    const FormatAreaEntry* entry = formatArea(format, area);
    return entry && bitSet(entry->numericBases, base) ? TRUE : FALSE;
}

BOOL IsFixedPointAllowed(WORD displayType, WORD format, WORD base, WORD fieldClass) {
    if (fieldClass != kFieldClassOrdinary || displayType != kDisplayNumeric || !validBase(base)) return FALSE;
    const FormatEntry* entry = formatEntry(format);
    return entry && bitSet(entry->fixedPointBases, base) ? TRUE : FALSE;
}

BOOL IsScalingAllowed(WORD displayType, WORD format, WORD fieldClass) {
    if (fieldClass != kFieldClassOrdinary || !validDisplayType(displayType)) return FALSE;
    const FormatEntry* entry = formatEntry(format);
    return entry && bitSet(entry->scalingDisplayTypes, displayType) ? TRUE : FALSE;
}

WORD GetDisplayFormCode(WORD displayType, WORD format, WORD base) {
    const FormatEntry* entry = formatEntry(format);
    if (entry == nullptr || !validDisplayType(displayType) || !validBase(base)) return 0;
    return entry->displayForms[displayType][base];
}

BOOL IsDataFormatAllowed(WORD model, WORD displayType, WORD format, WORD area, WORD fieldClass, int mask) {
    if ((mask & kMaskBlock) && format != GetAreaDefaultFormat(model, area) &&
        (format == 0 || format != GetAreaSecondFormat(model, area)))
        return FALSE;
    if ((mask & kMaskNumericForms) && GetDisplayFormCode(kDisplayNumeric, format, kBaseDecimal) >= kFirstSpecialForm)
        return FALSE;
    if ((mask & kMaskBitOnly) && format != FormatBit()) return FALSE;
    if ((mask & kMaskNoBit) && format == FormatBit()) return FALSE;
    return IsAreaFormatSupported(model, displayType, format, area, fieldClass);
}

WORD FindAllowedDataFormat(WORD model, WORD displayType, WORD format, WORD area, WORD fieldClass, int mask) {
    if (d().variants.address.formatSearchSkipsPreferred)
        return FindAllowedDataFormatWithoutPreferred(model, displayType, format, area, fieldClass, mask);
    if (IsDataFormatAllowed(model, displayType, format, area, fieldClass, mask)) return format;
    const WORD preferred = GetAreaDefaultFormat(model, area);
    if (IsDataFormatAllowed(model, displayType, preferred, area, fieldClass, mask)) return preferred;
    return FindAllowedDataFormatWithoutPreferred(model, displayType, 0, area, fieldClass, mask);
}

WORD FindAllowedDataFormatWithoutPreferred(WORD model, WORD displayType, WORD format, WORD area, WORD fieldClass,
                                           int mask) {
    if (IsValidFormat(format) && IsDataFormatAllowed(model, displayType, format, area, fieldClass, mask))
        return format;
    for (WORD candidate = 1; candidate <= d().formatCount; ++candidate)
        if (IsDataFormatAllowed(model, displayType, candidate, area, fieldClass, mask)) return candidate;
    return 0;
}

BOOL CheckTagContext(WORD model, WORD displayType, WORD area, WORD fieldClass, int mask) {
    const BOOL exists = (mask & kMaskBlock) ? IsAreaAvailableSpecial(model, area) : IsAreaAvailable(model, area);
    if (!exists) return FALSE;
    if ((mask & kMaskReadWrite) &&
        !IsAreaAccessValid(model, kDisplayNumeric, area, GetAreaValidMinOffset(model, area), kFieldClassOrdinary))
        return FALSE;
    if (d().hooks.checkTagArea != nullptr && !d().hooks.checkTagArea(model, area, mask)) return FALSE;
    for (WORD format = 1; format <= d().formatCount; ++format)
        if (IsDataFormatAllowed(model, displayType, format, area, fieldClass, mask)) return TRUE;
    return FALSE;
}

bool SpecialTagAreaAccepted(bool special, int mask, bool readsSkipBit) {
    if (readsSkipBit && (mask & kMaskSkipSpecialTest)) return true;
    return special == ((mask & kMaskSpecialArea) != 0);
}

bool FurtherClassTagAreaAccepted(bool furtherClass, int mask) {
    return !furtherClass || (mask & kMaskFurtherClass) != 0;
}

WORD FindValidArea(WORD model, WORD displayType, WORD area, WORD fieldClass, int mask) {
    if (CheckTagContext(model, displayType, area, fieldClass, mask)) return area;
    for (WORD candidate = 1; candidate <= d().areaCount; ++candidate)
        if (CheckTagContext(model, displayType, candidate, fieldClass, mask)) return candidate;
    return 0;
}

}  // namespace plc

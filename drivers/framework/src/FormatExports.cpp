// The data-format exports: capability answers for the field dialogs, format
// ids and names, and the repairs after a model or area change.
#include <strings.h>

#include <algorithm>
#include <cstring>

#include "plcframework/DriverTables.h"
#include "plcframework/FormatTests.h"
#include "plcframework/PlcExports.h"
#include "plcframework/PluginModule.h"

using namespace plc;

namespace {

constexpr UINT kFormatNameBase = 150;
constexpr int kFormatNameSize = 128;

WORD formatOf(const uPLCADR* address) { return address ? address->common.format : 0; }
WORD areaOf(const uPLCADR* address) { return address ? address->common.area : 0; }
WORD offsetOf(const uPLCADR* address) { return address ? address->common.offset : 0; }
WORD baseOf(BYTE flags) { return static_cast<WORD>((flags & kDispBaseMask) >> kDispBaseShift); }

}  // namespace

BOOL ExpIsFormatSupported(uPLCSETUP* setup, WORD displayType, uPLCADR* address, WORD fieldClass, int mask) {
    const WORD model = ModelOf(setup);
    if (CheckTagContext(model, displayType, areaOf(address), fieldClass, mask)) return TRUE;
    for (WORD area = 1; area <= driverDescription().areaCount; ++area)
        if (CheckTagContext(model, displayType, area, fieldClass, mask)) return TRUE;
    return FALSE;
}

BOOL ExpIsReadWriteSupported(uPLCSETUP* setup, WORD displayType, uPLCADR* address, WORD fieldClass) {
    return IsAreaAccessValid(ModelOf(setup), displayType, areaOf(address), offsetOf(address), fieldClass);
}

BOOL ExpIsNumericBaseSupported(uPLCSETUP* setup, WORD displayType, WORD base, uPLCADR* address, WORD fieldClass) {
    return IsNumericBaseAllowed(ModelOf(setup), displayType, base, formatOf(address), areaOf(address), fieldClass);
}

BOOL ExpIsFixedPointSupported(uPLCSETUP* setup, WORD displayType, uPLCADR* address, WORD base, WORD fieldClass) {
    return IsFixedPointAllowed(displayType, formatOf(address), base, fieldClass);
}

BOOL ExpIsScalingSupported(uPLCSETUP* setup, WORD displayType, uPLCADR* address, WORD fieldClass) {
    return IsScalingAllowed(displayType, formatOf(address), fieldClass);
}

BOOL ExpIsSignedUnsignedSupported(uPLCSETUP* setup, WORD displayType, uPLCADR* address, WORD fieldClass,
                                  WORD base) {
    const WORD format = formatOf(address);
    if (fieldClass != kFieldClassOrdinary || !IsValidFormat(format) || IsFormatBCD(format)) return FALSE;
    if (format == kFormatBit || format == kFormatAscii || base == kBaseHexadecimal) return FALSE;
    const WORD form = GetDisplayFormCode(kDisplayNumeric, format, kBaseDecimal);
    return form != kFormFloat && form < kFirstSpecialForm ? TRUE : FALSE;
}

void ExpResetDataFormat(void*, uPLCADR* address, uPLCSETUP* setup, sDISPFORMAT* display, WORD fieldClass) {
    if (address == nullptr || display == nullptr) return;
    const WORD model = ModelOf(setup);
    const WORD area = FindValidArea(model, display->displayType, address->common.area, fieldClass, 0);
    const WORD format = FindAllowedDataFormat(model, display->displayType, address->common.format, area,
                                              fieldClass, 0) & 0xFF;
    address->common.area = area;
    address->common.format = format;
    const WORD offset = GetAreaMinOffset(model, area);
    address->common.offset = GetAreaElementSize(model, area) == 2 ? static_cast<WORD>(offset * 2) : offset;
}

DWORD ExpGetDataFormat(uPLCADR* address) { return formatOf(address); }

DWORD ExpSetDataFormat(uPLCADR* address, WORD format) {
    const WORD stored = format & 0xFF;
    if (address) address->common.format = stored;
    return stored;
}

BOOL ExpIsASCIIDataFormat(uPLCADR* address) { return formatOf(address) == kFormatAscii ? TRUE : FALSE; }

DWORD ExpGetPreferredDataFormat(uPLCSETUP* setup, uPLCADR* address) {
    return GetAreaDefaultFormat(ModelOf(setup), areaOf(address));
}

int ExpGetDataFormatStringFromId(WORD format, char* buffer, int size) {
    if (!IsValidFormat(format) || buffer == nullptr || size <= 0) return 0;
    const std::string name = LoadDriverString(kFormatNameBase + format);
    const std::size_t copied = std::min(name.size(), static_cast<std::size_t>(size - 1));
    std::memcpy(buffer, name.data(), copied);
    buffer[copied] = '\0';
    return static_cast<int>(copied);
}

DWORD ExpGetDataFormatIdFromString(const char* text) {
    if (text == nullptr) return 0;
    for (WORD format = 1; format <= driverDescription().formatCount; ++format) {
        std::string name = LoadDriverString(kFormatNameBase + format);
        if (name.size() >= kFormatNameSize) name.resize(kFormatNameSize - 1);
        if (!name.empty() && strcasecmp(name.c_str(), text) == 0) return format;
    }
    return 0;
}

BOOL ExpFixNumericbase(uPLCSETUP* setup, tagFIELDREC* field) {
    if (field == nullptr) return FALSE;
    const WORD displayType = field->display.displayType;
    const WORD format = field->address.common.format;
    if (displayType >= kDisplayTypeCount || !IsValidFormat(format)) return FALSE;
    const WORD model = ModelOf(setup);
    const WORD area = field->address.common.area;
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

// Whether a field may use an area and a data format: the usage mask of the
// field's kind, the area's existence and access, and the format tests.
#include "plcframework/AddressText.h"
#include "plcframework/DriverDescription.h"
#include "plcframework/DriverTables.h"
#include "plcframework/FormatTests.h"
#include "tagFIELDREC.h"
#include "win32/memory.h"

namespace plc {
namespace {

bool flag(DWORD flags, int bit) { return ((flags >> bit) & 1u) != 0; }

constexpr BYTE kUsageRecipeItem = 2;
constexpr BYTE kUsageRecipeItemToo = 3;

}  // namespace

int UsageMaskOf(const _tagDEFIELD& context, BYTE fieldUsage) {
    const DWORD flags = context.kindFlags;
    int mask = kMaskFitValue;
    if (flag(flags, 22)) mask |= kMaskBlock;
    if (flag(flags, 24) || (flag(flags, 23) && !flag(flags, 25))) mask |= kMaskNumericForms;
    if (fieldUsage == kUsageRecipeItem || fieldUsage == kUsageRecipeItemToo || flag(flags, 21) || flag(flags, 22))
        mask |= kMaskReadWrite;
    if (flag(flags, 26)) mask |= kMaskBitOnly;
    else if (flag(flags, 27)) mask |= kMaskNoBit;
    // Passed through to the family's own area tests.
    if (flag(flags, 28)) mask |= kMaskFurtherClass;
    if (flag(flags, 29)) mask |= kMaskSpecialArea;
    if (flag(flags, 15)) mask |= kMaskFlag15;
    if (driverDescription().variants.address.maskBitZero && flag(flags, 2)) mask |= kMaskSkipSpecialTest;
    return mask;
}

BOOL ValidateFieldAddress(const _tagDEFIELD& context, WORD model, WORD displayType, WORD area, WORD fieldClass,
                          WORD format) {
    const tagFIELDREC* field = win32::resolveAs<tagFIELDREC>(context.field);
    const int mask = UsageMaskOf(context, field ? field->usage : 0);
    const BOOL exists = (mask & kMaskBlock) ? IsAreaAvailableSpecial(model, area) : IsAreaAvailable(model, area);
    if (!exists) return FALSE;
    if ((mask & kMaskReadWrite) &&
        !IsAreaAccessValid(model, kDisplayNumeric, area, GetAreaValidMinOffset(model, area), kFieldClassOrdinary))
        return FALSE;
    if (const auto further = driverDescription().hooks.checkFieldArea; further && !further(model, area, mask))
        return FALSE;
    return IsDataFormatAllowed(model, displayType, format, area, fieldClass, mask);
}

}  // namespace plc

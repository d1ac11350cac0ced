// The value limits of the panel variables: the natural range of the data
// format, narrowed for the variables whose values the panel reads as a
// choice (actions, modes, module numbers, flags, pages and languages).
#include <algorithm>
#include <optional>

#include "PanelVariables.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/Limits.h"
#include "plcframework/PlcExports.h"

using namespace panel;
using namespace plc;

namespace {

constexpr BYTE kSignedFlag = 0x04;

struct Range {
    LONG low;
    std::optional<LONG> high;  // none: the format's maximum
};

// Text fields of the password and the recipe key hold one character code:
// a password character is printable, a recipe key any 7-bit code.
std::optional<Range> textRange(const sDISPFORMAT& display, WORD variable) {
    if (variable == kPassword) return Range{33, 127};
    if (display.flags & kSignedFlag) return Range{-127, 127};
    return Range{0, 127};
}

std::optional<Range> narrowed(const sDISPFORMAT& display, const uPLCADR& address) {
    const WORD variable = AddressArea(address);
    if ((variable == kPassword || variable == kRecipeKey) && AddressFormat(address) == kAscii)
        return textRange(display, variable);
    switch (variable) {
    case kRecipeAction: case kPlcPortMode: case kPcPortMode: return Range{0, 2};
    case kDataEntryStatus: case kPassThrough: return Range{0, 1};
    case kPlcPortModule: case kPcPortModule: return Range{0, 7};
    case kRecipePageSelection: return Range{1, std::nullopt};
    case kLanguage: return Range{1, LanguageMaximum()};
    case kSchedulerSelector: case kScheduler:
        if (display.flags & kSignedFlag) return Range{0, std::nullopt};
        return std::nullopt;
    default: return std::nullopt;
    }
}

LONG asSigned(DWORD value) { return static_cast<LONG>(value); }

// Keeps the value inside the variable's range (compared as the format does:
// signed values as signed, the others as unsigned; only a signed field has
// a range below 0).
DWORD clampTo(const sDISPFORMAT& display, const Range& range, DWORD value) {
    const bool isSigned = (display.flags & kSignedFlag) != 0;
    const bool below = isSigned ? asSigned(value) < range.low : value < static_cast<DWORD>(range.low);
    if (below) return static_cast<DWORD>(range.low);
    if (range.high && (isSigned ? asSigned(value) > *range.high : value > static_cast<DWORD>(*range.high)))
        return static_cast<DWORD>(*range.high);
    return value;
}

}  // namespace

WIN32_EXPORT BOOL ExpConvertString2MaxMin(sDISPFORMAT* display, DWORD* value, char* text, uPLCADR* address,
                                          int action) {
    if (display == nullptr || value == nullptr || address == nullptr) return FALSE;
    if (!ParseMaxMinText(*display, *value, text, *address, action)) return FALSE;
    if (action == kLimitMaximum || action == kLimitMinimum)
        if (const auto range = narrowed(*display, *address)) *value = clampTo(*display, *range, *value);
    return TRUE;
}

WIN32_EXPORT void ExpValidateMaxMin(sDISPFORMAT* display, DWORD* maximum, DWORD* minimum, uPLCADR* address, int reset,
                                    int moveMaximum) {
    if (display == nullptr || maximum == nullptr || minimum == nullptr || address == nullptr) return;
    ValidateMaxMinPair(*display, *maximum, *minimum, *address, reset != 0, moveMaximum != 0);
    if (const auto range = narrowed(*display, *address)) {
        *maximum = clampTo(*display, *range, *maximum);
        *minimum = clampTo(*display, *range, *minimum);
    }
}

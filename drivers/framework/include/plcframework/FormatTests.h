// What a field may use: the table-driven tests of data formats, numeric
// bases, fixed point, scaling and access, and the searches built on them.
#pragma once

#include "win32/types.h"

namespace plc {

inline constexpr WORD kFieldClassOrdinary = 2;
inline constexpr WORD kFieldClassAttribute = 3;
inline constexpr WORD kDisplayNumeric = 0;
inline constexpr WORD kDisplayAscii = 2;
inline constexpr WORD kDisplayGraphics = 5;
inline constexpr WORD kBaseDecimal = 2;
inline constexpr WORD kBaseHexadecimal = 3;
inline constexpr WORD kFormFloat = 4;
inline constexpr WORD kFirstSpecialForm = 128;

// Usage mask bits read by the tests.
inline constexpr int kMaskFitValue = 0x002;     // the offset range leaves room for a whole value
inline constexpr int kMaskReadWrite = 0x004;    // the area must pass the read/write range test
inline constexpr int kMaskBlock = 0x008;        // block addresses: special availability, preferred format only
inline constexpr int kMaskNumericForms = 0x010; // numeric display forms only
inline constexpr int kMaskBitOnly = 0x020;
inline constexpr int kMaskNoBit = 0x040;
// Read only by the tag-area tests of families with special areas or a further area class.
inline constexpr int kMaskSkipSpecialTest = 0x001;
inline constexpr int kMaskFurtherClass = 0x080;
inline constexpr int kMaskSpecialArea = 0x100;
inline constexpr int kMaskFlag15 = 0x200;        // passed through unread

BOOL IsAreaFormatSupported(WORD model, WORD displayType, WORD format, WORD area, WORD fieldClass);
// Whether a numeric or an ASCII field of the area may take the format: the
// test an address reader makes before it falls back on another format.
bool IsValueFieldFormat(WORD model, WORD format, WORD area);
BOOL IsAreaAccessValid(WORD model, WORD displayType, WORD area, DWORD offset, WORD fieldClass);
BOOL IsNumericBaseAllowed(WORD model, WORD displayType, WORD base, WORD format, WORD area, WORD fieldClass);
BOOL IsFixedPointAllowed(WORD displayType, WORD format, WORD base, WORD fieldClass);
BOOL IsScalingAllowed(WORD displayType, WORD format, WORD fieldClass);
// 0 outside the table.
WORD GetDisplayFormCode(WORD displayType, WORD format, WORD base);

BOOL IsDataFormatAllowed(WORD model, WORD displayType, WORD format, WORD area, WORD fieldClass, int mask);
// The given format, else the area's preferred one, else the first allowed id; 0 when none.
// Given format, the area's preferred format (unless the family skips it), then 1 .. F; 0 when none.
WORD FindAllowedDataFormat(WORD model, WORD displayType, WORD format, WORD area, WORD fieldClass, int mask);
// Given format, then 1 .. F.
WORD FindAllowedDataFormatWithoutPreferred(WORD model, WORD displayType, WORD format, WORD area, WORD fieldClass,
                                           int mask);
// The area exists (for block addresses: specially), passes the read/write
// range test when asked, passes the family's own tag-area test, and at least
// one data format suits the field.
BOOL CheckTagContext(WORD model, WORD displayType, WORD area, WORD fieldClass, int mask);
// The families' tag-area tests: a special area only with 0x0100 and none
// without it (unless the family reads 0x0001 and it is set); an area of the
// further class only with 0x0080.
bool SpecialTagAreaAccepted(bool special, int mask, bool readsSkipBit);
bool FurtherClassTagAreaAccepted(bool furtherClass, int mask);
// The given area, else the first accepted one; 0 when none.
WORD FindValidArea(WORD model, WORD displayType, WORD area, WORD fieldClass, int mask);

}  // namespace plc

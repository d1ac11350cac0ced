// The field records of a page in the image: a head, the data descriptor, the
// controller address converted by the plug-in that serves the field, the
// panel or internal variable extension, the limits and the value lists.
#pragma once

#include <vector>

#include "Image.h"
#include "sPROJECT.h"
#include "win32/types.h"

namespace saveget {

// Image record kinds.
inline constexpr BYTE kRecordData = 2;
inline constexpr BYTE kRecordDate = 3;
inline constexpr BYTE kRecordGroup = 4;
inline constexpr BYTE kRecordSubField = 5;
inline constexpr BYTE kRecordGraphic = 6;
inline constexpr BYTE kRecordLimitSource = 7;
inline constexpr BYTE kVariableBit = 0x80;

// Where a written record leaves room for numbers of other records of its
// page, which the page writer fills once those are written.
struct SubFieldSlots {
    DWORD numbers = 0;       // u16 per sub-field of a grouped field without flags
    WORD numberCount = 0;
    DWORD limitValues = 0;   // the five u32 values of a limit source record
};

// Writes the record of `field` (111 bytes, a copy the writer may change) at
// `cursor`; the offset after it, or -1 when the field's plug-in cannot
// convert it. `limitSource` marks one of the five special sub-fields.
LONG WriteFieldRecord(sPROJECT& project, BYTE* field, WORD pageIndex, Image& image, DWORD cursor, bool limitSource,
                      WORD limitRecordNumber, SubFieldSlots& slots);

// The 24-byte limit source record of a grouped field with flags; its five
// values are the field's own until the page writer puts in record numbers.
void WriteLimitSource(Image& image, DWORD at, const BYTE* field, WORD number, DWORD value1, DWORD value2);

// 1 + the index of the page's touch link object at the field's area, or -1.
LONG FindTouchLink(const sPROJECT& project, WORD pageIndex, BYTE column, BYTE row, BYTE width, BYTE height);

// Image record size class (0 bit, 1 byte, 2 word, 3 double word, 4 none).
inline BYTE SizeClassOf(BYTE descriptor0) { return descriptor0 & 0x3F; }

}  // namespace saveget

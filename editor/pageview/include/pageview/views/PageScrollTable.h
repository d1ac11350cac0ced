// The project's page-scroll table: one 16-byte entry per page that scrolls,
// the entry count in the word at byte 607 of the project record and the
// entries in a heap array whose address is the dword at byte 609. The array
// stays allocated when its last entry goes.
#pragma once

#include <span>

#include "pavimopageview_export.h"
#include "sPROJECT.h"
#include "win32/types.h"

namespace pageview {

#pragma pack(push, 1)
struct sPAGESCROLL {
    WORD page;        // 0
    WORD pageAgain;   // 2
    BYTE one;         // 4: always 1
    BYTE frequency;   // 5: panel time byte
    BYTE code;        // 6: always 0x83
    BYTE frequencyAgain;  // 7
    BYTE rows;        // 8: rows to scroll, 1 up to the page's row count
    BYTE zero9;       // 9
    WORD zero10;      // 10
    DWORD zero12;     // 12
};
#pragma pack(pop)
static_assert(sizeof(sPAGESCROLL) == 16);

inline constexpr std::size_t kPageScrollCountOffset = 607;
inline constexpr std::size_t kPageScrollTableOffset = 609;
inline constexpr BYTE kPageScrollCode = 0x83;

PAVIMOPAGEVIEW_EXPORT WORD PageScrollCount(const sPROJECT& project);
PAVIMOPAGEVIEW_EXPORT VADDR PageScrollArray(const sPROJECT& project);
// The entries the count names, as far as the array holds them.
PAVIMOPAGEVIEW_EXPORT std::span<sPAGESCROLL> PageScrollEntries(const sPROJECT& project);
// The first entry of the page; null without one.
sPAGESCROLL* FindPageScroll(const sPROJECT& project, int page);
// The page scrolls with the frequency and rows: its entry is updated, or a
// new one appended. Rows of 0 are stored as 1 and rows at or above the
// limit as the limit. False when memory runs out (nothing changes then).
bool SetPageScroll(sPROJECT& project, int page, BYTE frequency, int rows, int rowLimit);
// The page's entry goes; nothing when it has none.
void ClearPageScroll(sPROJECT& project, int page);

}  // namespace pageview

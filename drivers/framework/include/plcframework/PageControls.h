// What every controller reference page procedure shares, the framework's own
// and the families' that replace it: the page's context, its controls' texts
// and visibility, the code lists it offers and, for a family page, the
// message switch around the family's refresh, command and spin handlers.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "_tagDEFIELD.h"
#include "win32/types.h"

namespace plc {

// The host's spin notification: wParam the spin control, LOWORD(lParam) the
// direction (0 up, 1 down).
inline constexpr UINT kSpinStepMessage = 4056;
// "Incompatible Controller driver version. …" (driver string), shown when the
// host's field record has another version.
inline constexpr UINT kPageVersionMessage = 813;
// String bases of the area, format and bit-index lists.
inline constexpr UINT kAreaNameBase = 900, kFormatNameBase = 150, kBitTextBase = 1000;

_tagDEFIELD* PageContext(HWND page);
std::string PageText(HWND page, int id);
void SetPageTextIfDifferent(HWND page, int id, const std::string& text);
void ShowPageControl(HWND page, int id, bool on);
void EnablePageControl(HWND page, int id, bool on);
void ShowAndEnablePageControl(HWND page, int id, bool on);
// The chosen item's code; with no choice the stored value is selected again
// and -1 comes back.
LONG ChosenCode(HWND page, int id, LONG stored);
// The codes 1 to `last` that `accepts` takes, in order.
std::vector<LONG> CodesWhere(WORD last, const std::function<bool(WORD)>& accepts);

// A family's own reference page: it refreshes with a change code (plain,
// format or area), handles commands and spins; `focusFlag`, when set in the
// context's kind flags, moves the focus to `focusControl` after start.
struct FamilyPage {
    BOOL (*refresh)(HWND page, _tagDEFIELD& context, int change);
    void (*command)(HWND page, _tagDEFIELD& context, int id, int code);
    void (*spin)(HWND page, _tagDEFIELD& context, HWND spin, int direction);
    DWORD focusFlag = 0;
    int focusControl = 0;
};
// The page procedure of a family page (what its DefineLocalDBProc runs).
INT_PTR RunFamilyPage(const FamilyPage& family, HWND page, UINT message, WPARAM wParam, LPARAM lParam);
// The family page refreshed on the host's request (ExpInitFieldControls).
BOOL InitFamilyPage(const FamilyPage& family, HWND page, _tagDEFIELD* context, int change);

}  // namespace plc

// What the controller reference page and the families' page hooks share: the
// page's context, its controls' texts and visibility and the code lists it
// offers.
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

}  // namespace plc

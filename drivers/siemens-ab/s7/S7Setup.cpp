// What the S7 members' setups share: the clamp of a setup value and the
// Ethernet member's controller address as text.
#include <algorithm>
#include <cstdio>

#include "S7Family.h"
#include "plcframework/PlcExports.h"
#include "win32ui/dialog.h"

namespace plc::s7 {

BYTE Clamped(int value, int low, int high, int fallback) {
    if (value >= low && value <= high) return static_cast<BYTE>(value);
    if (fallback >= 0) return static_cast<BYTE>(fallback);
    return static_cast<BYTE>(std::clamp(value, low, high));
}

int DialogNumber(HWND dialog, int id) {
    BOOL translated = FALSE;
    const UINT value = GetDlgItemInt(dialog, id, &translated, FALSE);
    return translated && value <= 0xFFFF ? static_cast<int>(value) : -1;
}

void ShowDialogNumber(HWND dialog, int id, int value) { SetDlgItemInt(dialog, id, static_cast<UINT>(value), FALSE); }

}  // namespace plc::s7

// The controller's IP address (setup bytes 3 to 6) for the host's lists:
// "192.168.  0. 10".
void ExpGetPLCNodeStringAsIP(uPLCSETUP* setup, char* text) {
    if (text == nullptr) return;
    text[0] = '\0';
    if (setup == nullptr) return;
    const BYTE* ip = setup->bytes + 3;
    std::snprintf(text, 16, "%3u.%3u.%3u.%3u", ip[0], ip[1], ip[2], ip[3]);
}

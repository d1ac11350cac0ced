// Setup dialog pieces of the members with setups of their own: dotted
// address texts both ways and a communication timeout kept within its range.
#include <algorithm>
#include <cstdlib>

#include "CodesysFamily.h"
#include "win32ui/controls.h"
#include "win32ui/dialog.h"

namespace plc::codesys3 {

std::string DottedBytes(const BYTE* bytes, std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) text += (i ? "." : "") + std::to_string(bytes[i]);
    return text;
}

void ReadDottedBytes(HWND dialog, int id, BYTE* bytes, std::size_t count) {
    char text[64] = {};
    GetDlgItemText(dialog, id, text, sizeof text);
    const char* at = text;
    for (std::size_t i = 0; i < count && *at; ++i) {
        char* end = nullptr;
        const unsigned long value = std::strtoul(at, &end, 10);
        if (end == at) break;
        bytes[i] = static_cast<BYTE>(value);
        at = *end == '.' ? end + 1 : end;
    }
}

WORD KeptTimeout(unsigned milliseconds) {
    return static_cast<WORD>(std::clamp<unsigned>(milliseconds, kShortestTimeout, kLongestTimeout));
}

bool ReadTimeoutEdit(HWND dialog, int id, WORD& timeout) {
    BOOL number = FALSE;
    const UINT value = GetDlgItemInt(dialog, id, &number, FALSE);
    if (!number) return false;
    timeout = KeptTimeout(value);
    return true;
}

}  // namespace plc::codesys3

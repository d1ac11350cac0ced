#include "CodePageText.h"

#include <vector>

#include "win32/codepage.h"

namespace pavutil1 {

bool convertCodePage(std::string_view text, UINT from, UINT to, std::string& out) {
    out.clear();
    if (text.empty()) return true;
    const int length = static_cast<int>(text.size());
    const int units = MultiByteToWideChar(from, 0, text.data(), length, nullptr, 0);
    if (units <= 0) return false;
    std::vector<WCHAR> wide(units);
    MultiByteToWideChar(from, 0, text.data(), length, wide.data(), units);
    const int bytes = WideCharToMultiByte(to, 0, wide.data(), units, nullptr, 0, nullptr, nullptr);
    if (bytes <= 0) return false;
    out.resize(bytes);
    WideCharToMultiByte(to, 0, wide.data(), units, out.data(), bytes, nullptr, nullptr);
    return true;
}

}  // namespace pavutil1

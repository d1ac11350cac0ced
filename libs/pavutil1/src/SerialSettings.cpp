#include "SerialSettings.h"

namespace pavutil1 {

int stepBaudIndex(int index, bool up, int lowest, int highest) {
    const int next = up ? index + 1 : index - 1;
    if (next < lowest) return highest;
    if (next > highest) return lowest;
    return next;
}

std::optional<int> baudIndexOfRate(long rate) {
    if (const auto code = findPanelBaudCode(rate)) return *code;
    return std::nullopt;
}

const char* baudName(const LPCSTR* names, long index) {
    if (!names || index < 0 || index >= kBaudRateCount || !names[index]) return "";
    return names[index];
}

}  // namespace pavutil1

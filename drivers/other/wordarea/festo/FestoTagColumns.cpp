// The column order of the Festo members' tag files for the host's generic
// tag import: tag name, address, data format and comment, data from row 1.
#include <cstring>

#include "plcframework/PlcExports.h"

namespace {
constexpr char kTagColumns[] = "Festo&TAG;LAS;DAT;CMT&IMPROW=1";
}  // namespace

// A buffer too small (or none) gets the size it needs and the answer -1.
extern "C" WIN32_EXPORT BOOL ExpGetTagImportColumnOrderAndFormat(char* buffer, int* size, int* flag) {
    constexpr int needed = sizeof kTagColumns;
    if (size == nullptr) return -1;
    if (buffer == nullptr || *size < needed) {
        *size = needed;
        return -1;
    }
    std::memset(buffer, 0, static_cast<std::size_t>(*size));
    std::memcpy(buffer, kTagColumns, sizeof kTagColumns);
    if (flag) *flag = 0;
    return needed;
}

// The tag editor's test plug-in offers two column formats of its own beside
// the framework's tag-file parser; a buffer too small for them is answered
// with the size they need.
#include <cstring>

#include "plcframework/PlcExports.h"

namespace {

constexpr char kFormats[] = "Festo&TAG;LAS;DAT;CMT&IMPROW=1|ActWin&TAG;DAT;SKP;SKP;LAS;CMT;SKP;&IMPROW=5&DELIM=CM";

}  // namespace

WIN32_EXPORT int ExpGetTagImportColumnOrderAndFormat(char* buffer, int* size, int* generic) {
    if (buffer == nullptr || size == nullptr) return 0;
    if (*size < static_cast<int>(sizeof kFormats)) {
        *size = static_cast<int>(sizeof kFormats);
        return -1;
    }
    std::memcpy(buffer, kFormats, sizeof kFormats);
    if (generic != nullptr) *generic = 1;
    return 2;
}

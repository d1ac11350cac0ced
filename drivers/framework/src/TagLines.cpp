// The line scanner of the line-oriented tag file parsers.
#include "plcframework/TagImport.h"

namespace plc {

int SkipToNextLine(const char** cursor) {
    if (cursor == nullptr || *cursor == nullptr) return 0;
    const char* p = *cursor;
    while (*p != '\0' && *p != '\r' && *p != '\n') ++p;
    if (*p != '\0') {
        const char first = *p++;
        if ((first == '\r' && *p == '\n') || (first == '\n' && *p == '\r')) ++p;
    }
    *cursor = p;
    return *p != '\0' ? 1 : 0;
}

}  // namespace plc

#include "Tokens.h"

#include <algorithm>
#include <cstring>

extern "C" LPSTR GetNextToken(LPSTR token, LPSTR* cursor, LPCSTR delimiters, int maximum) {
    if (!cursor || !*cursor || !token) return nullptr;
    if (**cursor == '\0') {
        *cursor = nullptr;
        return nullptr;
    }
    token[0] = '\0';
    const std::size_t length = std::strcspn(*cursor, delimiters ? delimiters : "");
    if (length == 0) {
        ++*cursor;
        return token;
    }
    const std::size_t copied = std::min(length, static_cast<std::size_t>(std::max(maximum, 0)));
    std::memcpy(token, *cursor, copied);
    token[copied] = '\0';
    *cursor += length;
    if (**cursor != '\0') ++*cursor;
    return token;
}

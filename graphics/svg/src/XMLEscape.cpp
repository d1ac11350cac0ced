/*
 * Builds escaped copies of zero-terminated texts, byte by byte; a null text is not allowed.
 */
#include "XMLEscape.h"

namespace msvg {

std::string escapeValue(const char* text) {
    std::string escaped;
    for (const char* p = text; *p != '\0'; ++p) {
        switch (*p) {
        case '&': escaped += "&amp;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        case '"': escaped += "&quot;"; break;
        default: escaped += *p; break;
        }
    }
    return escaped;
}

std::string escapeComment(const char* text) {
    std::string escaped;
    for (const char* p = text; *p != '\0'; ++p) {
        // Compares with the output, not the input, so after an added space the next dash starts
        // afresh: "---" becomes "- - -".
        if (*p == '-' && !escaped.empty() && escaped.back() == '-') escaped += ' ';
        escaped += *p;
    }
    return escaped;
}

} // namespace msvg

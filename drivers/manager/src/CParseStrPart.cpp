#include "mec/CParseStrPart.h"

#include <string_view>

BOOL CParseStrPart::GetFirst(const char* delimiters, CString* token) {
    work_ = source_ != nullptr ? *source_ : CString();
    position_ = 0;
    return GetNext(delimiters, token);
}

BOOL CParseStrPart::GetNext(const char* delimiters, CString* token) {
    const std::string_view text = work_.str();
    const std::string_view separators = delimiters != nullptr ? delimiters : "";
    const std::size_t begin = text.find_first_not_of(separators, position_);
    if (begin == std::string_view::npos) {
        position_ = text.size();
        return FALSE;
    }
    std::size_t end = text.find_first_of(separators, begin);
    if (end == std::string_view::npos) end = text.size();
    if (token != nullptr) *token = CString(text.substr(begin, end - begin));
    // Like the C tokenizer, the delimiter that ended the token is consumed.
    position_ = end < text.size() ? end + 1 : end;
    return TRUE;
}

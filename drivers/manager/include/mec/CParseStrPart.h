// Cuts a string into tokens separated by any of a set of delimiter
// characters. Leading delimiters are skipped and runs of delimiters never
// give empty tokens; the delimiters may change from call to call. The tokens
// are cut from a work copy, so the source string is never changed.
#pragma once

#include <cstddef>

#include "mec_export.h"
#include "afx/CString.h"
#include "win32/types.h"

class MEC_EXPORT CParseStrPart {
public:
    CParseStrPart() = default;
    CParseStrPart(const CParseStrPart&) = default;
    CParseStrPart& operator=(const CParseStrPart&) = default;
    virtual ~CParseStrPart() = default;

    void Attach(CString* source) { source_ = source; }

    // Starts a new scan of the source; FALSE when it holds no token.
    BOOL GetFirst(const char* delimiters, CString* token);
    // The next token of the scan; FALSE when there are no more.
    BOOL GetNext(const char* delimiters, CString* token);

private:
    // The scan position lives in the object rather than in the C library's
    // per-thread tokenizer state, so two scans never disturb each other.
    CString work_;
    CString* source_ = nullptr;
    std::size_t position_ = 0;
};

// A string that carries its own tokenizer.
template <typename Parser>
class TStringEx : public CString {
public:
    TStringEx() { parser_.Attach(this); }
    TStringEx(const char* text) : CString(text) { parser_.Attach(this); }
    TStringEx(const TStringEx& other) : CString(other) { parser_.Attach(this); }
    TStringEx& operator=(const TStringEx& other) {
        CString::operator=(other);
        return *this;
    }
    TStringEx& operator=(const char* text) {
        CString::operator=(text);
        return *this;
    }

    BOOL GetFirst(const char* delimiters, CString* token) { return parser_.GetFirst(delimiters, token); }
    BOOL GetNext(const char* delimiters, CString* token) { return parser_.GetNext(delimiters, token); }

private:
    Parser parser_;
};

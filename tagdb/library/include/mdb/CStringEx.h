// A CString with scanning and number-formatting helpers.
#pragma once

#include "mdb_export.h"
#include "afx/CString.h"

class MDB_EXPORT CStringEx : public CString {
public:
    CStringEx() = default;
    CStringEx(const CStringEx& other) = default;
    CStringEx(const CString& other) : CString(other) {}
    CStringEx(char ch, int repeat) : CString(ch, repeat) {}
    CStringEx(const char* text) : CString(text) {}
    CStringEx(const WCHAR* text) : CString(text) {}
    CStringEx(const char* text, int length) : CString(text, length) {}
    CStringEx(const WCHAR* text, int length);

    CStringEx& operator=(const CStringEx& other) = default;
    CStringEx& operator=(const CString& other);
    CStringEx& operator=(const char* text);
    operator char*() { return const_cast<char*>(GetString()); }

    // Reads values with sscanf's format; returns how many were read (0 when
    // none or when the text ends first).
    int Scan(const char* format, void* a, void* b = nullptr, void* c = nullptr, void* d = nullptr, void* e = nullptr,
             void* f = nullptr, void* g = nullptr) const;
    // The leading decimal integer (0 when there is none).
    int GetInt() const;
    // The leading floating-point number in the C locale (0 when there is none).
    double GetDouble() const;
    // The value's digits in base 10, 16 (lower case), 8 or 2; the bases other
    // than 10 show a negative value's 32-bit two's complement.
    void SetInt(int value);
    void SetHex(int value);
    void SetOct(int value);
    void SetBin(int value);
};

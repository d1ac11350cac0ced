// CString: the byte string of the ANSI build. It holds bytes (any non-zero
// byte, 0xFF included) in the code page of its language and never converts
// them; only %S / %C in Format and the wide constructor convert from UTF-16.
#pragma once

#include <cstdarg>
#include <string>
#include <string_view>
#include <type_traits>

#include "afx/ResourceModules.h"
#include "win32/types.h"
#include "platform_afx_export.h"

class PLATFORM_AFX_EXPORT CString {
public:
    CString() = default;
    CString(const CString&) = default;
    CString(CString&&) noexcept = default;
    // A pointer made with MAKEINTRESOURCE loads that string resource, as MFC does.
    CString(const char* text);
    CString(const unsigned char* text) : CString(reinterpret_cast<const char*>(text)) {}
    CString(const char* text, int length);
    CString(char ch, int repeat = 1);
    // Converted to the ANSI code page.
    CString(const WCHAR* wide);
    explicit CString(std::string_view text) : text_(text) {}
    ~CString() = default;

    CString& operator=(const CString&) = default;
    CString& operator=(CString&&) noexcept = default;
    CString& operator=(const char* text);
    CString& operator=(const unsigned char* text) { return *this = reinterpret_cast<const char*>(text); }
    CString& operator=(char ch);
    CString& operator=(const WCHAR* wide);

    // Length and access
    int GetLength() const { return static_cast<int>(text_.size()); }
    BOOL IsEmpty() const { return text_.empty(); }
    void Empty();
    // Out-of-range indexes raise CInvalidArgException instead of reading past the text.
    char GetAt(int index) const;
    void SetAt(int index, char ch);
    // A template, so that any integer index is an exact match (not the built-in pointer subscript).
    template <typename Index>
        requires std::is_integral_v<Index>
    char operator[](Index index) const { return GetAt(static_cast<int>(index)); }
    operator LPCTSTR() const { return text_.c_str(); }
    LPCTSTR GetString() const { return text_.c_str(); }
    // The bytes as a standard string (for code that meets the standard library).
    const std::string& str() const { return text_; }

    // Concatenation
    CString& operator+=(const CString& other);
    CString& operator+=(const char* text);
    CString& operator+=(char ch);
    friend PLATFORM_AFX_EXPORT CString operator+(const CString& a, const CString& b);
    friend PLATFORM_AFX_EXPORT CString operator+(const CString& a, const char* b);
    friend PLATFORM_AFX_EXPORT CString operator+(const char* a, const CString& b);
    friend PLATFORM_AFX_EXPORT CString operator+(const CString& a, char b);
    friend PLATFORM_AFX_EXPORT CString operator+(char a, const CString& b);

    // Comparison (byte order, as strcmp; NoCase folds ASCII letters only, as the C locale does)
    int Compare(const char* other) const;
    int CompareNoCase(const char* other) const;
    int Collate(const char* other) const;
    int CollateNoCase(const char* other) const { return CompareNoCase(other); }

    // Extraction (counts and positions are clamped to the text)
    CString Mid(int first) const;
    CString Mid(int first, int count) const;
    CString Left(int count) const;
    CString Right(int count) const;
    CString SpanIncluding(const char* charSet) const;
    CString SpanExcluding(const char* charSet) const;

    // Changes in place
    void MakeUpper();
    void MakeLower();
    void MakeReverse();
    int Replace(char oldCh, char newCh);
    int Replace(const char* oldText, const char* newText);
    int Remove(char ch);
    int Insert(int index, char ch);
    int Insert(int index, const char* text);
    int Delete(int index, int count = 1);
    void TrimLeft();
    void TrimLeft(char target);
    void TrimLeft(const char* targets);
    void TrimRight();
    void TrimRight(char target);
    void TrimRight(const char* targets);
    void Trim() { TrimRight(); TrimLeft(); }

    // Searching (-1 when not found)
    int Find(char ch) const { return Find(ch, 0); }
    int Find(char ch, int start) const;
    int Find(const char* sub) const { return Find(sub, 0); }
    int Find(const char* sub, int start) const;
    int ReverseFind(char ch) const;
    int FindOneOf(const char* charSet) const;

    // Formatting with the Windows printf dialect, always in the C locale
    void Format(const char* format, ...);
    void Format(UINT formatId, ...);
    void FormatV(const char* format, va_list args);
    void AppendFormat(const char* format, ...);
    void AppendFormatV(const char* format, va_list args);

    // Direct buffer access: the buffer has room for at least minLength bytes and a terminator.
    char* GetBuffer(int minLength);
    char* GetBuffer() { return GetBuffer(0); }
    char* GetBufferSetLength(int length);
    void ReleaseBuffer(int newLength = -1);
    char* LockBuffer() { return GetBuffer(0); }
    void UnlockBuffer() {}
    void FreeExtra() { text_.shrink_to_fit(); }
    int GetAllocLength() const { return static_cast<int>(text_.capacity()); }

    // Loads a string of the current resource module; FALSE (and empty) when it has none.
    BOOL LoadString(UINT id);

private:
    std::string text_;
};

// The comparisons are one set, exported whole: a first use of any of them
// elsewhere links as the others do.
PLATFORM_AFX_EXPORT bool operator==(const CString& a, const CString& b);
PLATFORM_AFX_EXPORT bool operator==(const CString& a, const char* b);
PLATFORM_AFX_EXPORT bool operator==(const char* a, const CString& b);
PLATFORM_AFX_EXPORT bool operator!=(const CString& a, const CString& b);
PLATFORM_AFX_EXPORT bool operator!=(const CString& a, const char* b);
PLATFORM_AFX_EXPORT bool operator!=(const char* a, const CString& b);
PLATFORM_AFX_EXPORT bool operator<(const CString& a, const CString& b);
PLATFORM_AFX_EXPORT bool operator<(const CString& a, const char* b);
PLATFORM_AFX_EXPORT bool operator<(const char* a, const CString& b);
PLATFORM_AFX_EXPORT bool operator>(const CString& a, const CString& b);
PLATFORM_AFX_EXPORT bool operator>(const CString& a, const char* b);
PLATFORM_AFX_EXPORT bool operator>(const char* a, const CString& b);
PLATFORM_AFX_EXPORT bool operator<=(const CString& a, const CString& b);
PLATFORM_AFX_EXPORT bool operator<=(const CString& a, const char* b);
PLATFORM_AFX_EXPORT bool operator<=(const char* a, const CString& b);
PLATFORM_AFX_EXPORT bool operator>=(const CString& a, const CString& b);
PLATFORM_AFX_EXPORT bool operator>=(const CString& a, const char* b);
PLATFORM_AFX_EXPORT bool operator>=(const char* a, const CString& b);


// TString: the library's byte string, in which nodes hand out names and values.
//
// One heap block holds a NUL-terminated text in the ANSI code page; the block
// always exists (an empty text is a block holding only the NUL) and the length
// is counted up to the NUL. Operations that look at characters step over a
// double-byte character as one.
#pragma once
#include "msvg_export.h"

class MSVG_EXPORT TString {
public:
    TString();
    TString(const char* text);
    TString(const TString& other);
    TString(char ch, int count);
    virtual ~TString();

    int GetLength() const;
    bool IsEmpty() const;
    const char* GetString() const { return text_; }
    operator const char*() const { return text_; }

    // Index i must lie inside the text; outside it GetAt answers 0 and SetAt does nothing.
    char GetAt(int index) const;
    char operator[](int index) const { return GetAt(index); }
    void SetAt(int index, char ch);

    void Empty();
    // Room for count bytes and a NUL; a longer text keeps its first count bytes.
    char* GetBuffer(int count);

    TString& operator=(const char* text);
    TString& operator=(const TString& other);
    TString& operator+=(const char* text);
    TString& operator+=(const TString& other);
    TString& operator+=(char ch);

    void MakeUpper();
    void MakeLower();
    void MakeReverse();
    void TrimLeft();
    void TrimRight();

    int Find(char ch, int start = 0) const;
    int Find(const char* text, int start = 0) const;
    int FindOneOf(const char* set) const;

    TString Mid(int first) const;
    TString Mid(int first, int count) const;
    TString Left(int count) const;
    TString Right(int count) const;
    TString SpanIncluding(const char* set) const;
    TString SpanExcluding(const char* set) const;

    int Compare(const char* other) const;
    int CompareNoCase(const char* other) const;
    int Collate(const char* other) const;

    // printf-style, the Windows dialect, numbers in the C locale.
    void Format(const char* format, ...) __attribute__((format(printf, 2, 3)));

    int Replace(char oldCh, char newCh);
    int Replace(const char* oldText, const char* newText);

private:
    void assign(const char* text, int length);

    char* text_;
};

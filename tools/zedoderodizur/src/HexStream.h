// CHexStream: bytes as text of two upper-case hexadecimal digits each, first
// byte first, and back.
#pragma once

#include <string>

#include "win32/types.h"

class CHexStream {
public:
    explicit CHexStream(const char* text) : m_text(text ? text : "") {}
    CHexStream(const BYTE* bytes, int count);
    virtual ~CHexStream() = default;

    const std::string& text() const { return m_text; }
    // Decodes the pairs from `firstIndex` on into `destination` (at most
    // `maximum` bytes); returns the number of bytes the text holds from
    // there, 0 for a text of odd length. A pair with a character outside
    // "0123456789ABCDEF", or a first index past the text, gives no bytes.
    int GetBytes(BYTE* destination, int maximum, int firstIndex) const;

private:
    std::string m_text;
};

// A TrueType font description: a kind byte and a 60-byte logical font.
// A new description is all zero.
#pragma once

#include <algorithm>
#include <array>

#include "win32/types.h"

#define TTF_LOGFONT_SIZE 60

class CTTFData {
public:
    CTTFData() = default;
    virtual ~CTTFData() = default;
    CTTFData(const CTTFData&) = default;
    CTTFData& operator=(const CTTFData&) = default;

    void Reset() { kind_ = 0; logFont_.fill(0); }
    bool Equals(const CTTFData& other) const { return kind_ == other.kind_ && logFont_ == other.logFont_; }
    bool operator==(const CTTFData& other) const { return Equals(other); }

    BYTE GetKind() const { return kind_; }
    void SetKind(BYTE kind) { kind_ = kind; }
    const std::array<BYTE, TTF_LOGFONT_SIZE>& GetLogFontBytes() const { return logFont_; }
    void SetLogFontBytes(const BYTE* bytes) { if (bytes) std::copy_n(bytes, TTF_LOGFONT_SIZE, logFont_.begin()); }

private:
    BYTE kind_ = 0;
    std::array<BYTE, TTF_LOGFONT_SIZE> logFont_{};
};

// A field or parameter value of the data access classes: nothing (null), a
// 32-bit integer, a floating-point number or a text of bytes.
#pragma once

#include "afx/CString.h"
#include "win32/types.h"

#include "platform_afxdao_export.h"

class PLATFORM_AFXDAO_EXPORT COleVariant {
public:
    enum class Kind { Null, Long, Double, Text };

    COleVariant() = default;
    COleVariant(LONG value) : kind_(Kind::Long), long_(value) {}
    COleVariant(short value) : COleVariant(static_cast<LONG>(value)) {}
    COleVariant(double value) : kind_(Kind::Double), double_(value) {}
    COleVariant(const char* text) : kind_(Kind::Text), text_(text) {}
    COleVariant(const CString& text) : kind_(Kind::Text), text_(text) {}

    Kind kind() const { return kind_; }
    BOOL IsNull() const { return kind_ == Kind::Null; }
    void Clear() { *this = COleVariant(); }

    // The value as a text ("" for null, numbers in the C locale's digits).
    CString AsText() const;
    // The value as a 32-bit integer (0 for null or a text without leading digits;
    // numbers beyond the range are clamped to it).
    LONG AsLong() const;
    double AsDouble() const;

    bool operator==(const COleVariant& other) const;

private:
    Kind kind_ = Kind::Null;
    LONG long_ = 0;
    double double_ = 0.0;
    CString text_;
};

/*
 * Converts a variant holding null, a LONG, a double or text into the type a caller asks for, and
 * compares two variants. The conversions switch on kind_ and report no errors: null becomes an
 * empty string or zero, and AsLong() limits numbers that are too large to the range of LONG.
 */
#include "afxdao/COleVariant.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

CString COleVariant::AsText() const {
    char digits[64] = {};
    switch (kind_) {
        case Kind::Null: return CString();
        case Kind::Text: return text_;
        case Kind::Long: {
            // to_chars() ignores the locale and writes the shortest digits that read back as the
            // same value, so the double 2.0 becomes "2" and 0.1 becomes "0.1".
            auto result = std::to_chars(digits, digits + sizeof digits - 1, long_);
            return CString(digits, static_cast<int>(result.ptr - digits));
        }
        case Kind::Double: {
            auto result = std::to_chars(digits, digits + sizeof digits - 1, double_);
            return CString(digits, static_cast<int>(result.ptr - digits));
        }
    }
    return CString();
}

LONG COleVariant::AsLong() const {
    constexpr double low = std::numeric_limits<LONG>::min();
    constexpr double high = std::numeric_limits<LONG>::max();
    switch (kind_) {
        case Kind::Long: return long_;
        case Kind::Double:
            // NaN fails both comparisons below and would reach the cast, which is undefined for
            // it. Other values are clamped first for the same reason, then cut toward zero: -2.9
            // gives -2.
            if (std::isnan(double_)) return 0;
            return static_cast<LONG>(double_ < low ? low : double_ > high ? high : double_);
        case Kind::Text: {
            long long value = 0;
            const char* first = text_.GetString();
            while (*first == ' ') ++first;
            const char* last = text_.GetString() + text_.GetLength();
            // The sign is taken off by hand because from_chars() rejects a leading plus. It also
            // lets an overflowing number keep its direction: twenty nines after a minus become the
            // largest long long, are negated, and end as the lowest LONG.
            const bool negative = *first == '-';
            if (*first == '-' || *first == '+') ++first;
            auto [end, error] = std::from_chars(first, last, value);
            if (error == std::errc::result_out_of_range) value = std::numeric_limits<long long>::max();
            if (negative) value = -value;
            if (value < low) return std::numeric_limits<LONG>::min();
            if (value > high) return std::numeric_limits<LONG>::max();
            return static_cast<LONG>(value);
        }
        case Kind::Null: break;
    }
    return 0;
}

double COleVariant::AsDouble() const {
    switch (kind_) {
        case Kind::Long: return long_;
        case Kind::Double: return double_;
        case Kind::Text: {
            double value = 0.0;
            // Parsing stops at the first character that does not fit, so "2.5kg" gives 2.5; value
            // stays 0.0 if no number is found.
            std::from_chars(text_.GetString(), text_.GetString() + text_.GetLength(), value);
            return value;
        }
        case Kind::Null: break;
    }
    return 0.0;
}

bool COleVariant::operator==(const COleVariant& other) const {
    // No conversion takes place between kinds: the Long 1 and the Double 1.0 are unequal. Two
    // nulls are equal, unlike NULL in SQL.
    if (kind_ != other.kind_) return false;
    switch (kind_) {
        case Kind::Null: return true;
        case Kind::Long: return long_ == other.long_;
        case Kind::Double: return double_ == other.double_;
        case Kind::Text: return text_.str() == other.text_.str();
    }
    return false;
}

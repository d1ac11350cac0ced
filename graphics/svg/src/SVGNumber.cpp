/*
 * Stores an SVG number as a float and converts it to and from text and int. Constructors and
 * assignments all end in value_, so precision is that of a float: 16777217 becomes 16777216.
 * SVGLength and SVGCoord add a Clone that keeps their own type.
 */
#include "SVGNumber.h"

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale.h>

namespace {

// Numbers in SVG text always use a decimal point, whatever the process locale says.
locale_t cLocale() {
    // The static makes this run once; the locale is kept for the whole run.
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

} // namespace

SVGNumber::SVGNumber(int value) : value_(static_cast<float>(value)) {}
SVGNumber::SVGNumber(float value) : value_(value) {}
SVGNumber::SVGNumber(double value) : value_(static_cast<float>(value)) {}
SVGNumber::~SVGNumber() = default;

SVGNumber* SVGNumber::Clone() const {
    return new SVGNumber(*this);
}

void SVGNumber::setStringValue(const char* text) {
    // Parsing stops at the first character that does not fit, so "12.5px" gives 12.5; text without
    // a number gives 0.
    value_ = text == nullptr ? 0.0f : strtof_l(text, nullptr, cLocale());
}

TString SVGNumber::getStringValue() const {
    TString text;
    // Six significant digits are kept and trailing zeros dropped: 2.50 is written as 2.5 and
    // 123.4567 as 123.457.
    text.Format("%g", static_cast<double>(value_));
    return text;
}

void SVGNumber::setIntValue(int value) {
    value_ = static_cast<float>(value);
}

int SVGNumber::getIntValue() const {
    // NaN and values outside the int range are handled first because casting them to int is
    // undefined; other values truncate, so 2.9 gives 2.
    if (std::isnan(value_)) return 0;
    if (value_ >= 2147483648.0f) return std::numeric_limits<int>::max();
    if (value_ <= -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(value_);
}

void SVGNumber::setRealValue(float value) {
    value_ = value;
}

SVGNumber& SVGNumber::operator=(int value) {
    setIntValue(value);
    return *this;
}

SVGNumber& SVGNumber::operator=(unsigned int value) {
    setIntValue(static_cast<int>(value));
    return *this;
}

SVGNumber& SVGNumber::operator=(long value) {
    setIntValue(static_cast<int>(value));
    return *this;
}

SVGNumber& SVGNumber::operator=(unsigned long value) {
    setIntValue(static_cast<int>(value));
    return *this;
}

SVGNumber& SVGNumber::operator=(float value) {
    setRealValue(value);
    return *this;
}

SVGNumber& SVGNumber::operator=(double value) {
    setRealValue(static_cast<float>(value));
    return *this;
}

SVGNumber& SVGNumber::operator+=(float value) {
    value_ += value;
    return *this;
}

SVGNumber& SVGNumber::operator-=(float value) {
    value_ -= value;
    return *this;
}

SVGLength::~SVGLength() = default;

SVGLength* SVGLength::Clone() const {
    return new SVGLength(*this);
}

SVGCoord::~SVGCoord() = default;

SVGCoord* SVGCoord::Clone() const {
    return new SVGCoord(*this);
}

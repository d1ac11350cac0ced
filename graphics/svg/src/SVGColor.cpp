#include "SVGColor.h"

#include <climits>
#include <cstring>

namespace {

bool isSpace(char ch) {
    return ch == ' ' || (ch >= '\t' && ch <= '\r');
}

bool isDigit(char ch) {
    return ch >= '0' && ch <= '9';
}

// Reads a decimal integer as scanf's "%d" does (leading white space, a sign,
// digits); false when no digit is there. Values past the int range saturate.
bool readInt(const char*& p, long& value) {
    const char* q = p;
    while (isSpace(*q)) ++q;
    bool negative = false;
    if (*q == '+' || *q == '-') negative = *q++ == '-';
    if (!isDigit(*q)) return false;
    long magnitude = 0;
    for (; isDigit(*q); ++q) {
        if (magnitude <= INT_MAX) magnitude = magnitude * 10 + (*q - '0');
    }
    value = negative ? -magnitude : magnitude;
    p = q;
    return true;
}

// The three numbers of "(%d,%d,%d)" from the bracket on; a number that cannot be read is 0.
void readTriple(const char* p, long (&values)[3]) {
    values[0] = values[1] = values[2] = 0;
    ++p;  // the bracket
    for (int i = 0; i < 3; ++i) {
        if (i > 0) {
            if (*p != ',') return;
            ++p;
        }
        if (!readInt(p, values[i])) return;
    }
}

} // namespace

SVGColor::~SVGColor() = default;

SVGColor* SVGColor::Clone() const {
    return new SVGColor(*this);
}

void SVGColor::setStringValue(const char* text) {
    if (text != nullptr) {
        if (const char* bracket = std::strchr(text, '(')) {
            long values[3];
            readTriple(bracket, values);
            const auto byte = [](long value) { return static_cast<uint32_t>(value) & 0xFFu; };
            colour_ = byte(values[0]) | byte(values[1]) << 8 | byte(values[2]) << 16;
        }
    }
    text_ = text;
}

void SVGColor::setRGBValue(uint32_t colour) {
    colour_ = colour;
    text_.Format("rgb(%d,%d,%d)", static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                 static_cast<int>((colour >> 16) & 0xFF));
}

uint32_t SVGColor::getRGBValue() const {
    return colour_;
}

SVGColor& SVGColor::operator=(const uint32_t& colour) {
    setRGBValue(colour);
    return *this;
}

SVGPaint::~SVGPaint() = default;

SVGPaint* SVGPaint::Clone() const {
    return new SVGPaint(*this);
}

SVGPaint& SVGPaint::operator=(uint32_t colour) {
    setRGBValue(colour);
    return *this;
}

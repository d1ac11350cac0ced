// The Windows printf dialect. Each conversion is parsed here and its argument
// read with the width the Windows runtime gives it; only the plain number
// conversions go on to snprintf, with a C length modifier that fits the value.
#include "afx/PrintfDialect.h"

#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <locale.h>

#include "win32/codepage.h"
#include "win32/types.h"

namespace afx {
namespace {

enum class Size { Default, Char, Short, Long32, Long64, Pointer, LongDouble, Wide };

struct Conversion {
    bool left = false, plus = false, space = false, alt = false, zero = false;
    int width = 0;
    // -1 stands for no precision given, which differs from an explicit 0: "%.0s" prints nothing,
    // "%s" the whole text.
    int precision = -1;
    Size size = Size::Default;
    char type = 0;
};

// Switches the calling thread to the C locale while numbers are formatted, so
// that a decimal comma never appears whatever the process locale is.
class CLocaleScope {
public:
    // The replaced locale is kept for the destructor to put back. Copying is deleted because a
    // second object would restore it again.
    CLocaleScope() : previous_(uselocale(cLocale())) {}
    ~CLocaleScope() { uselocale(previous_); }
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    static locale_t cLocale() {
        // Created once on first use and shared by all threads, so it is never freed.
        static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
        return locale;
    }
    locale_t previous_;
};

// Takes flags in any order and number; repeats are harmless. A leading 0 is consumed here as a
// flag, so it never reaches the width.
const char* parseFlags(const char* p, Conversion& conv) {
    for (;; ++p) {
        switch (*p) {
        case '-': conv.left = true; break;
        case '+': conv.plus = true; break;
        case ' ': conv.space = true; break;
        case '#': conv.alt = true; break;
        case '0': conv.zero = true; break;
        default: return p;
        }
    }
}

// Advances the caller's pointer past the digits and returns 0 when there are none. Growth stops
// once the value has nine digits, while the rest are still skipped: "12345678901" gives 123456789.
// The result therefore can't exceed 999999999 and fits an int.
int parseNumber(const char*& p) {
    long long value = 0;
    while (*p >= '0' && *p <= '9') {
        if (value < 100000000) value = value * 10 + (*p - '0');
        ++p;
    }
    return static_cast<int>(value);
}

// Arguments for '*' are taken width first, then precision, before the value itself. The list is
// passed by reference so that each read moves on the one the next conversion uses.
const char* parseWidthAndPrecision(const char* p, Conversion& conv, va_list& args) {
    if (*p == '*') {
        int width = va_arg(args, int);
        if (width < 0) {
            conv.left = true;
            // Negating INT32_MIN would overflow, so it becomes the largest int instead.
            width = width == INT32_MIN ? INT32_MAX : -width;
        }
        conv.width = width;
        ++p;
    } else {
        conv.width = parseNumber(p);
    }
    if (*p != '.') return p;
    ++p;
    if (*p == '*') {
        int precision = va_arg(args, int);
        // A negative precision argument counts as none given, as in C.
        conv.precision = precision < 0 ? -1 : precision;
        ++p;
    } else {
        // A dot without digits yields precision 0 through parseNumber, not -1.
        conv.precision = parseNumber(p);
    }
    return p;
}

// Longer prefixes are tested before shorter ones: "I64" must not be taken as a bare I, which means
// pointer width, and "ll" must not be taken as l, which is 32 bits here. Without a prefix the size
// stays Default.
const char* parseSize(const char* p, Conversion& conv) {
    switch (*p) {
    case 'h':
        if (p[1] == 'h') { conv.size = Size::Char; return p + 2; }
        conv.size = Size::Short;
        return p + 1;
    case 'l':
        if (p[1] == 'l') { conv.size = Size::Long64; return p + 2; }
        conv.size = Size::Long32;
        return p + 1;
    case 'I':
        if (p[1] == '6' && p[2] == '4') { conv.size = Size::Long64; return p + 3; }
        if (p[1] == '3' && p[2] == '2') { conv.size = Size::Long32; return p + 3; }
        conv.size = Size::Pointer;
        return p + 1;
    case 'z': case 't': case 'j':
        conv.size = Size::Pointer;
        return p + 1;
    case 'L':
        conv.size = Size::LongDouble;
        return p + 1;
    case 'w':
        conv.size = Size::Wide;
        return p + 1;
    default:
        return p;
    }
}

// Pads a converted field to the field width.
void appendPadded(std::string& out, std::string_view field, const Conversion& conv) {
    // A field already as wide as the width is appended whole; the width never cuts. Left alignment
    // pads with spaces on the right even when the zero flag is set, since zeros there would change
    // a number.
    const size_t width = conv.width > 0 ? static_cast<size_t>(conv.width) : 0;
    const size_t pad = width > field.size() ? width - field.size() : 0;
    if (conv.left) {
        out.append(field);
        out.append(pad, ' ');
    } else {
        out.append(pad, conv.zero ? '0' : ' ');
        out.append(field);
    }
}

// The first call measures and the second converts. With an explicit length no terminator is
// expected or counted. Zero length returns early because the conversion call treats it as an
// error, and a failed measurement gives an empty string.
std::string wideToAnsi(const WCHAR* text, size_t length) {
    if (length == 0) return {};
    const int needed = WideCharToMultiByte(CP_ACP, 0, text, static_cast<int>(length), nullptr, 0, nullptr, nullptr);
    if (needed <= 0) return {};
    std::string result(static_cast<size_t>(needed), '\0');
    WideCharToMultiByte(CP_ACP, 0, text, static_cast<int>(length), result.data(), needed, nullptr, nullptr);
    return result;
}

// h forces narrow text even for %S and %C. Otherwise the capital letters, l and w mean wide, while
// plain %s and %c are narrow.
bool wantsWide(const Conversion& conv) {
    const bool upper = conv.type == 'S' || conv.type == 'C';
    if (conv.size == Size::Short) return false;
    return upper || conv.size == Size::Long32 || conv.size == Size::Wide;
}

void appendString(std::string& out, const Conversion& conv, va_list& args) {
    // Without a precision the limit is SIZE_MAX, which leaves the terminator to end the text.
    const size_t limit = conv.precision < 0 ? SIZE_MAX : static_cast<size_t>(conv.precision);
    std::string field;
    if (wantsWide(conv)) {
        const WCHAR* text = va_arg(args, const WCHAR*);
        if (text == nullptr) {
            field = "(null)";
        } else {
            size_t length = 0;
            while (length < limit && text[length] != 0) ++length;
            field = wideToAnsi(text, length);
        }
    } else {
        const char* text = va_arg(args, const char*);
        if (text == nullptr) text = "(null)";
        // strnlen stops at the limit, so "%.3s" may be given three bytes with no terminator.
        field.assign(text, strnlen(text, limit));
    }
    // The precision was first counted in wide characters; converted text can take more bytes than
    // that, so it is applied again to the bytes. It also shortens "(null)".
    if (field.size() > limit) field.resize(limit);
    appendPadded(out, field, conv);
}

void appendChar(std::string& out, const Conversion& conv, va_list& args) {
    // A char or WCHAR argument is promoted to int when passed through an ellipsis, so it must be
    // read as one.
    const int value = va_arg(args, int);
    std::string field;
    if (wantsWide(conv)) {
        const WCHAR wide = static_cast<WCHAR>(value);
        field = wideToAnsi(&wide, 1);
    } else {
        // Assigning by count keeps a zero character as a real one-byte field.
        field.assign(1, static_cast<char>(value));
    }
    appendPadded(out, field, conv);
}

// The flags, width and precision of a conversion as a C format, with '*' for
// width and precision so that they are passed as arguments.
std::string cFormatOf(const Conversion& conv, const char* lengthModifier, char type) {
    std::string format = "%";
    if (conv.left) format += '-';
    if (conv.plus) format += '+';
    if (conv.space) format += ' ';
    if (conv.alt) format += '#';
    if (conv.zero) format += '0';
    format += "*.*";
    format += lengthModifier;
    format += type;
    return format;
}

template <typename Value>
void appendNumber(std::string& out, const Conversion& conv, const char* lengthModifier, char type, Value value) {
    const std::string format = cFormatOf(conv, lengthModifier, type);
    const int precision = conv.precision;
    char small[128];
    // A precision of -1 passed for '*' is treated by snprintf as omitted, so it needs no separate
    // format.
    const int needed = std::snprintf(small, sizeof small, format.c_str(), conv.width, precision, value);
    if (needed < 0) return;
    // The count leaves out the terminator: 127 characters still fit the buffer, while 128 need the
    // larger string and a second pass.
    if (static_cast<size_t>(needed) < sizeof small) {
        out.append(small, static_cast<size_t>(needed));
        return;
    }
    std::string large(static_cast<size_t>(needed) + 1, '\0');
    std::snprintf(large.data(), large.size(), format.c_str(), conv.width, precision, value);
    out.append(large.data(), static_cast<size_t>(needed));
}

// Narrow values arrive promoted to int, so they are read as int and then cut down: %hd with 65535
// prints -1. Long32 falls to the default because a Windows long has 32 bits, whatever the host's
// long is. Once widened to long long, one "ll" format serves all sizes.
void appendSigned(std::string& out, const Conversion& conv, va_list& args) {
    long long value = 0;
    switch (conv.size) {
    case Size::Char: value = static_cast<signed char>(va_arg(args, int)); break;
    case Size::Short: value = static_cast<std::int16_t>(va_arg(args, int)); break;
    case Size::Long64: value = va_arg(args, long long); break;
    case Size::Pointer: value = static_cast<long long>(va_arg(args, std::intptr_t)); break;
    default: value = va_arg(args, int); break;
    }
    appendNumber(out, conv, "ll", 'd', value);
}

// Cutting down before widening matters for hex: %hhx given -1 prints ff, not a run of f digits for
// the whole width.
void appendUnsigned(std::string& out, const Conversion& conv, va_list& args) {
    unsigned long long value = 0;
    switch (conv.size) {
    case Size::Char: value = static_cast<unsigned char>(va_arg(args, unsigned)); break;
    case Size::Short: value = static_cast<std::uint16_t>(va_arg(args, unsigned)); break;
    case Size::Long64: value = va_arg(args, unsigned long long); break;
    case Size::Pointer: value = static_cast<unsigned long long>(va_arg(args, std::uintptr_t)); break;
    default: value = va_arg(args, unsigned); break;
    }
    appendNumber(out, conv, "ll", conv.type, value);
}

void appendFloat(std::string& out, const Conversion& conv, va_list& args) {
    // long double is a double on Windows, so %Lf reads a double.
    const double value = va_arg(args, double);
    appendNumber(out, conv, "", conv.type, value);
}

// Prints fixed-width capital hex without a 0x prefix, 16 digits for an 8-byte pointer. The zero
// flag is cleared so that a larger field width pads with spaces.
void appendPointer(std::string& out, const Conversion& conv, va_list& args) {
    const auto value = reinterpret_cast<std::uintptr_t>(va_arg(args, void*));
    char digits[2 * sizeof(void*) + 1];
    std::snprintf(digits, sizeof digits, "%0*llX", static_cast<int>(2 * sizeof(void*)),
                  static_cast<unsigned long long>(value));
    Conversion padding = conv;
    padding.zero = false;
    appendPadded(out, digits, padding);
}

// Formats one conversion; false when the type is unknown.
bool appendConversion(std::string& out, const Conversion& conv, va_list& args) {
    switch (conv.type) {
    case 'd': case 'i': appendSigned(out, conv, args); return true;
    case 'u': case 'o': case 'x': case 'X': appendUnsigned(out, conv, args); return true;
    case 'e': case 'E': case 'f': case 'F': case 'g': case 'G': case 'a': case 'A':
        appendFloat(out, conv, args);
        return true;
    case 's': case 'S': appendString(out, conv, args); return true;
    case 'c': case 'C': appendChar(out, conv, args); return true;
    case 'p': appendPointer(out, conv, args); return true;
    // The pointer is consumed but nothing is written through it; taking it keeps later conversions
    // in step with their arguments.
    case 'n': va_arg(args, void*); return true;
    default: return false;
    }
}

} // namespace

std::string formatWindowsPrintf(const char* format, va_list args) {
    std::string out;
    if (format == nullptr) return out;
    CLocaleScope cLocale;
    va_list ap;
    // The helpers take va_list by reference, but as a parameter it may have decayed from an array
    // to a pointer. The local copy has the true type, and needs the va_end below.
    va_copy(ap, args);
    for (const char* p = format; *p != '\0';) {
        if (*p != '%') {
            const char* next = std::strchr(p, '%');
            const size_t length = next ? static_cast<size_t>(next - p) : std::strlen(p);
            out.append(p, length);
            p += length;
            continue;
        }
        const char* start = p++;
        if (*p == '%') {
            out += '%';
            ++p;
            continue;
        }
        Conversion conv;
        p = parseFlags(p, conv);
        p = parseWidthAndPrecision(p, conv, ap);
        p = parseSize(p, conv);
        conv.type = *p;
        // An unknown conversion is copied out as written: "%5y" appends "%5" and then the y. At
        // the end of the format the loop must stop here, as the increment below would step past
        // the terminator.
        if (conv.type == '\0' || !appendConversion(out, conv, ap)) {
            out.append(start, static_cast<size_t>(p - start));
            if (*p == '\0') break;
            out += *p;
        }
        ++p;
    }
    va_end(ap);
    return out;
}

} // namespace afx

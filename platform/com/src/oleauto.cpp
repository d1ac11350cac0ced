/*
 * Allocates length-prefixed strings and initialises, clears, copies and converts VARIANT values. A
 * conversion goes in two stages: readSource reduces the source to a Number in one of four forms,
 * and convert turns that Number into the target type, so each source type needs one reader and
 * each target one writer. VariantChangeType drives this, first resolving a by-reference source to
 * the value it names. Results are built in a local variant and stored only after the destination
 * has been cleared, so a failed conversion leaves the destination as it was. Destinations must
 * already be initialised, because clearing releases what they hold.
 */
#include "com/oleauto.h"

#include <algorithm>
#include <charconv>
#include <cctype>
#include <utility>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>

namespace {

// The byte count sits in these four bytes just before the first character. A BSTR points at the
// characters, not at the start of its heap block.
constexpr std::size_t kPrefix = sizeof(std::uint32_t);

std::uint32_t* header(BSTR text)
{
    return reinterpret_cast<std::uint32_t*>(reinterpret_cast<char*>(text) - kPrefix);
}

BSTR allocText(const OLECHAR* text, std::size_t length)
{
    // Keeps prefix, text and terminator together below 2^32 bytes, so neither the stored count nor
    // the size passed to malloc can wrap.
    if (length > (std::numeric_limits<std::uint32_t>::max() - kPrefix) / sizeof(OLECHAR) - 1)
        return nullptr;
    const std::size_t bytes = length * sizeof(OLECHAR);
    auto* block = static_cast<char*>(std::malloc(kPrefix + bytes + sizeof(OLECHAR)));
    if (!block)
        return nullptr;
    // The count leaves out the terminator: "abc" with two-byte characters stores 6 in a block of 4
    // + 6 + 2 = 12 bytes.
    const auto stored = static_cast<std::uint32_t>(bytes);
    std::memcpy(block, &stored, kPrefix);
    auto* chars = reinterpret_cast<OLECHAR*>(block + kPrefix);
    // A null source asks for a zero-filled string of the given length, which the caller may fill
    // in afterwards.
    if (text)
        std::memcpy(chars, text, bytes);
    else
        std::memset(chars, 0, bytes);
    chars[length] = 0;
    return chars;
}

// Widens byte by byte, which is right only for ASCII; the callers pass digits, signs, punctuation
// and fixed English words.
BSTR allocAscii(const std::string& text)
{
    std::u16string wide(text.begin(), text.end());
    return allocText(wide.data(), wide.size());
}

// The bytes of a scalar type's value.
std::size_t scalarBytes(VARTYPE vt)
{
    switch (vt) {
    case VT_I1: case VT_UI1: return 1;
    case VT_I2: case VT_UI2: case VT_BOOL: return 2;
    case VT_I4: case VT_UI4: case VT_R4: case VT_INT: case VT_UINT: case VT_ERROR: return 4;
    // Covers the 64-bit integers, reals, currency and date. An unsupported type would also land
    // here, so callers must check the type first.
    default: return 8;
    }
}

// Accepts plain types only. A type carrying VT_ARRAY or VT_BYREF matches no case and has to pass
// isArrayType or isReference instead.
bool isSupported(VARTYPE vt)
{
    switch (vt) {
    case VT_EMPTY: case VT_NULL: case VT_I2: case VT_I4: case VT_R4: case VT_R8: case VT_CY:
    case VT_DATE: case VT_BSTR: case VT_ERROR: case VT_BOOL: case VT_I1: case VT_UI1:
    case VT_UI2: case VT_UI4: case VT_I8: case VT_UI8: case VT_INT: case VT_UINT:
        return true;
    default:
        return false;
    }
}

// An array value: VT_ARRAY with an element type an array can hold. Arrays are
// copied and freed, not converted.
bool isArrayType(VARTYPE vt)
{
    if (!(vt & VT_ARRAY) || (vt & VT_BYREF))
        return false;
    const auto element = static_cast<VARTYPE>(vt & ~VT_ARRAY);
    return element == VT_VARIANT || (isSupported(element) && element != VT_EMPTY && element != VT_NULL);
}

// A source value on its way to another type.
struct Number {
    enum Kind { Signed, Unsigned, Real, Currency } kind = Signed;
    LONGLONG i = 0;
    ULONGLONG u = 0;
    double d = 0;
    bool single = false;  // a 32-bit real: shown with 7 significant digits
    bool boolean = false;
};

// Gives no value as soon as one character lies outside ASCII, which parseText reports as a type
// mismatch. A null BSTR has length 0 and yields an empty string.
std::optional<std::string> asciiOf(BSTR text)
{
    std::string out;
    const UINT n = SysStringLen(text);
    out.reserve(n);
    for (UINT k = 0; k < n; ++k) {
        if (text[k] >= 0x80)
            return std::nullopt;
        out.push_back(static_cast<char>(text[k]));
    }
    return out;
}

bool equalsNoCase(const std::string& a, const char* b)
{
    const std::size_t n = std::strlen(b);
    if (a.size() != n)
        return false;
    // The equal lengths checked above keep both indexes in range. The casts matter because tolower
    // is undefined for negative char values.
    for (std::size_t k = 0; k < n; ++k)
        if (std::tolower(static_cast<unsigned char>(a[k])) != std::tolower(static_cast<unsigned char>(b[k])))
            return false;
    return true;
}

// Tries the narrowest reading first: the words true and false, then a signed integer, an unsigned
// one, and last a real. Integers up to 64 bits thus stay exact instead of passing through a
// double.
HRESULT parseText(BSTR text, Number& out)
{
    auto ascii = asciiOf(text);
    if (!ascii)
        return DISP_E_TYPEMISMATCH;
    std::string s = *ascii;
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string::npos)
        return DISP_E_TYPEMISMATCH;
    s = s.substr(first, s.find_last_not_of(" \t") - first + 1);
    if (equalsNoCase(s, "true")) {
        out.kind = Number::Signed, out.i = -1, out.boolean = true;
        return S_OK;
    }
    if (equalsNoCase(s, "false")) {
        out.kind = Number::Signed, out.i = 0, out.boolean = true;
        return S_OK;
    }
    const char* begin = s.data();
    const char* end = begin + s.size();
    // from_chars does not accept a leading plus sign.
    if (*begin == '+')
        ++begin;
    LONGLONG i = 0;
    auto [p, ec] = std::from_chars(begin, end, i);
    // The whole text must be consumed. For "2.5" the integer parse succeeds with 2 but stops at
    // the point, so the text goes on to the real parse.
    if (ec == std::errc() && p == end) {
        out.kind = Number::Signed, out.i = i;
        return S_OK;
    }
    // Reached with a full match only for values above the signed range, such as
    // 9223372036854775808.
    ULONGLONG u = 0;
    auto [pu, ecu] = std::from_chars(begin, end, u);
    if (ecu == std::errc() && pu == end) {
        out.kind = Number::Unsigned, out.u = u;
        return S_OK;
    }
    double d = 0;
    auto [pd, ecd] = std::from_chars(begin, end, d);
    // Trailing characters make the text a mismatch even when the number before them is out of
    // range, so this test comes before the overflow test.
    if (pd != end || begin == end)
        return DISP_E_TYPEMISMATCH;
    // from_chars also accepts words such as "inf" and "nan", which are refused here as overflow.
    if (ecd == std::errc::result_out_of_range || !std::isfinite(d))
        return DISP_E_OVERFLOW;
    if (ecd != std::errc())
        return DISP_E_TYPEMISMATCH;
    out.kind = Number::Real, out.d = d;
    return S_OK;
}

// Null and error values have no numeric reading and end in the default case. An empty value reads
// as 0, and a true boolean as -1 whatever nonzero value it stores.
HRESULT readSource(const VARIANT& src, Number& out)
{
    switch (src.vt) {
    case VT_EMPTY: out.kind = Number::Signed, out.i = 0; return S_OK;
    case VT_I1: out.kind = Number::Signed, out.i = src.cVal; return S_OK;
    case VT_I2: out.kind = Number::Signed, out.i = src.iVal; return S_OK;
    case VT_I4: out.kind = Number::Signed, out.i = src.lVal; return S_OK;
    case VT_INT: out.kind = Number::Signed, out.i = src.intVal; return S_OK;
    case VT_I8: out.kind = Number::Signed, out.i = src.llVal; return S_OK;
    case VT_BOOL: out.kind = Number::Signed, out.i = src.boolVal ? -1 : 0, out.boolean = true; return S_OK;
    case VT_UI1: out.kind = Number::Unsigned, out.u = src.bVal; return S_OK;
    case VT_UI2: out.kind = Number::Unsigned, out.u = src.uiVal; return S_OK;
    case VT_UI4: out.kind = Number::Unsigned, out.u = src.ulVal; return S_OK;
    case VT_UINT: out.kind = Number::Unsigned, out.u = src.uintVal; return S_OK;
    case VT_UI8: out.kind = Number::Unsigned, out.u = src.ullVal; return S_OK;
    case VT_R4: out.kind = Number::Real, out.d = src.fltVal, out.single = true; return S_OK;
    case VT_R8: out.kind = Number::Real, out.d = src.dblVal; return S_OK;
    case VT_DATE: out.kind = Number::Real, out.d = src.date; return S_OK;
    case VT_CY: out.kind = Number::Currency, out.i = src.cyVal.int64; return S_OK;
    case VT_BSTR: return parseText(src.bstrVal, out);
    default: return DISP_E_TYPEMISMATCH;
    }
}

// Rounds half to even, as automation does when a real becomes an integer.
double roundEven(double d)
{
    const double r = std::round(d);
    // std::round sends halves away from zero, so exact halves are redone on half the value: 2.5
    // gives 2 * round(1.25) = 2, and 3.5 gives 2 * round(1.75) = 4.
    if (std::fabs(d - std::trunc(d)) == 0.5)
        return 2.0 * std::round(d / 2.0);
    return r;
}

// std::in_range refuses plain char, which holds VT_I1.
template <typename T, typename V>
bool fits(V v)
{
    if constexpr (std::is_same_v<T, char>)
        return std::in_range<signed char>(v);
    else
        return std::in_range<T>(v);
}

// Checks the range after rounding and before the cast, and leaves out untouched on failure. For an
// unsigned byte 254.5 rounds to 254 and fits, while 255.5 rounds to 256 and overflows.
template <typename T>
HRESULT toInteger(const Number& n, T& out)
{
    using L = std::numeric_limits<T>;
    switch (n.kind) {
    case Number::Signed:
        if (!fits<T>(n.i))
            return DISP_E_OVERFLOW;
        out = static_cast<T>(n.i);
        return S_OK;
    case Number::Unsigned:
        if (!fits<T>(n.u))
            return DISP_E_OVERFLOW;
        out = static_cast<T>(n.u);
        return S_OK;
    case Number::Currency: {
        // Whole units, the remainder rounded half to even.
        LONGLONG whole = n.i / 10000, rest = n.i % 10000;
        // Division truncates toward zero, so the remainder has the sign of the amount and both
        // directions need a test. 25000 stays 2, 35000 becomes 4 and -35000 becomes -4.
        if (rest > 5000 || (rest == 5000 && (whole & 1)))
            ++whole;
        else if (rest < -5000 || (rest == -5000 && (whole & 1)))
            --whole;
        if (!fits<T>(whole))
            return DISP_E_OVERFLOW;
        out = static_cast<T>(whole);
        return S_OK;
    }
    case Number::Real: {
        // NaN would pass both range comparisons below, since each is false for it, and the cast
        // would then be undefined.
        if (!std::isfinite(n.d))
            return DISP_E_OVERFLOW;
        const double r = roundEven(n.d);
        // Bounds as reals: the top of a 64-bit range is not exact in a double.
        if (r < static_cast<double>(L::min()) || r >= std::ldexp(1.0, L::digits))
            return DISP_E_OVERFLOW;
        out = static_cast<T>(r);
        return S_OK;
    }
    }
    return DISP_E_TYPEMISMATCH;
}

// 64-bit integers and large currency amounts beyond 2^53 may be rounded to the nearest double
// here.
double toReal(const Number& n)
{
    switch (n.kind) {
    case Number::Signed: return static_cast<double>(n.i);
    case Number::Unsigned: return static_cast<double>(n.u);
    case Number::Currency: return static_cast<double>(n.i) / 10000.0;
    case Number::Real: return n.d;
    }
    return 0;
}

// The digit limit hides the noise of a widened float: 0.1 held in 32 bits prints as 0.1 with 7
// digits but as 0.100000001490116 with 15. The exponent mark is made upper case, as in 1E+20.
std::string realText(double d, int digits)
{
    char buf[64];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::general, digits);
    std::string s(buf, ec == std::errc() ? p : buf);
    for (char& c : s)
        if (c == 'e')
            c = 'E';
    return s;
}

std::string currencyText(LONGLONG cy)
{
    const bool negative = cy < 0;
    // Negating in unsigned arithmetic also works for the lowest 64-bit value, whose magnitude has
    // no signed form.
    const ULONGLONG magnitude = negative ? 0 - static_cast<ULONGLONG>(cy) : static_cast<ULONGLONG>(cy);
    std::string s = std::to_string(magnitude / 10000);
    ULONGLONG frac = magnitude % 10000;
    if (frac) {
        std::string f = std::to_string(frac);
        // Leading zeros must be restored before trailing ones are dropped: 10050 has the fraction
        // 50, padded to 0050 and trimmed to 005, giving 1.005.
        f.insert(0, 4 - f.size(), '0');
        f.erase(f.find_last_not_of('0') + 1);
        s += "." + f;
    }
    return negative ? "-" + s : s;
}

// OLE dates: days since 30 December 1899, the time of day in the fraction
// (for days before it too, counted forward from the day's start).
constexpr double kFirstDate = -657434.0;  // 1 January 100
constexpr double kLastDate = 2958466.0;   // past 31 December 9999
// Day 25569 of the OLE count is 1 January 1970, so adding this converts an OLE day to the count
// civilFromDays expects.
constexpr LONGLONG kUnixDayOfDateZero = -25569;

// Year, month and day of a day counted from 1 January 1970.
void civilFromDays(LONGLONG z, int& year, int& month, int& day)
{
    // Moves the start to 1 March of year 0. With years starting in March the leap day comes last,
    // so it does not shift the other months.
    z += 719468;
    // An era is 400 years, or 146097 days. The adjustment makes the division round down for
    // negative days, which keeps doe within 0 to 146096.
    const LONGLONG era = (z >= 0 ? z : z - 146096) / 146097;
    const LONGLONG doe = z - era * 146097;
    const LONGLONG yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const LONGLONG doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // mp counts months from March as 0. For 1 January 1970 doy is 306 and mp is 10, which gives
    // month 1 and day 1, and the year goes up by one because January and February belong to the
    // next calendar year.
    const LONGLONG mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

// The text the system's default (US English) form gives a date: month/day/year
// and the time in 12 hours, the date alone at midnight and the time alone on
// day 0.
HRESULT dateText(double date, std::string& out)
{
    // The range test also keeps the cast to an integer day below well defined.
    if (!std::isfinite(date) || date < kFirstDate || date >= kLastDate)
        return DISP_E_OVERFLOW;
    LONGLONG day = static_cast<LONGLONG>(std::trunc(date));
    // The absolute fraction makes time run forward on negative days too: -1.25 is day -1 at
    // 6:00:00 AM, not six hours before that day.
    LONGLONG seconds = std::llround(std::fabs(date - static_cast<double>(day)) * 86400.0);
    // Rounding to whole seconds can reach a full day, which must carry into the date instead of
    // printing hour 24.
    if (seconds >= 86400) {
        seconds -= 86400;
        ++day;
    }
    char buffer[64];
    std::string time;
    if (seconds != 0 || day == 0) {
        const int hour = static_cast<int>(seconds / 3600);
        std::snprintf(buffer, sizeof buffer, "%d:%02d:%02d %s", hour % 12 == 0 ? 12 : hour % 12,
                      static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60), hour < 12 ? "AM" : "PM");
        time = buffer;
    }
    if (day == 0) {
        out = time;
        return S_OK;
    }
    int year = 0, month = 0, dayOfMonth = 0;
    civilFromDays(day + kUnixDayOfDateZero, year, month, dayOfMonth);
    std::snprintf(buffer, sizeof buffer, "%d/%d/%d", month, dayOfMonth, year);
    out = time.empty() ? std::string(buffer) : std::string(buffer) + " " + time;
    return S_OK;
}

// Looks at the source type as well as the Number, because a date arrives there as an ordinary real
// and would otherwise print as a day count.
HRESULT toText(const VARIANT& src, const Number& n, std::uint16_t flags, BSTR& out)
{
    std::string s;
    if (src.vt == VT_DATE) {
        if (HRESULT hr = dateText(src.date, s); FAILED(hr))
            return hr;
    } else if (n.boolean && src.vt == VT_BOOL && (flags & VARIANT_ALPHABOOL))
        s = n.i ? "True" : "False";
    else if (n.kind == Number::Signed)
        s = std::to_string(n.i);
    else if (n.kind == Number::Unsigned)
        s = std::to_string(n.u);
    else if (n.kind == Number::Currency)
        s = currencyText(n.i);
    else
        s = realText(n.d, n.single ? 7 : 15);
    out = allocAscii(s);
    return out ? S_OK : E_OUTOFMEMORY;
}

// Expects supported, differing types, as VariantChangeType ensures. out starts empty and gets its
// type only on success, so clearing it after a failure releases nothing.
HRESULT convert(const VARIANT& src, std::uint16_t flags, VARTYPE vt, VARIANT& out)
{
    VariantInit(&out);
    if (vt == VT_EMPTY)
        return S_OK;
    if (src.vt == VT_NULL || vt == VT_NULL || src.vt == VT_ERROR || vt == VT_ERROR)
        return DISP_E_TYPEMISMATCH;
    // Handled before readSource, which would turn the empty value into 0 and so into the text "0".
    if (vt == VT_BSTR && src.vt == VT_EMPTY) {
        out.bstrVal = SysAllocStringLen(nullptr, 0);
        out.vt = VT_BSTR;
        return out.bstrVal ? S_OK : E_OUTOFMEMORY;
    }
    Number n;
    if (HRESULT hr = readSource(src, n); FAILED(hr))
        return hr;
    HRESULT hr = S_OK;
    switch (vt) {
    case VT_I1: hr = toInteger(n, out.cVal); break;
    case VT_I2: hr = toInteger(n, out.iVal); break;
    case VT_I4: hr = toInteger(n, out.lVal); break;
    case VT_INT: hr = toInteger(n, out.intVal); break;
    case VT_I8: hr = toInteger(n, out.llVal); break;
    case VT_UI1: hr = toInteger(n, out.bVal); break;
    case VT_UI2: hr = toInteger(n, out.uiVal); break;
    case VT_UI4: hr = toInteger(n, out.ulVal); break;
    case VT_UINT: hr = toInteger(n, out.uintVal); break;
    case VT_UI8: hr = toInteger(n, out.ullVal); break;
    case VT_R4: {
        const double d = toReal(n);
        if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
            hr = DISP_E_OVERFLOW;
        else
            out.fltVal = static_cast<float>(d);
        break;
    }
    case VT_R8: out.dblVal = toReal(n); break;
    case VT_DATE: out.date = toReal(n); break;
    case VT_CY: {
        // Copies the raw amount, since a trip through double could change large values.
        if (n.kind == Number::Currency) {
            out.cyVal.int64 = n.i;
            break;
        }
        // Scales to ten-thousandths, so 2.5 becomes 25000. The limits are tested as powers of two
        // because 2^63 - 1 has no exact double.
        const double scaled = roundEven(toReal(n) * 10000.0);
        if (!std::isfinite(scaled) || scaled < -std::ldexp(1.0, 63) || scaled >= std::ldexp(1.0, 63))
            hr = DISP_E_OVERFLOW;
        else
            out.cyVal.int64 = static_cast<LONGLONG>(scaled);
        break;
    }
    case VT_BOOL: {
        // Currency is tested on its raw count, so even 0.0001 is true; a real is true for any
        // nonzero value, 0.25 included.
        const bool on = n.kind == Number::Real ? n.d != 0 : (n.kind == Number::Unsigned ? n.u != 0 : n.i != 0);
        out.boolVal = on ? VARIANT_TRUE : VARIANT_FALSE;
        break;
    }
    case VT_BSTR: hr = toText(src, n, flags, out.bstrVal); break;
    default: return DISP_E_BADVARTYPE;
    }
    if (SUCCEEDED(hr))
        out.vt = vt;
    return hr;
}

}  // namespace

// Stops at the first zero character. Text with embedded zeros needs SysAllocStringLen, which takes
// the length from the caller.
BSTR SysAllocString(LPCOLESTR text)
{
    if (!text)
        return nullptr;
    std::size_t n = 0;
    while (text[n])
        ++n;
    return allocText(text, n);
}

BSTR SysAllocStringLen(LPCOLESTR text, UINT length)
{
    return allocText(text, length);
}

void SysFreeString(BSTR text)
{
    // The heap block starts at the prefix, so that address is the one to free.
    if (text)
        std::free(header(text));
}

// Reads the stored count and does not scan, so embedded zeros are counted. A null BSTR has length
// 0.
UINT SysStringLen(BSTR text)
{
    return text ? *header(text) / sizeof(OLECHAR) : 0;
}

UINT SysStringByteLen(BSTR text)
{
    return text ? *header(text) : 0;
}

// Overwrites without releasing, so a variant that owns text or an array must go through
// VariantClear instead.
void VariantInit(VARIANT* value)
{
    std::memset(value, 0, sizeof *value);
    value->vt = VT_EMPTY;
}

namespace {

// The value a VT_BYREF variant names, not owned (its text and array stay
// where they are): a copy of the scalar, or the variant pointed to.
HRESULT dereference(const VARIANT& src, VARIANT& named)
{
    VariantInit(&named);
    const VARTYPE vt = static_cast<VARTYPE>(src.vt & ~VT_BYREF);
    if (!src.byref)
        return E_INVALIDARG;
    if (vt == VT_VARIANT) {
        // One level only: a variant by reference to another by reference is not one.
        if (src.pvarVal->vt & VT_BYREF)
            return DISP_E_BADVARTYPE;
        named = *src.pvarVal;
        return S_OK;
    }
    if (vt == VT_BSTR) {
        named.vt = VT_BSTR;
        named.bstrVal = *src.pbstrVal;
        return S_OK;
    }
    // Must come before the copy, as scalarBytes answers 8 for unknown types and could read past
    // the named object.
    if (!isSupported(vt) || vt == VT_EMPTY || vt == VT_NULL)
        return DISP_E_BADVARTYPE;
    named.vt = vt;
    std::memcpy(&named.llVal, src.byref, scalarBytes(vt));
    return S_OK;
}

// A VT_BYREF variant of a type that can be named so.
bool isReference(VARTYPE vt)
{
    // Only the reference flag is removed, so an array by reference still carries VT_ARRAY and is
    // refused by isSupported.
    const VARTYPE named = static_cast<VARTYPE>(vt & ~VT_BYREF);
    return (vt & VT_BYREF) && (named == VT_VARIANT || (isSupported(named) && named != VT_EMPTY && named != VT_NULL));
}

}  // namespace

HRESULT VariantClear(VARIANT* value)
{
    if (!value)
        return E_INVALIDARG;
    if (!isSupported(value->vt) && !isArrayType(value->vt) && !isReference(value->vt))
        return DISP_E_BADVARTYPE;
    // What a reference names is not the variant's own.
    if (value->vt == VT_BSTR)
        SysFreeString(value->bstrVal);
    if ((value->vt & VT_ARRAY) && value->parray) {
        // On failure the variant keeps its type and array, as the reset below is not reached.
        if (HRESULT hr = SafeArrayDestroy(value->parray); FAILED(hr))
            return hr;
    }
    VariantInit(value);
    return S_OK;
}


HRESULT VariantCopy(VARIANT* dest, const VARIANT* src)
{
    if (!dest || !src)
        return E_INVALIDARG;
    // Checked before the self-copy test, so an invalid type is reported even when both pointers
    // are equal.
    if (!isSupported(src->vt) && !isArrayType(src->vt) && !isReference(src->vt))
        return DISP_E_BADVARTYPE;
    if (dest == src)
        return S_OK;
    // A reference is copied as the reference it is.
    VARIANT copy = *src;
    // Duplicates are made before dest is touched, so running out of memory leaves dest intact, and
    // a source whose text belongs to dest can still be read.
    if (src->vt == VT_BSTR && src->bstrVal) {
        copy.bstrVal = SysAllocStringLen(src->bstrVal, SysStringLen(src->bstrVal));
        if (!copy.bstrVal)
            return E_OUTOFMEMORY;
    }
    if ((src->vt & VT_ARRAY) && src->parray) {
        if (HRESULT hr = SafeArrayCopy(src->parray, &copy.parray); FAILED(hr))
            return hr;
    }
    // If dest cannot be cleared, the duplicates have no owner yet and must be released here.
    if (HRESULT hr = VariantClear(dest); FAILED(hr)) {
        if (copy.vt == VT_BSTR)
            SysFreeString(copy.bstrVal);
        if ((copy.vt & VT_ARRAY) && copy.parray)
            SafeArrayDestroy(copy.parray);
        return hr;
    }
    *dest = copy;
    return S_OK;
}

HRESULT VariantChangeType(VARIANT* dest, const VARIANT* src, std::uint16_t flags, VARTYPE vt)
{
    if (!dest || !src)
        return E_INVALIDARG;
    // A value by reference is converted from the value it names; the result
    // is a value of its own.
    if (src->vt & VT_BYREF) {
        VARIANT named;
        if (HRESULT hr = dereference(*src, named); FAILED(hr))
            return hr;
        // Recurses once at most, because dereference never yields another reference. An array
        // reached through a variant reference is refused by the type check on that second pass.
        return VariantChangeType(dest, &named, flags, vt);
    }
    if (!isSupported(src->vt) || !isSupported(vt))
        return DISP_E_BADVARTYPE;
    // Equal types skip convert, so non-ASCII text is kept, and null and error values, which
    // convert refuses, can still be copied to their own type.
    if (src->vt == vt)
        return VariantCopy(dest, src);
    VARIANT result;
    HRESULT hr = convert(*src, flags, vt, result);
    if (FAILED(hr)) {
        VariantClear(&result);
        return hr;
    }
    // Cleared only now because dest may be src itself, or the variant that src names; the
    // conversion has finished reading it by this point.
    if (hr = VariantClear(dest); FAILED(hr)) {
        VariantClear(&result);
        return hr;
    }
    *dest = result;
    return S_OK;
}

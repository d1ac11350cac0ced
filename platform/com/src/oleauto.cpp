#include "com/oleauto.h"

#include <algorithm>
#include <charconv>
#include <cctype>
#include <utility>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>

namespace {

constexpr std::size_t kPrefix = sizeof(std::uint32_t);

std::uint32_t* header(BSTR text)
{
    return reinterpret_cast<std::uint32_t*>(reinterpret_cast<char*>(text) - kPrefix);
}

BSTR allocText(const OLECHAR* text, std::size_t length)
{
    if (length > (std::numeric_limits<std::uint32_t>::max() - kPrefix) / sizeof(OLECHAR) - 1)
        return nullptr;
    const std::size_t bytes = length * sizeof(OLECHAR);
    auto* block = static_cast<char*>(std::malloc(kPrefix + bytes + sizeof(OLECHAR)));
    if (!block)
        return nullptr;
    const auto stored = static_cast<std::uint32_t>(bytes);
    std::memcpy(block, &stored, kPrefix);
    auto* chars = reinterpret_cast<OLECHAR*>(block + kPrefix);
    if (text)
        std::memcpy(chars, text, bytes);
    else
        std::memset(chars, 0, bytes);
    chars[length] = 0;
    return chars;
}

BSTR allocAscii(const std::string& text)
{
    std::u16string wide(text.begin(), text.end());
    return allocText(wide.data(), wide.size());
}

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
    for (std::size_t k = 0; k < n; ++k)
        if (std::tolower(static_cast<unsigned char>(a[k])) != std::tolower(static_cast<unsigned char>(b[k])))
            return false;
    return true;
}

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
    if (*begin == '+')
        ++begin;
    LONGLONG i = 0;
    auto [p, ec] = std::from_chars(begin, end, i);
    if (ec == std::errc() && p == end) {
        out.kind = Number::Signed, out.i = i;
        return S_OK;
    }
    ULONGLONG u = 0;
    auto [pu, ecu] = std::from_chars(begin, end, u);
    if (ecu == std::errc() && pu == end) {
        out.kind = Number::Unsigned, out.u = u;
        return S_OK;
    }
    double d = 0;
    auto [pd, ecd] = std::from_chars(begin, end, d);
    if (pd != end || begin == end)
        return DISP_E_TYPEMISMATCH;
    if (ecd == std::errc::result_out_of_range || !std::isfinite(d))
        return DISP_E_OVERFLOW;
    if (ecd != std::errc())
        return DISP_E_TYPEMISMATCH;
    out.kind = Number::Real, out.d = d;
    return S_OK;
}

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
    const ULONGLONG magnitude = negative ? 0 - static_cast<ULONGLONG>(cy) : static_cast<ULONGLONG>(cy);
    std::string s = std::to_string(magnitude / 10000);
    ULONGLONG frac = magnitude % 10000;
    if (frac) {
        std::string f = std::to_string(frac);
        f.insert(0, 4 - f.size(), '0');
        f.erase(f.find_last_not_of('0') + 1);
        s += "." + f;
    }
    return negative ? "-" + s : s;
}

HRESULT toText(const VARIANT& src, const Number& n, std::uint16_t flags, BSTR& out)
{
    std::string s;
    if (src.vt == VT_DATE)
        return DISP_E_TYPEMISMATCH;  // dates have no text form here
    if (n.boolean && src.vt == VT_BOOL && (flags & VARIANT_ALPHABOOL))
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

HRESULT convert(const VARIANT& src, std::uint16_t flags, VARTYPE vt, VARIANT& out)
{
    VariantInit(&out);
    if (vt == VT_EMPTY)
        return S_OK;
    if (src.vt == VT_NULL || vt == VT_NULL || src.vt == VT_ERROR || vt == VT_ERROR)
        return DISP_E_TYPEMISMATCH;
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
        if (n.kind == Number::Currency) {
            out.cyVal.int64 = n.i;
            break;
        }
        const double scaled = roundEven(toReal(n) * 10000.0);
        if (!std::isfinite(scaled) || scaled < -std::ldexp(1.0, 63) || scaled >= std::ldexp(1.0, 63))
            hr = DISP_E_OVERFLOW;
        else
            out.cyVal.int64 = static_cast<LONGLONG>(scaled);
        break;
    }
    case VT_BOOL: {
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
    if (text)
        std::free(header(text));
}

UINT SysStringLen(BSTR text)
{
    return text ? *header(text) / sizeof(OLECHAR) : 0;
}

UINT SysStringByteLen(BSTR text)
{
    return text ? *header(text) : 0;
}

void VariantInit(VARIANT* value)
{
    std::memset(value, 0, sizeof *value);
    value->vt = VT_EMPTY;
}

HRESULT VariantClear(VARIANT* value)
{
    if (!value)
        return E_INVALIDARG;
    if (!isSupported(value->vt) && !isArrayType(value->vt))
        return DISP_E_BADVARTYPE;
    if (value->vt == VT_BSTR)
        SysFreeString(value->bstrVal);
    if ((value->vt & VT_ARRAY) && value->parray) {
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
    if (!isSupported(src->vt) && !isArrayType(src->vt))
        return DISP_E_BADVARTYPE;
    if (dest == src)
        return S_OK;
    VARIANT copy = *src;
    if (src->vt == VT_BSTR && src->bstrVal) {
        copy.bstrVal = SysAllocStringLen(src->bstrVal, SysStringLen(src->bstrVal));
        if (!copy.bstrVal)
            return E_OUTOFMEMORY;
    }
    if ((src->vt & VT_ARRAY) && src->parray) {
        if (HRESULT hr = SafeArrayCopy(src->parray, &copy.parray); FAILED(hr))
            return hr;
    }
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
    if (!isSupported(src->vt) || !isSupported(vt))
        return DISP_E_BADVARTYPE;
    if (src->vt == vt)
        return VariantCopy(dest, src);
    VARIANT result;
    HRESULT hr = convert(*src, flags, vt, result);
    if (FAILED(hr)) {
        VariantClear(&result);
        return hr;
    }
    if (hr = VariantClear(dest); FAILED(hr)) {
        VariantClear(&result);
        return hr;
    }
    *dest = result;
    return S_OK;
}

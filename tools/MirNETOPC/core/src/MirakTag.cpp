/*
 * Converts between a tag's raw bytes and VARIANT values, as its type code, swap flags and second
 * format byte direct. That second byte is a bit number, a text length or a number format, where 2
 * means BCD and, in a double word, 3 means a float. ToVariant and FromVariant share the byte-order
 * helpers and CBcdValue, so both directions follow the same rules. Serialize stores the tag with
 * its address and field record.
 */
#include "opccore/MirakTag.h"

#include <afx/CArchive.h>
#include <afx/Exceptions.h>
#include <win32/codepage.h>

#include <algorithm>
#include <cstring>
#include <string>

IMPLEMENT_SERIAL(CMirakTag, CObject, VERSIONABLE_SCHEMA | 1)

namespace {

WORD swapBytes(WORD w)
{
    return static_cast<WORD>((w >> 8) | (w << 8));
}

BYTE swapNibbles(BYTE b)
{
    return static_cast<BYTE>((b >> 4) | (b << 4));
}

DWORD reverse32(DWORD d)
{
    return __builtin_bswap32(d);
}

DWORD swapWordBytes(DWORD d)
{
    return (static_cast<DWORD>(swapBytes(static_cast<WORD>(d >> 16))) << 16) | swapBytes(static_cast<WORD>(d));
}

// Byte order of a 32-bit raw value by the two flags; the arrangement is its
// own inverse, so reading and writing share it.
DWORD arrange32(DWORD d, bool swap, bool wordSwap, bool real)
{
    // For a float, swap decides whether anything moves and wordSwap how: 0x11223344 becomes
    // 0x33441122 with both flags and 0x44332211 with swap alone, while wordSwap alone changes
    // nothing.
    if (real) {
        if (!swap)
            return d;
        return wordSwap ? (d >> 16) | (d << 16) : reverse32(d);
    }
    // For an integer wordSwap wins over swap: 0x11223344 becomes 0x22114433, while swap alone
    // gives 0x44332211.
    if (wordSwap)
        return swapWordBytes(d);
    return swap ? reverse32(d) : d;
}

DWORD load32(std::span<const BYTE> raw)
{
    DWORD d;
    std::memcpy(&d, raw.data(), 4);
    return d;
}

void store32(DWORD d, std::span<BYTE> raw)
{
    std::memcpy(raw.data(), &d, 4);
}

}  // namespace

// --- CBcdValue ---------------------------------------------------------------

void CBcdValue::Set(std::int32_t value)
{
    m_value = value;
    // Digits of the magnitude, the lowest eight kept.
    std::uint32_t rest = value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
    // One nibble a digit, lowest digit first: 1234 packs to 0x1234, and 123456789 to 0x23456789
    // while m_value keeps the full number. The sign isn't packed.
    std::uint32_t packed = 0;
    for (int digit = 0; digit < 8; ++digit, rest /= 10)
        packed |= (rest % 10) << (4 * digit);
    m_high = static_cast<WORD>(packed >> 16);
    m_low = static_cast<WORD>(packed);
}

void CBcdValue::ComputeValue()
{
    // Every nibble counts as a digit, also one above 9.
    const std::uint32_t packed = (static_cast<std::uint32_t>(m_high) << 16) | m_low;
    // Runs from the highest nibble down: 0x0012 gives 12, and 0x001A gives 1 * 10 + 10 = 20. Eight
    // nibbles of 15 come to 166666665, which still fits the 32-bit result.
    std::int64_t value = 0;
    for (int digit = 7; digit >= 0; --digit)
        value = value * 10 + ((packed >> (4 * digit)) & 0xF);
    m_value = static_cast<std::int32_t>(value);
}

void CBcdValue::SetRaw32(DWORD raw, bool byteSwap, bool wordSwap)
{
    // The flags cancel each other: with both set neither is applied, unlike the plain integer
    // path, where wordSwap wins. Raw32 uses the same rule, so a value read and written back keeps
    // its byte order.
    const DWORD d = arrange32(raw, byteSwap && !wordSwap, wordSwap && !byteSwap, false);
    m_high = static_cast<WORD>(d >> 16);
    m_low = static_cast<WORD>(d);
    ComputeValue();
}

void CBcdValue::SetRaw16(WORD raw, bool byteSwap)
{
    // A word carries only four digits; clearing the high half keeps an earlier 32-bit value out of
    // the result.
    m_high = 0;
    m_low = byteSwap ? swapBytes(raw) : raw;
    ComputeValue();
}

void CBcdValue::SetRawByte(BYTE raw, bool nibbleSwap)
{
    m_high = 0;
    m_low = nibbleSwap ? swapNibbles(raw) : raw;
    ComputeValue();
}

DWORD CBcdValue::Raw32(bool byteSwap, bool wordSwap) const
{
    const DWORD d = (static_cast<DWORD>(m_high) << 16) | m_low;
    return arrange32(d, byteSwap && !wordSwap, wordSwap && !byteSwap, false);
}

WORD CBcdValue::Raw16(bool byteSwap) const
{
    return byteSwap ? swapBytes(m_low) : m_low;
}

BYTE CBcdValue::RawByte(bool nibbleSwap) const
{
    const BYTE b = static_cast<BYTE>(m_low);
    return nibbleSwap ? swapNibbles(b) : b;
}

// --- CMirakTag ---------------------------------------------------------------

CMirakTag::CMirakTag() : m_IsNew(1)
{
    std::memset(&m_FieldRecord, 0, sizeof m_FieldRecord);
    std::memset(m_PlcAddress, 0, sizeof m_PlcAddress);
    std::memset(m_Format, 0, sizeof m_Format);
}

CMirakTag& CMirakTag::operator=(const CMirakTag& other)
{
    if (this == &other)
        return *this;
    std::memcpy(&m_FieldRecord, &other.m_FieldRecord, sizeof m_FieldRecord);
    std::memcpy(m_PlcAddress, other.m_PlcAddress, sizeof m_PlcAddress);
    std::memcpy(m_Format, other.m_Format, sizeof m_Format);
    m_AddressText = other.m_AddressText;
    m_IsNew = other.m_IsNew;
    return *this;
}

void CMirakTag::Serialize(CArchive& ar)
{
    // Record, address and format are stored as plain memory, so their sizes are part of the
    // archive layout. A struct of another size stops the build here instead of misreading stored
    // tags.
    static_assert(sizeof(tagFIELDREC) == 111 && sizeof m_PlcAddress == 32 && sizeof m_Format == 2);
    if (ar.IsStoring()) {
        ar << m_AddressText;
        ar << m_IsNew;
        ar.Write(m_PlcAddress, sizeof m_PlcAddress);
        ar.Write(&m_FieldRecord, sizeof m_FieldRecord);
        ar.Write(m_Format, sizeof m_Format);
        return;
    }
    // Read into a copy so that a cut archive leaves this record whole.
    CMirakTag loaded;
    ar >> loaded.m_AddressText;
    ar >> loaded.m_IsNew;
    if (ar.Read(loaded.m_PlcAddress, sizeof m_PlcAddress) != sizeof m_PlcAddress ||
        ar.Read(&loaded.m_FieldRecord, sizeof m_FieldRecord) != sizeof m_FieldRecord ||
        ar.Read(loaded.m_Format, sizeof m_Format) != sizeof m_Format)
        AfxThrowArchiveException(CArchiveException::endOfFile);
    *this = loaded;
}

int CMirakTag::TextLength() const
{
    // A length byte of 0 counts as 1, so a text tag has at least one byte.
    return std::clamp<int>(m_Format[1], 1, kMaxText);
}

// Both conversions demand a buffer at least this long, and requests ask the panel for this many
// bytes. Bits and the types not listed take one byte.
WORD CMirakTag::GetDataSize() const
{
    switch (TypeCode()) {
    case Word: return 2;
    case DoubleWord: return 4;
    case Text: return static_cast<WORD>(TextLength());
    default: return 1;
    }
}

DWORD CMirakTag::GetBitSelector(DWORD value) const
{
    // Replaces the low byte of value and keeps the rest: 0x1234 with bit 3 gives 0x1204, and with
    // a type other than Bit 0x1200.
    const DWORD selector = TypeCode() == Bit ? static_cast<DWORD>(m_Format[1]) + 1 : 0;
    return (value & ~0xFFu) | (selector & 0xFF);
}

CString CMirakTag::GetFormatText() const
{
    // Two hex digits a byte: format bytes 1 and 2 give "0102,", followed by 64 digits of address.
    std::string text;
    char hex[3];
    auto add = [&](BYTE b) {
        std::snprintf(hex, sizeof hex, "%.2x", b);
        text += hex;
    };
    add(m_Format[0]);
    add(m_Format[1]);
    text += ',';
    for (BYTE b : m_PlcAddress)
        add(b);
    return CString(text.c_str());
}

bool CMirakTag::ToVariant(std::span<const BYTE> raw, VARIANT& value) const
{
    // value must be an initialised VARIANT, since its old content is freed first. When the
    // conversion fails it is left empty.
    VariantClear(&value);
    if (raw.size() < GetDataSize())
        return false;
    const BYTE param = m_Format[1];
    switch (TypeCode()) {
    case Bit:
        value.vt = VT_I2;
        value.iVal = (raw[0] >> (param & 7)) & 1;
        return true;
    case Word: {
        // The low byte comes first: 0x34, 0x12 reads as 0x1234. The result is signed, so 0xFFFF
        // arrives as -1.
        const WORD w = static_cast<WORD>(raw[0] | (raw[1] << 8));
        value.vt = VT_I2;
        if (param == 2) {
            CBcdValue bcd;
            bcd.SetRaw16(w, Swap());
            value.iVal = static_cast<SHORT>(bcd.Value());
        } else {
            value.iVal = static_cast<SHORT>(Swap() ? swapBytes(w) : w);
        }
        return true;
    }
    case DoubleWord: {
        const DWORD d = load32(raw);
        if (param == 2) {
            CBcdValue bcd;
            bcd.SetRaw32(d, Swap(), WordSwap());
            value.vt = VT_I4;
            value.lVal = bcd.Value();
        } else if (param == 3) {
            const DWORD bits = arrange32(d, Swap(), WordSwap(), true);
            value.vt = VT_R4;
            std::memcpy(&value.fltVal, &bits, 4);
        } else {
            value.vt = VT_I4;
            value.lVal = static_cast<LONG>(arrange32(d, Swap(), WordSwap(), false));
        }
        return true;
    }
    case Text: {
        const int n = TextLength();
        std::string bytes;
        // Without swap the first zero ends the text. With swap a zero may stand before the last
        // character of its pair, so zeros become spaces and all n bytes are kept. BADC then reads
        // as ABCD, and an odd last byte stays in place.
        if (!Swap()) {
            for (int k = 0; k < n && raw[k]; ++k)
                bytes.push_back(static_cast<char>(raw[k]));
        } else {
            for (int k = 0; k < n; ++k)
                bytes.push_back(raw[k] ? static_cast<char>(raw[k]) : ' ');
            for (int k = 0; k + 1 < n; k += 2)
                std::swap(bytes[k], bytes[k + 1]);
        }
        std::u16string wide(bytes.size(), u'\0');
        const int count = bytes.empty() ? 0
                                        : MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()),
                                                              wide.data(), static_cast<int>(wide.size()));
        value.bstrVal = SysAllocStringLen(wide.data(), static_cast<UINT>(std::max(count, 0)));
        if (!value.bstrVal)
            return false;
        value.vt = VT_BSTR;
        return true;
    }
    default: {
        value.vt = VT_I2;
        if (param == 2) {
            CBcdValue bcd;
            bcd.SetRawByte(raw[0], Swap());
            value.iVal = static_cast<SHORT>(bcd.Value());
        } else {
            value.iVal = raw[0];
        }
        return true;
    }
    }
}

// raw changes only when the result is true: a short buffer, a value that can't be converted and a
// BCD value out of range are all refused before anything is stored.
bool CMirakTag::FromVariant(const VARIANT& value, std::span<BYTE> raw) const
{
    if (raw.size() < GetDataSize())
        return false;
    const BYTE code = TypeCode();
    const BYTE param = m_Format[1];
    VARIANT v;
    VariantInit(&v);
    const VARTYPE want = code == Text ? VT_BSTR : (code == DoubleWord && param == 3 ? VT_R4 : VT_I4);
    if (FAILED(VariantChangeType(&v, &value, 0, want)))
        return false;

    // Range failures are noted here instead of returned, so that every branch reaches the
    // VariantClear at the end.
    bool ok = true;
    if (code == Text) {
        const int n = TextLength();
        std::string bytes(static_cast<std::size_t>(SysStringLen(v.bstrVal)) * 4 + 1, '\0');
        const int count = SysStringLen(v.bstrVal) == 0
                              ? 0
                              : WideCharToMultiByte(CP_ACP, 0, v.bstrVal, static_cast<int>(SysStringLen(v.bstrVal)),
                                                    bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr);
        // Padded with spaces and cut at n bytes: AB in a tag of four becomes AB and two spaces, or
        // BA and two spaces with swap.
        std::fill_n(raw.begin(), n, static_cast<BYTE>(' '));
        std::copy_n(bytes.begin(), std::min(std::max(count, 0), n), raw.begin());
        if (Swap())
            for (int k = 0; k + 1 < n; k += 2)
                std::swap(raw[k], raw[k + 1]);
    } else if (code == DoubleWord && param == 3) {
        DWORD bits;
        std::memcpy(&bits, &v.fltVal, 4);
        store32(arrange32(bits, Swap(), WordSwap(), true), raw);
    } else if (code == DoubleWord && param == 2) {
        // Eight digits, none negative: anything else would write other digits
        // than the value asked for.
        ok = v.lVal >= 0 && v.lVal <= 99999999;
        if (ok)
            store32(CBcdValue(static_cast<std::int32_t>(v.lVal)).Raw32(Swap(), WordSwap()), raw);
    } else if (code == DoubleWord) {
        store32(arrange32(static_cast<DWORD>(v.lVal), Swap(), WordSwap(), false), raw);
    } else if (code == Bit) {
        // The byte says only on or off; which bit is meant travels in the request's bit code.
        // VARIANT_TRUE converts to -1 and so writes 0xFF.
        raw[0] = (v.lVal & 0xFFFF) ? 0xFF : 0x00;
    } else if (code == Word) {
        const WORD low = static_cast<WORD>(v.lVal);
        if (param == 2) {
            ok = v.lVal >= 0 && v.lVal <= 9999;
            if (ok) {
                // 1234 packs to 0x1234 and goes out as 0x34, 0x12, or as 0x12, 0x34 with swap.
                const WORD w = CBcdValue(static_cast<std::int32_t>(v.lVal)).Raw16(Swap());
                raw[0] = static_cast<BYTE>(w);
                raw[1] = static_cast<BYTE>(w >> 8);
            }
        } else {
            // Only the low sixteen bits are kept, so -1 and 65535 write the same two bytes.
            raw[0] = static_cast<BYTE>(Swap() ? low >> 8 : low);
            raw[1] = static_cast<BYTE>(Swap() ? low : low >> 8);
        }
    } else if (param == 2) {
        // Two digits fill the byte: 42 becomes 0x42, or 0x24 with swap.
        ok = v.lVal >= 0 && v.lVal <= 99;
        if (ok)
            raw[0] = CBcdValue(static_cast<std::int32_t>(v.lVal)).RawByte(Swap());
    } else {
        raw[0] = static_cast<BYTE>(v.lVal);
    }
    VariantClear(&v);
    return ok;
}

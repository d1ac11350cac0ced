// The neutral forms of a field that the panel image carries: the data-format
// pair, the display form, the limit block, recipe default values, the
// protocol parameter block and the communication parameter.
#include <algorithm>
#include <cstring>

#include "TargetBytes.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/DriverTables.h"
#include "plcframework/FormatTests.h"
#include "plcframework/PlcExports.h"
#include "plcframework/Scaling.h"

using namespace plc;

namespace {

enum FormClass : BYTE { kClassBit = 0, kClassByte = 1, kClassWord = 2, kClassDword = 3, kClassAscii = 4 };
enum SubKind : BYTE { kSigned = 0, kUnsigned = 1, kBcd = 2, kFloat = 3 };
constexpr BYTE kClassMask = 0x3F, kWordSwap = 0x40, kByteSwap = 0x80;
constexpr int kDisplayTypeSearch = 9;

BYTE classOf(const BYTE* pair) { return pair[0] & kClassMask; }
bool floatScaling(const BYTE* pair) {
    return pair && classOf(pair) != kClassBit && classOf(pair) != kClassAscii && pair[1] == kFloat;
}
bool scaled(const sDISPFORMAT& d) { return (d.flags & kDispScaling) != 0; }
WORD baseOf(const sDISPFORMAT& d) { return (d.flags & kDispBaseMask) >> kDispBaseShift; }
void setBase(sDISPFORMAT& d, WORD base) {
    d.flags = static_cast<BYTE>((d.flags & ~kDispBaseMask) | (base << kDispBaseShift));
}

bool hasDisplayForm(WORD code, WORD format) {
    for (WORD type = 0; type < kDisplayTypeCount; ++type)
        for (WORD base = 0; base < kNumericBaseCount; ++base)
            if (GetDisplayFormCode(type, format, base) == code) return true;
    return false;
}

WORD typeOfDisplayCode(WORD code, WORD format) {
    for (WORD type = 0; type < kDisplayTypeSearch; ++type)
        for (WORD base = 0; base < kNumericBaseCount; ++base)
            if (GetDisplayFormCode(type, format, base) == code) return type;
    return 0;
}

WORD baseOfDisplayCode(WORD type, WORD code, WORD format) {
    for (WORD base = 0; base < kNumericBaseCount; ++base)
        if (GetDisplayFormCode(type, format, base) == code) return base;
    return 0;
}

template <typename T>
void put(BYTE* at, T value) { std::memcpy(at, &value, sizeof value); }
template <typename T>
T get(const BYTE* at) {
    T value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

constexpr DWORD kBcdLimits[5] = {0, 99, 9999, 999999, 99999999};

DWORD toBcd(DWORD value, int bytes) {
    if (value > kBcdLimits[bytes]) return 0xFFFFFFFFu >> (8 * (4 - bytes)) & 0x99999999u;
    DWORD bcd = 0;
    for (int digit = 0; digit < 2 * bytes; ++digit, value /= 10) bcd |= (value % 10) << (4 * digit);
    return bcd;
}

DWORD fromBcd(DWORD bcd, int bytes) {
    DWORD value = 0;
    for (int digit = 2 * bytes - 1; digit >= 0; --digit) value = value * 10 + std::min<DWORD>((bcd >> (4 * digit)) & 0xF, 9);
    return value;
}

void reverseBytes(BYTE* buffer, int count) { std::reverse(buffer, buffer + std::max(count, 0)); }
void swapPairs(BYTE* buffer, int count) {
    for (int i = 0; i + 1 < count; i += 2) std::swap(buffer[i], buffer[i + 1]);
}

LONG extend(DWORD value, int bytes, bool isSigned) {
    if (bytes == 1) return isSigned ? static_cast<int8_t>(value) : static_cast<BYTE>(value);
    if (bytes == 2) return isSigned ? static_cast<int16_t>(value) : static_cast<WORD>(value);
    return static_cast<LONG>(value);
}

int widthOfClass(BYTE formClass) { return formClass == kClassByte ? 1 : formClass == kClassWord ? 2 : 4; }

}  // namespace

PLC_OVERRIDABLE DWORD ExpConvertDataFormProject2PLC(uPLCADR* address, int isSigned, int bit, int length, BYTE* pair) {
    if (address == nullptr || pair == nullptr) return 0;
    const WORD format = AddressFormat(*address);
    const BYTE formClass = GetFormatProjectCode(format);
    pair[0] = static_cast<BYTE>((formClass & kClassMask) | (GetFormatSwapFlag(format) ? kByteSwap : 0));
    if (formClass == kClassBit) pair[1] = static_cast<BYTE>(bit);
    else if (formClass == kClassAscii) pair[1] = static_cast<BYTE>(length);
    else if (IsFormatBCD(format)) pair[1] = kBcd;
    else if (const auto ieee = driverDescription().hooks.isIeeeFloat; ieee && ieee(format)) pair[1] = kFloat;
    else pair[1] = isSigned ? kSigned : kUnsigned;
    return 1;
}

PLC_OVERRIDABLE DWORD ExpConvertDataFormPLC2Project(uPLCADR* address, sDISPFORMAT* display, BYTE* pair, int code) {
    if (address == nullptr || display == nullptr || pair == nullptr) return 0;
    const BYTE formClass = classOf(pair), kind = pair[1];
    const bool plain = formClass != kClassBit && formClass != kClassAscii;
    const bool isSigned = plain && (kind == kFloat || kind == kSigned);
    display->flags = static_cast<BYTE>(isSigned ? display->flags | kDispSigned : display->flags & ~kDispSigned);
    WORD candidate = 0, accepted = 0;
    for (WORD format = 1; format <= driverDescription().formatCount && accepted == 0; ++format) {
        if (GetFormatProjectCode(format) != formClass) continue;
        candidate = format;
        const bool swapMatches = (GetFormatSwapFlag(format) != 0) == ((pair[0] & kByteSwap) != 0);
        const bool bcdMatches = !plain || (IsFormatBCD(format) != 0) == (kind == kBcd);
        if (hasDisplayForm(static_cast<WORD>(code), format) && swapMatches && bcdMatches) accepted = format;
    }
    SetAddressFormat(*address, accepted ? accepted : candidate);
    return 1;
}

PLC_OVERRIDABLE DWORD ExpConvertAttributeDataFormPLC2Project(uPLCADR* address, sDISPFORMAT* display, BYTE* pair) {
    if (address == nullptr || display == nullptr || pair == nullptr) return 0;
    display->flags &= static_cast<BYTE>(~kDispSigned);
    const BYTE formClass = classOf(pair);
    WORD chosen = 0;
    for (WORD format = 1; format <= driverDescription().formatCount; ++format) {
        if (GetFormatProjectCode(format) != formClass) continue;
        chosen = format;
        const bool needsBcd = formClass >= kClassByte && formClass <= kClassDword;
        if (!needsBcd || (IsFormatBCD(format) != 0) == (pair[1] == kBcd)) break;
    }
    SetAddressFormat(*address, chosen);
    return 1;
}

PLC_OVERRIDABLE DWORD ExpConvertDisplayFormProject2PLC(uPLCADR* address, sDISPFORMAT* display, int size1, int size2,
                                                       BYTE* code, BYTE* a, BYTE* b) {
    if (address == nullptr || display == nullptr || code == nullptr || a == nullptr || b == nullptr) return 0;
    const BYTE type = display->displayType;
    *code = static_cast<BYTE>(GetDisplayFormCode(type, AddressFormat(*address), baseOf(*display)));
    switch (type) {
    case 0: *a = static_cast<BYTE>(size1); *b = (display->flags & kDispFixedPoint) ? display->decimals : 0; break;
    case 1:
    case 2: *a = static_cast<BYTE>(size1); *b = 0; break;
    case 3: *a = static_cast<BYTE>(size1); *b = static_cast<BYTE>(size2); break;
    case 4:
    case 5:
    case 6: *a = static_cast<BYTE>(size2); *b = static_cast<BYTE>(size1); break;
    default: break;
    }
    return 1;
}

PLC_OVERRIDABLE DWORD ExpConvertDisplayFormPLC2Project(uPLCADR* address, sDISPFORMAT* display, BYTE* size1,
                                                       BYTE* size2, int code, int a, int b) {
    if (address == nullptr || display == nullptr || size1 == nullptr || size2 == nullptr) return 0;
    const WORD format = AddressFormat(*address);
    const WORD type = typeOfDisplayCode(static_cast<WORD>(code), format);
    setBase(*display, baseOfDisplayCode(type, static_cast<WORD>(code), format));
    if (type >= kDisplayTypeCount) return 1;
    display->displayType = static_cast<BYTE>(type);
    switch (type) {
    case 0:
        *size1 = static_cast<BYTE>(a);
        *size2 = 1;
        display->decimals = static_cast<BYTE>(b);
        if (b != 0) display->flags |= kDispFixedPoint;
        return 1;
    case 1:
    case 2: *size1 = static_cast<BYTE>(a); *size2 = 1; break;
    case 3: *size1 = static_cast<BYTE>(a); *size2 = static_cast<BYTE>(b); break;
    default: *size1 = static_cast<BYTE>(b); *size2 = static_cast<BYTE>(a); break;
    }
    display->flags &= static_cast<BYTE>(~kDispFixedPoint);
    return 1;
}

PLC_OVERRIDABLE DWORD ExpConvertMaxMinProject2PLC(BYTE* block, sDISPFORMAT* display, int formClass, int code,
                                                  int scale, BYTE* pair) {
    if (block == nullptr || display == nullptr) return 0;
    if (const auto hook = driverDescription().hooks.specialMaxMin;
        hook && hook(block, *display, formClass, code, true))
        return 1;
    const bool unscale = scaled(*display) && scale != 0;
    const auto out = [&](DWORD value) { return unscale ? UnscaleValue(value, *display, floatScaling(pair)) : value; };
    const DWORD minimum = out(display->minimum), maximum = out(display->maximum);
    switch (formClass) {
    case kClassBit: block[0] = static_cast<BYTE>((block[0] & ~3) | (minimum & 1) | (maximum & 1) << 1); return 1;
    case kClassByte: block[0] = static_cast<BYTE>(minimum); block[1] = static_cast<BYTE>(maximum); return 1;
    case kClassWord: put<WORD>(block, static_cast<WORD>(minimum)); put<WORD>(block + 2, static_cast<WORD>(maximum)); return 1;
    case kClassDword: put<DWORD>(block, minimum); put<DWORD>(block + 4, maximum); return 1;
    case kClassAscii: put<DWORD>(block, display->minimum); put<DWORD>(block + 4, display->maximum); return 1;
    default: return static_cast<DWORD>(formClass);
    }
}

PLC_OVERRIDABLE DWORD ExpConvertMaxMinPLC2Project(BYTE* block, sDISPFORMAT* display, int formClass, int code,
                                                  int scale, BYTE* pair) {
    if (block == nullptr || display == nullptr) return 0;
    if (const auto hook = driverDescription().hooks.specialMaxMin;
        hook && hook(block, *display, formClass, code, false))
        return 1;
    const bool isSigned = (display->flags & kDispSigned) != 0;
    DWORD minimum = 0, maximum = 0;
    switch (formClass) {
    case kClassBit: minimum = block[0] & 1; maximum = (block[0] >> 1) & 1; break;
    case kClassByte: minimum = extend(block[0], 1, isSigned); maximum = extend(block[1], 1, isSigned); break;
    case kClassWord:
        minimum = extend(get<WORD>(block), 2, isSigned);
        maximum = extend(get<WORD>(block + 2), 2, isSigned);
        break;
    case kClassDword:
    case kClassAscii: minimum = get<DWORD>(block); maximum = get<DWORD>(block + 4); break;
    default: return static_cast<DWORD>(formClass);
    }
    if (scaled(*display) && scale != 0 && formClass != kClassAscii) {
        minimum = ScaleValue(minimum, *display, floatScaling(pair));
        maximum = ScaleValue(maximum, *display, floatScaling(pair));
    }
    display->minimum = minimum;
    display->maximum = maximum;
    return 1;
}

PLC_OVERRIDABLE DWORD ExpConvertRecDefProject2PLC(BYTE* out, DWORD_PTR value, sDISPFORMAT* display, BYTE* pair,
                                                  int code) {
    if (out == nullptr || display == nullptr || pair == nullptr) return 0;
    const BYTE formClass = classOf(pair);
    if (const auto hook = driverDescription().hooks.specialRecipe) {
        DWORD plain = static_cast<DWORD>(value);
        if (hook(out, plain, *display, pair, code, true)) return 1;
    }
    if (formClass == kClassBit) {
        const BYTE bit = static_cast<BYTE>(1u << (pair[1] % 32 % 8));
        out[0] = static_cast<BYTE>(value ? out[0] | bit : out[0] & ~bit);
        return 1;
    }
    if (formClass == kClassAscii) {
        const char* text = reinterpret_cast<const char*>(value);
        const int length = pair[1];
        std::memset(out, 0, length);
        if (text) std::memcpy(out, text, strnlen(text, length));
        if (pair[0] & kByteSwap) reverseBytes(out, length);
        if (pair[0] & kWordSwap) swapPairs(out, length);
        return 1;
    }
    if (formClass > kClassDword) return formClass;
    const int bytes = widthOfClass(formClass);
    DWORD raw = static_cast<DWORD>(value);
    if (scaled(*display)) raw = UnscaleValue(raw, *display, floatScaling(pair));
    if (pair[1] == kBcd) raw = toBcd(raw, bytes);
    std::memcpy(out, &raw, bytes);
    if (formClass == kClassWord && (pair[0] & kByteSwap)) reverseBytes(out, 2);
    if (formClass == kClassDword) {
        if (pair[0] & kByteSwap) reverseBytes(out, 4);
        if (pair[0] & kWordSwap) swapPairs(out, 4);
    }
    return 1;
}

PLC_OVERRIDABLE DWORD ExpConvertRecDefPLC2Project(BYTE* in, void* out, sDISPFORMAT* display, BYTE* pair, int code) {
    if (in == nullptr || out == nullptr || display == nullptr || pair == nullptr) return 0;
    const BYTE formClass = classOf(pair);
    if (const auto hook = driverDescription().hooks.specialRecipe) {
        DWORD value = 0;
        if (hook(in, value, *display, pair, code, false)) {
            put<DWORD>(static_cast<BYTE*>(out), value);
            return 1;
        }
    }
    if (formClass == kClassBit) {
        put<DWORD>(static_cast<BYTE*>(out), (in[0] >> (pair[1] % 32 % 8)) & 1);
        return 1;
    }
    if (formClass == kClassAscii) {
        const int length = pair[1];
        auto* text = static_cast<BYTE*>(out);
        std::memcpy(text, in, length);
        if (pair[0] & kWordSwap) swapPairs(text, length);
        if (pair[0] & kByteSwap) reverseBytes(text, length);
        text[length] = 0;
        return 1;
    }
    if (formClass > kClassDword) return formClass;
    const int bytes = widthOfClass(formClass);
    BYTE raw[4] = {};
    std::memcpy(raw, in, bytes);
    if (formClass == kClassWord && (pair[0] & kByteSwap)) reverseBytes(raw, 2);
    if (formClass == kClassDword) {
        if (pair[0] & kWordSwap) swapPairs(raw, 4);
        if (pair[0] & kByteSwap) reverseBytes(raw, 4);
    }
    DWORD value = get<DWORD>(raw);
    value = pair[1] == kBcd ? fromBcd(value, bytes) : static_cast<DWORD>(extend(value, bytes, pair[1] == kSigned));
    if (scaled(*display)) value = ScaleValue(value, *display, floatScaling(pair));
    put<DWORD>(static_cast<BYTE*>(out), value);
    return 1;
}

namespace {
constexpr std::size_t kKeySize = 115, kTime = 148, kStatus = 149, kPage = 150, kPageRequest = 184, kLeds = 185,
                      kControl = 186, kAlarmSize = 220, kEmbeddedSetup = 17, kLocalBlock = 4;
}  // namespace

PLC_OVERRIDABLE DWORD ExpConvertProtocParamProject2PLC(BYTE* block, sTARGSETUP* target) {
    if (block == nullptr || target == nullptr) return 0;
    TargetBytes t(*target);
    block[0] = t.byte(kKeySize);
    const auto bit = [](BYTE& byte, int n, bool on) { byte = static_cast<BYTE>(on ? byte | 1 << n : byte & ~(1 << n)); };
    bit(block[1], 0, t.byte(kTime) != 0);
    bit(block[1], 1, t.byte(kStatus) != 0);
    bit(block[1], 2, t.byte(kPage) != 0);
    bit(block[2], 0, t.byte(kPageRequest) != 0);
    bit(block[2], 1, t.byte(kControl) != 0);
    block[3] = t.byte(kLeds);
    return ExpConvertLocalProtocParamProject2PLC(block + kLocalBlock, reinterpret_cast<uPLCSETUP*>(t.at(kEmbeddedSetup)),
                                                 nullptr);
}

PLC_OVERRIDABLE DWORD ExpConvertProtocParamPLC2Project(BYTE* block, sTARGSETUP* target) {
    if (block == nullptr || target == nullptr) return 0;
    TargetBytes t(*target);
    t.setByte(kAlarmSize, 32);
    t.setByte(kKeySize, block[0]);
    t.setByte(kLeds, block[3]);
    t.setByte(kTime, (block[1] & 1) ? 8 : 0);
    t.setByte(kStatus, (block[1] & 2) ? 2 : 0);
    t.setByte(kPage, (block[1] & 4) ? 2 : 0);
    t.setByte(kPageRequest, (block[2] & 1) ? 2 : 0);
    t.setByte(kControl, (block[2] & 2) ? 2 : 0);
    for (const std::size_t at : {263u, 306u, 340u, 374u}) t.setByte(at, 0);
    return ExpConvertLocalProtocParamPLC2Project(block + kLocalBlock, reinterpret_cast<uPLCSETUP*>(t.at(kEmbeddedSetup)),
                                                 nullptr);
}

PLC_OVERRIDABLE DWORD ExpConvertCommParamProject2PLC(BYTE* out, BYTE* in) {
    if (out == nullptr || in == nullptr) return 0;
    *out = *in;
    return 1;
}

PLC_OVERRIDABLE DWORD ExpConvertCommParamPLC2Project(BYTE* in, BYTE* out) {
    if (out == nullptr || in == nullptr) return 0;
    *out = *in;
    return 1;
}

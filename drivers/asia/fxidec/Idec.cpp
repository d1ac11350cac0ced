// The IDEC members' values and setup over the FX table set.
#include "Idec.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "plcframework/AddressLayout.h"
#include "plcframework/DriverTables.h"
#include "plcframework/FormatTests.h"
#include "plcframework/Limits.h"
#include "tagFIELDREC.h"

namespace plc::asia {
namespace {

constexpr DWORD kValueMask = 0x3FFF;
constexpr int kWordClass = 2;
constexpr std::size_t kLimitTextMax = 49;
constexpr std::size_t kTerminatorByte = 3;
constexpr int kDecimalBase = 2, kHexBase = 3;

int baseOf(const sDISPFORMAT& d) { return (d.flags & kDispBaseMask) >> kDispBaseShift; }
bool isSigned(const sDISPFORMAT& d) { return (d.flags & kDispSigned) != 0; }
bool fixedDecimals(const sDISPFORMAT& d) {
    return d.displayType == 0 && baseOf(d) == kDecimalBase && (d.flags & kDispFixedPoint) && d.decimals > 0;
}

// The text's digits with the point taken out and exactly `decimals` digits
// after where it stood (a text without a point has none after it: zeros).
std::string withoutPoint(std::string text, int decimals) {
    std::size_t point = text.find('.');
    if (point == std::string::npos) point = text.size();
    std::string tail = point < text.size() ? text.substr(point + 1) : std::string();
    tail.resize(static_cast<std::size_t>(decimals), '0');
    for (char& c : tail)
        if (!std::isdigit(static_cast<unsigned char>(c))) c = '0';
    return text.substr(0, point) + tail;
}

void copyOut(const std::string& out, char* text, std::size_t size) {
    if (text == nullptr || size == 0) return;
    const std::size_t length = std::min(out.size(), size - 1);
    std::memcpy(text, out.data(), length);
    text[length] = '\0';
}

void pack(const uPLCSETUP& s, BYTE* record) { record[0] = s.bytes[kTerminatorByte] != 0 ? 1 : 0; }
void unpack(const BYTE* record, uPLCSETUP& s) { s.bytes[kTerminatorByte] = record[0] != 0 ? 1 : 0; }

// A new field takes the first format its type may use, starting from the
// area's preferred one, is unsigned, names no byte of a word, and its
// limits are those of that format.
void fieldAddressDefaults(tagFIELDREC& field, const uPLCSETUP* setup) {
    const WORD model = setup ? ModelOf(setup) : GetDefaultModel();
    const WORD area = AddressArea(field.address);
    const WORD format = FindAllowedDataFormat(model, field.display.displayType, GetAreaDefaultFormat(model, area),
                                              area, field.fieldClass, 0);
    if (format != 0) SetAddressFormat(field.address, format);
    field.display.flags &= static_cast<BYTE>(~kDispSigned);
    DWORD maximum = 0, minimum = 0;
    ParseMaxMinText(field.display, maximum, nullptr, field.address, kLimitMaximum);
    ParseMaxMinText(field.display, minimum, nullptr, field.address, kLimitMinimum);
    field.display.maximum = maximum;
    field.display.minimum = minimum;
    SetAddressByteIndex(field.address, 0);
}

WORD modelOf(const _tagDEFIELD& context) { return ModelOf(&context.nodeSetup); }

void offsetText(const _tagDEFIELD& context, const uPLCADR& address, char* text, std::size_t size) {
    copyOut(OffsetText(modelOf(context), AddressArea(address), AddressOffset(address)), text, size);
}

bool readOffset(const _tagDEFIELD& context, const uPLCADR& address, const char* text, std::int64_t& offset) {
    if (text == nullptr) return false;
    const WORD model = modelOf(context), area = AddressArea(address);
    const std::string input(text, strnlen(text, kLimitTextMax));
    char* end = nullptr;
    const long long number = std::strtoll(input.c_str(), &end, GetAreaOffsetRadix(model, area));
    if (end == input.c_str()) return false;
    const auto found = OffsetOfTextNumber(model, area, number);
    if (!found) return false;
    offset = *found;
    return true;
}

}  // namespace

Formats IdecFormats() {
    const BYTE fp = kBase2, sc = kScalingTypes;
    return {{
        {},
        MakeFormat(0, 0),                                       // BIT
        MakeFormat(1, 1, false, false, false, fp, sc),          // BYTE(Bin)
        MakeFormat(1, 1, true, false, false, fp, sc),           // BYTE(BCD)
        MakeFormat(2, 2, false, false, true, fp, sc),           // WORD(Bin)
        MakeFormat(2, 2, true, false, true, fp, sc),            // WORD(BCD)
        MakeFormat(4, 3, false, false, true, fp, sc),           // DBLE WORD(Bin)
        MakeFormat(4, 3, true, false, true, fp, sc),            // DBLE WORD(BCD)
        MakeFormat(0, 4),                                       // ASCII
        MakeFormat(2, 2, false, false, false, 0, 0, {0, 1, kTimerCounterForm, 3}),  // timer/counter
        MakeFormat(0, 0), MakeFormat(0, 0), MakeFormat(0, 0), MakeFormat(0, 0), MakeFormat(0, 0),
    }};
}

DWORD ParseTimerCounterLimit(const sDISPFORMAT& d, WORD form, const char* text, int action) {
    if (form != kTimerCounterForm) return 0;
    if (action == kLimitMaximum) return ThisMember().timerCounterMax;
    if (action != kLimitConvert) return 0;
    std::string input = text ? std::string(text, strnlen(text, kLimitTextMax)) : std::string();
    int radix = 10;
    if (d.displayType == 0) {
        if (fixedDecimals(d)) input = withoutPoint(std::move(input), d.decimals);
        if (baseOf(d) == kHexBase) radix = 16;
    }
    const DWORD value = isSigned(d) ? static_cast<DWORD>(std::strtoll(input.c_str(), nullptr, radix))
                                    : static_cast<DWORD>(std::strtoull(input.c_str(), nullptr, radix));
    return value & kValueMask;
}

void FormatTimerCounterLimit(const sDISPFORMAT& d, WORD form, DWORD value, char* text, std::size_t size) {
    if (form != kTimerCounterForm) {
        copyOut({}, text, size);
        return;
    }
    value &= kValueMask;
    char digits[24] = {};
    if (d.displayType == 0 && baseOf(d) == kHexBase) std::snprintf(digits, sizeof digits, "%X", value);
    else std::snprintf(digits, sizeof digits, "%u", value);
    std::string out = digits;
    if (fixedDecimals(d)) {
        const std::size_t decimals = d.decimals;
        if (out.size() <= decimals) out.insert(0, decimals + 1 - out.size(), '0');
        out.insert(out.size() - decimals, ".");
    }
    copyOut(out, text, size);
}

bool ConvertTimerCounterMaxMin(BYTE* block, sDISPFORMAT& d, int formClass, int code, bool toImage) {
    if (formClass != kWordClass || code != kTimerCounterForm) return false;
    WORD pair[2] = {};
    if (toImage) {
        pair[0] = static_cast<WORD>(d.minimum & kValueMask);
        pair[1] = static_cast<WORD>(d.maximum & kValueMask);
        std::memcpy(block, pair, sizeof pair);
    } else {
        std::memcpy(pair, block, sizeof pair);
        d.minimum = pair[0];
        d.maximum = pair[1];
    }
    return true;
}

// The panel reads a recipe's timer/counter value most significant byte first.
bool ConvertTimerCounterRecDef(BYTE* image, DWORD& value, const sDISPFORMAT&, const BYTE* pair, int code,
                               bool toImage) {
    if ((pair[0] & 0x3F) != kWordClass || code != kTimerCounterForm) return false;
    if (toImage) {
        const DWORD v = value & kValueMask;
        image[0] = static_cast<BYTE>(v >> 8);
        image[1] = static_cast<BYTE>(v);
    } else {
        value = static_cast<DWORD>(image[0]) << 8 | image[1];
    }
    return true;
}

void IdecNewFieldDefaults(DriverDescription& d) { d.hooks.fieldAddressDefaults = fieldAddressDefaults; }

void IdecSetup(DriverDescription& d) {
    IdecNewFieldDefaults(d);
    d.hooks.parseSpecialLimit = ParseTimerCounterLimit;
    d.hooks.formatSpecialLimit = FormatTimerCounterLimit;
    d.hooks.specialMaxMin = ConvertTimerCounterMaxMin;
    d.hooks.specialRecipe = ConvertTimerCounterRecDef;
    d.hooks.packProtocolParams = pack;
    d.hooks.unpackProtocolParams = unpack;
    d.variants.address.maskBitZero = true;
    d.pageHooks.offsetText = offsetText;
    d.pageHooks.readOffset = readOffset;
}

}  // namespace plc::asia

// Yokogawa address texts: "D" (or "I" for the alarm and mode areas) and a
// register number, which the parser splits into channel, setpoint group and
// parameter; the text written shows the parameter alone ("D5"), the other
// numbers having controls of their own. A bit text follows a blank.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "Yokogawa.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/AddressText.h"
#include "plcframework/DriverTables.h"
#include "plcframework/FormatTests.h"
#include "plcframework/PluginModule.h"
#include "TextNumbers.h"

namespace plc::yokogawa {
namespace {

using namespace textnumbers;

// Turns address texts into areas, parameters and bits, and back. ParseYokogawaAddress cleans the
// text and offers it to one area after another; parseInArea matches the prefix, splits the
// register number and tests the parameter. The address is written only after an area has accepted
// the text, so a refused text leaves it untouched. RegisterNumber and SplitRegisterNumber hold the
// numbering rules, which the neutral address conversions share. Input is read up to this many
// characters and the rest is ignored.
constexpr std::size_t kMaxInputText = 255;

// The values follow the member order of Parameter: parameter, channel, group. All three are WORDs,
// so a swapped pair would still compile.
Parameter parameterOf(const uPLCADR& a) {
    return {static_cast<WORD>(AddressOffset(a)), static_cast<WORD>(AddressFieldValue(a, AddressField::Channel)),
            static_cast<WORD>(AddressFieldValue(a, AddressField::SetpointGroup))};
}

struct Parsed {
    WORD format, bit;
    Parameter place;
};

std::optional<Parsed> parseInArea(std::string_view work, WORD model, const uPLCADR& address, WORD area, int width,
                                  bool special) {
    WORD format = special ? GetAreaDefaultFormat(model, area) : AddressFormat(address);
    std::string prefix = GetAreaPrefixText(model, area, format, true);
    // Two prefix texts are accepted: the second is fetched when the first is empty or does not
    // match.
    if (prefix.empty() || !work.starts_with(prefix)) prefix = GetAreaPrefixText(model, area, format, false);
    if (prefix.empty() || !work.starts_with(prefix)) return std::nullopt;
    std::string_view rest = work.substr(prefix.size());
    // Starts from what the address already holds, so a part that the text does not name keeps its
    // value.
    Parsed p{format, AddressBitField(address), parameterOf(address)};
    if (GetAreaMinOffset(model, area) != GetAreaMaxOffset(model, area)) {
        const auto number = ReadNumber(rest, GetAreaOffsetRadix(model, area));
        if (!number) return std::nullopt;
        p.place = SplitRegisterNumber(area, *number, p.place);
    } else {
        // An area with a single parameter needs no number in its text, so its only parameter is
        // filled in.
        p.place.parameter = static_cast<WORD>(GetAreaMinOffset(model, area));
    }
    if (!rest.empty() && rest.front() != GetBitSeparatorChar(model)) return std::nullopt;
    // A format that the area cannot show does not refuse the text; the area's default format
    // replaces it.
    if (!IsAreaFormatSupported(model, kDisplayNumeric, p.format, area, kFieldClassOrdinary))
        p.format = GetAreaDefaultFormat(model, area);
    if (special && !IsAreaAvailableSpecial(model, area)) return std::nullopt;
    const int mask = special ? kMaskFitValue | kMaskReadWrite : kMaskFitValue;
    const LONG parameter = p.place.parameter;
    // Used as a test, not to move the offset: the parameter is accepted only if it comes back
    // unchanged.
    if (SpinAreaOffset(model, parameter, special ? WORD{kAscii} : p.format, area, width, mask, 2) != parameter)
        return std::nullopt;
    const int element = GetAreaElementSize(model, area);
    if (element == 0 || !IsAreaFormatSupported(model, kDisplayNumeric, kBit, area, kFieldClassOrdinary)) return p;
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    const auto number = ReadNumber(rest, 16);
    // Without a readable bit number the address keeps its earlier bit field, and the same happens
    // when no bit text matches below.
    if (!number) return p;
    // One-byte elements offer bit fields 1 to 8; the second limit stops wider elements at 16.
    for (int k = 1; k <= 8 * element && k <= 16; ++k)
        if (BitTextValue(static_cast<UINT>(k)) == number) {
            p.bit = static_cast<WORD>(k);
            break;
        }
    return p;
}

}  // namespace

// In the setpoint areas channel 2, group 3, parameter 5 gives 200 + 30 + 5 = 235. In the default
// areas channel 6, parameter 13 gives 613 and the group is dropped, as are channel and group in
// the first two areas.
DWORD RegisterNumber(WORD area, const Parameter& p) {
    switch (area) {
    case kOperationData:
    case kSystem: return p.parameter;
    case kSetpointGroup:
    case kBundleSetpoint: return p.channel * 100u + p.group * 10u + p.parameter;
    default: return p.channel * 100u + p.parameter;
    }
}

// Not an exact inverse of RegisterNumber: some areas derive or fix the channel instead of reading
// it from the number. Ranges are not checked here.
Parameter SplitRegisterNumber(WORD area, DWORD r, Parameter kept) {
    // Wraps any number into channels 1 to 4, with multiples of four giving 4 rather than 0: 5
    // gives 1 and 8 gives 4.
    const auto channelOfFour = [](DWORD n) { return static_cast<WORD>(n % 4 == 0 ? 4 : n % 4); };
    Parameter p = kept;
    switch (area) {
    case kOperationData:
        p.parameter = static_cast<WORD>(r);
        p.channel = channelOfFour(r);
        break;
    case kSystem: p.parameter = static_cast<WORD>(r); break;
    case kSetpointGroup:
    case kBundleSetpoint:
        // For 235 the setpoint group area yields channel 2, then group 35 / 10 = 3 and parameter
        // 5. The bundle area ignores the hundreds, so 35 and 535 both mean channel 5.
        p.channel = area == kSetpointGroup ? channelOfFour(r / 100) : WORD{5};
        p.group = static_cast<WORD>(r % 100 / 10);
        p.parameter = static_cast<WORD>(r % 10);
        break;
    case kBundleOpParams:
    case kBundleSetup:
        // The channel is fixed, so 13 and 1013 name the same parameter.
        p.channel = 10;
        p.parameter = static_cast<WORD>(r % 1000);
        break;
    default:
        p.channel = static_cast<WORD>(r / 100);
        p.parameter = static_cast<WORD>(r % 100);
        break;
    }
    // Clears a group left over from an address that was in a setpoint area before.
    if (area != kSetpointGroup && area != kBundleSetpoint) p.group = 0;
    return p;
}

BOOL ParseYokogawaAddress(const char* text, const uPLCSETUP* setup, uPLCADR* address, int width, int special) {
    if (text == nullptr || address == nullptr) return FALSE;
    std::string work(text, strnlen(text, kMaxInputText));
    // For a text of blanks alone the search finds nothing and returns the largest size; the
    // minimum turns this into erasing the whole text, which is then refused as empty.
    work.erase(0, std::min(work.find_first_not_of(' '), work.size()));
    std::transform(work.begin(), work.end(), work.begin(), [](unsigned char c) { return std::toupper(c); });
    if (work.empty()) return FALSE;
    const WORD model = ModelOf(setup), current = AddressArea(*address);
    // Step 0 stands for the current area, which is tried first because many areas share the prefix
    // "D" and the first match wins. An address without a valid area starts at area 1.
    for (WORD step = current >= 1 && current <= kAreaCount ? 0 : 1; step <= kAreaCount; ++step) {
        const WORD area = step == 0 ? current : step;
        const auto p = parseInArea(work, model, *address, area, width, special != 0);
        if (!p) continue;
        // The CPU id stays: it is no part of the text.
        SetAddressArea(*address, area);
        SetAddressFormat(*address, p->format);
        SetAddressOffset(*address, p->place.parameter);
        SetAddressBitField(*address, p->bit);
        SetAddressFieldValue(*address, AddressField::Channel, p->place.channel);
        SetAddressFieldValue(*address, AddressField::SetpointGroup, p->place.group);
        return TRUE;
    }
    return FALSE;
}

BOOL FormatYokogawaAddress(char* text, std::size_t size, const uPLCSETUP* setup, const uPLCADR* address, int, int) {
    if (text == nullptr || size == 0 || address == nullptr) return FALSE;
    // Each refusal from here on leaves an empty text behind.
    text[0] = '\0';
    const WORD model = ModelOf(setup), area = AddressArea(*address), format = AddressFormat(*address);
    std::string out = GetAreaPrefixText(model, area, format, true);
    if (out.empty()) out = GetAreaPrefixText(model, area, format, false);
    if (out.empty()) return FALSE;
    if (GetAreaMinOffset(model, area) != GetAreaMaxOffset(model, area)) out += std::to_string(AddressOffset(*address));
    const int element = GetAreaElementSize(model, area);
    const WORD bit = AddressBitField(*address);
    // A bit field beyond the element is left out of the text instead of refusing the address.
    if (format == kBit && bit >= 1 && bit <= 8 * element)
        out += GetBitSeparatorChar(model) + LoadDriverString(kBitTextBase + bit);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::toupper(c); });
    // The terminator needs a place too: "D12" requires a size of at least 4.
    if (out.size() >= size) return FALSE;
    std::memcpy(text, out.c_str(), out.size() + 1);
    return TRUE;
}

}  // namespace plc::yokogawa

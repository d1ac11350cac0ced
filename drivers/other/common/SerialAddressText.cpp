/*
 * Supplies the steps from which a plug-in builds its address reader: normalise the text, read the
 * number, test it against the area's range, read a bit suffix, then store the result. The readers
 * work on a position that the caller passes along, and each picks up where the previous one
 * stopped. Formats, areas and limits come from the loaded driver's description and tables, so the
 * same steps serve different controllers.
 */
#include "SerialAddressText.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "plcframework/AddressLayout.h"
#include "plcframework/DriverTables.h"
#include "plcframework/PluginModule.h"
#include "win32/resources.h"

namespace plc::serialtext {

namespace {
constexpr UINT kBitTexts = 1000;
constexpr BYTE kValueFields = 0x05;  // numeric and ASCII fields
}  // namespace

// The text must not be null. Only leading blanks go; trailing ones stay for the later steps to
// handle.
std::string Normalised(const char* text) {
    while (*text == ' ') ++text;
    std::string upper;
    for (const char* c = text; *c != '\0' && upper.size() < 64; ++c)
        upper += static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
    return upper;
}

// Stops after nine digits, leaving a tenth at the position for the caller to find. The value is
// reset to 0 even when no digit follows.
bool ReadDecimal(const std::string& text, std::size_t& at, std::int64_t& value) {
    const std::size_t start = at;
    value = 0;
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) && at - start < 9)
        value = value * 10 + (text[at++] - '0');
    return at != start;
}

bool AllowedForValues(WORD area, WORD format) {
    const DriverDescription& d = driverDescription();
    if (format == 0 || format > d.formatCount || area == 0 || area > d.areaCount) return false;
    // The table is a flat grid with one row per format and areaCount + 1 columns, because ids
    // start at 1 and column 0 stays unused.
    return (d.formatAreas[format * (d.areaCount + 1u) + area].displayTypes & kValueFields) != 0;
}

bool NumericBitsAllowed(WORD area) {
    const DriverDescription& d = driverDescription();
    if (area == 0 || area > d.areaCount) return false;
    return (d.formatAreas[FormatBit() * (d.areaCount + 1u) + area].displayTypes & 0x01) != 0;
}

bool OffsetInRange(WORD model, WORD area, std::int64_t offset, int width, bool blockForm) {
    std::int64_t top = blockForm ? GetAreaValidMaxOffset(model, area) : GetAreaMaxOffset(model, area);
    const std::int64_t element = GetAreaElementSize(model, area);
    // The last start offset moves down so that the whole block fits: 8 bytes over 2-byte elements
    // need 4 elements, so a top of 100 becomes 97. The test for a positive size also prevents a
    // division by zero.
    if (blockForm && element > 0 && width > element) top -= (width + element - 1) / element - 1;
    const std::int64_t bottom = blockForm ? GetAreaValidMinOffset(model, area) : GetAreaMinOffset(model, area);
    return offset >= bottom && offset <= top;
}

std::string BitText(int position) {
    char text[16] = {};
    LoadString(PluginModule(), kBitTexts + static_cast<UINT>(position), text, sizeof text);
    return text;
}

int BitPositionOfSuffix(const std::string& suffix, int bits) {
    char* end = nullptr;
    const unsigned long value = std::strtoul(suffix.c_str(), &end, 16);
    // A suffix without hexadecimal digits also converts to 0, so only the end pointer tells it
    // from a real zero.
    if (end == suffix.c_str()) return 0;
    for (int position = 1; position <= bits && position <= 16; ++position) {
        const std::string text = BitText(position);
        if (!text.empty() && std::strtoul(text.c_str(), nullptr, 16) == value) return position;
    }
    return 0;
}

WORD ElementFormat(WORD model, WORD area) {
    switch (GetAreaElementSize(model, area)) {
    case 1: return FormatByte();
    case 2: return FormatWord();
    default: return FormatDoubleWord();
    }
}

// Without a suffix the bit is left as the caller passed it. With an unknown one it becomes 0 and
// the format stays unchanged.
bool ReadBitSuffix(const std::string& text, std::size_t at, WORD model, WORD area, int bits, WORD& format, WORD& bit) {
    while (at < text.size() && text[at] == ' ') ++at;
    if (at < text.size() && text[at] == '.') {
        bit = static_cast<WORD>(BitPositionOfSuffix(text.substr(at + 1), bits));
        if (bit == 0) return false;
        format = FormatBit();
    } else if (format == FormatBit()) {
        format = ElementFormat(model, area);
    }
    return true;
}

void StoreAddress(uPLCADR& address, WORD area, WORD format, DWORD offset, WORD bit) {
    SetAddressArea(address, area);
    SetAddressFormat(address, format);
    SetAddressOffset(address, offset);
    SetAddressBitField(address, bit);
    SetAddressByteIndex(address, 0);
}

bool CopyOut(const std::string& text, char* out, std::size_t size) {
    if (out == nullptr || size == 0) return false;
    // Equal sizes already fail, because the terminator needs a byte of its own. The output then
    // becomes an empty string rather than a cut address.
    if (text.size() >= size) {
        out[0] = '\0';
        return false;
    }
    std::memcpy(out, text.c_str(), text.size() + 1);
    return true;
}

}  // namespace plc::serialtext

// The EtherNet/IP CIP plug-in: a controller value is a named tag of the
// project's tag table; the address names its data type (the framework's
// area), an array index (the offset), a bit and a byte select, and the panel
// address record carries the tag's index for the panel to resolve.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "plcframework/DriverDescription.h"
#include "win32/exports.h"

namespace plc::cip {

enum Format : WORD { kBit = 1, kByteBin, kByteBcd, kWordBin, kWordBcd, kDwordBin, kDwordBcd, kAscii, kFloat };
inline constexpr WORD kFormatCount = 14;

enum DataType : WORD {
    kBoolean = 1, kBitArray, kShortInteger, kInteger, kLongInteger, kReal, kTimerCtl, kTimerPreset, kTimerActual,
    kCounterCtl, kCounterPreset, kCounterActual, kControlCtl, kControlLen, kControlPos,
    kBooleanArray = 16, kTimerCtlArray = 22, kControlPosArray = 30,
    kStringLenArray = 31, kStringDataArray, kStringLen, kStringData,
};
inline constexpr WORD kTypeCount = 34;
// The array form of scalar type t (1 to 15) is t + 15.
inline constexpr WORD kArrayStep = 15;
inline constexpr WORD kHighestIndex = 10000;
inline constexpr std::size_t kIpByte = 3, kSlotByte = 7;

struct TypeRow {
    const char* prefix;
    BYTE panelCode;
    BYTE elementSize;  // 0: a single bit
    BYTE wordSize;
    WORD preferredFormat;
    bool array;
};
// The row of a data type; null outside 1 to 34.
const TypeRow* TypeOf(WORD type);

DriverDescription CipDescription();
void SetCipDatagrams(DriverDescription& description);
void SetCipSetup(DriverDescription& description);
// The controller's address text: "192.168.  0. 10 Slot 2".
void AddressTextOfNode(const uPLCSETUP& setup, char* text, std::size_t size);

BOOL FormatCipAddress(char* text, std::size_t size, const uPLCSETUP* setup, const uPLCADR* address, int width,
                      int indexUsage);
BOOL ParseCipAddress(const char* text, const uPLCSETUP* setup, uPLCADR* address, int width, int indexUsage);

// One tag line of a controller tag export: "TAG", scope, name, description,
// data type with at most one bracket group.
struct TagLine {
    std::string scope;
    std::string name;
    std::string type;  // without its bracket group
    bool array = false;
};
// The fields of a line (a run of printable characters); nullopt for a line
// that is no tag line or whose data type has more than one dimension.
std::optional<TagLine> ReadTagLine(std::string_view line, bool semicolonHead);
// Calls `take` for each line of the text (runs of printable characters, tabs
// read as blanks), never reading past `length`.
template <typename Take>
void ForEachTextLine(const char* text, std::size_t length, Take take) {
    std::string line;
    for (std::size_t i = 0; i <= length; ++i) {
        const unsigned char c = i < length ? static_cast<unsigned char>(text[i]) : 0;
        if (c >= 32 || c == '\t') {
            line += c == '\t' ? ' ' : static_cast<char>(c);
            continue;
        }
        if (!line.empty()) take(std::string_view(line));
        line.clear();
    }
}

// The tags one tag line gives: member suffix and data type of each.
struct TagMember {
    const char* suffix;
    WORD type;
    WORD format;
};
// The members of a mapped data type text (a scalar type is one member with
// no suffix); 0 for a text the import does not know. `stringLengthFormat`:
// the format of a string's length tag.
std::size_t TagMembers(std::string_view type, bool array, WORD stringLengthFormat, TagMember (&out)[3]);

sP32TAG* ParseCipTagFile(const char* text, std::size_t length, const uPLCSETUP* setup, sP32TAG* block, LONG& count,
                         BYTE option);

}  // namespace plc::cip

// The controller's IP address and slot for the host's lists: "192.168.  0. 10 Slot 2".
WIN32_EXPORT void ExpGetPLCNodeStringAsIP(uPLCSETUP* setup, char* text);
WIN32_EXPORT BOOL ExpUseTagforAllFormats();

// The table-driven Asian family: controllers whose addresses are written as
// an area prefix from a prefix table, the offset in the area's radix and an
// optional bit part after a separator. A member names its tables (models,
// areas per model, formats, where a format may stand, prefixes) and every way
// it differs from the others as a named setting; AsiaDescription builds the
// framework's description from them. Family code reads the settings and never
// asks which member it serves.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <span>

#include "plcframework/DriverDescription.h"
#include "plcframework/FormatAreaTable.h"

namespace plc::asia {

// Format ids of every member.
enum Format : WORD { kBit = 1, kByte, kByteBcd, kWord, kWordBcd, kDword, kDwordBcd, kAscii, kFloat, kSpecial2 };

inline constexpr WORD kMaxModels = 10;
inline constexpr WORD kMaxAreas = 27;
inline constexpr WORD kFormatCount = 14;

// The address members the family runs on.
enum class AddressMember : BYTE {
    Long12,  // node, format, area, 32-bit offset at 5, 1-based bit at 9, byte position at 11
    Long10,  // node, format, area, 16-bit offset at 5, 1-based bit at 7, byte position at 9
    Long10Cpu,  // Long10 with a one-byte area at 3 and a CPU id at 4 (the block)
};

// What a number after the separator names when it matched a bit text and
// the format is not BIT.
enum class BitPartRule : BYTE {
    BitText,         // a byte position only after a prefix of one value size; else the bit itself
    NumberIsPosition // the number itself is the byte position when the format is narrower than the element
};

// Areas a field may use only when its kind asks for them (usage mask bits).
enum class AreaUse : BYTE { Any, ClockRom, Command };

// One memory area; the per-model columns are indexed by model id (0 unused).
struct AreaRow {
    BYTE elementSize = 0;        // 0 bit area, 1 byte, 2 word
    WORD defaultFormat = kBit;
    BYTE radix = 10;
    std::array<DWORD, kMaxModels + 1> maxOffset{};
    WORD models = 0;             // bit m: the area exists in model m
    WORD specialModels = 0;      // bit m: offered to fields that ask for special areas in model m
    DWORD minOffset = 0;
    DWORD validMaxOffset = 0;    // highest offset a writing field may use; 0: the highest offset
    LONG bias = 0;
    WORD projectCode = 0;
    BYTE wordSize = 2;           // word in which bytes are mirrored
    bool byteSwapped = false;
    BYTE readSpan = 0;           // bytes of an optimised read without a set message length
    WORD writeBlockSize = 0;     // bytes a merged write may span; 0: none
    BYTE access = 0;             // bit t: a field of display type t may read and write
    AreaUse use = AreaUse::Any;
    bool command = false;        // the page reports it as a command (context bit 1 and its name)
};

// The offsets of an area in one model where they differ by model: the full
// range and the part a writing field may use.
struct AreaRange {
    DWORD min = 0, max = 0;
    DWORD rwMin = 0, rwMax = 0;
};
constexpr AreaRange Range(DWORD min, DWORD max) { return {min, max, min, max}; }
constexpr AreaRange Range(DWORD min, DWORD max, DWORD rwMin, DWORD rwMax) { return {min, max, rwMin, rwMax}; }
// Readable only: no offset lies in the writable part.
constexpr AreaRange ReadOnly(DWORD min, DWORD max) { return {min, max, 1, 0}; }
using ModelRanges = std::array<AreaRange, kMaxModels + 1>;

inline constexpr WORD kAllModels = 0x7FE;
// The bits of the models listed.
constexpr WORD ModelSet(std::initializer_list<WORD> ids) {
    WORD mask = 0;
    for (const WORD id : ids) mask = static_cast<WORD>(mask | 1u << id);
    return mask;
}
constexpr bool InModelSet(WORD set, WORD model) { return model < 16 && ((set >> model) & 1u) != 0; }

// Display types and numeric bases as bits of a format-area table entry.
inline constexpr BYTE kNumeric = 0x01, kMessage = 0x02, kAsciiField = 0x04, kBars = 0x18, kGraphics = 0x60;
inline constexpr BYTE kTag = 0x80;  // the tag table's column
inline constexpr BYTE kAsTags = kMessage | kBars | kGraphics | kTag;
inline constexpr BYTE kBase2 = 0x04, kBase3 = 0x08;

using Formats = std::array<FormatEntry, kFormatCount + 1>;
using FormatAreas = std::array<FormatAreaEntry, (kFormatCount + 1) * (kMaxAreas + 1)>;

// Fills a format-area table over the member's areas.
using TableBuilder = FormatAreaTable<(kFormatCount + 1) * (kMaxAreas + 1)>;

// One format: size, neutral class, BCD, float and swap marks, fixed point by
// numeric base, scaling by display type; numericForms: a numeric field's
// display codes by numeric base.
FormatEntry MakeFormat(BYTE size, BYTE projectClass, bool bcd = false, bool isFloat = false, bool swapped = false,
                       BYTE fixedPoint = 0, BYTE scaling = 0, std::array<WORD, 4> numericForms = {0, 1, 2, 3});
inline constexpr BYTE kScalingTypes = 0x19;  // NUMERIC and the two bar graphs

// Bit areas whose address numbers count bits in groups: the last digits of
// a number name the bit inside its group (octal groups: 0-7 of ten, sixteen-bit
// groups: 0-15 of twenty), the digits before them the group.
struct GroupedOffsets {
    BYTE size = 0;   // bits per group; 0: numbers are offsets
    WORD models = 0; // bit m: model m groups
    DWORD areas = 0; // bit a: area a groups
};

struct Member {
    WORD protocol;
    WORD modelCount;
    std::span<const char* const> plcStrings;  // per model, index 0 unused
    std::span<const AreaRow> areas;           // index 0 unused
    std::span<const AreaPrefix> prefixes;
    // A second prefix table for the models in `otherPrefixModels` (bit m: model m).
    std::span<const AreaPrefix> otherPrefixes;
    WORD otherPrefixModels = 0;
    Formats (*formats)() = nullptr;
    FormatAreas (*formatAreas)(WORD areaCount) = nullptr;

    // Models: serial defaults, node range, default and RDA area.
    BYTE baudRate = 7;
    BYTE parity = 0;
    BYTE minNode = 0, maxNode = 255, defaultNode = 0;
    WORD defaultArea = 11;
    char bitSeparator = '.';
    const char* familyText = "";       // head of the controller string, before "-" and the model's
    bool controllerStringLength = true;  // the controller string export answers its length, else 0
    // Per-model offsets by area (index 0 unused); empty: the rows' minOffset and maxOffset.
    std::span<const ModelRanges> ranges;
    // What a model holds otherwise than the member's common values (parity,
    // node, reserved data area, read blocks, area sizes and biases); null: none.
    void (*modelValues)(WORD model, ModelEntry& entry) = nullptr;
    void (*areaValues)(WORD model, WORD area, AreaEntry& entry) = nullptr;

    // Address text.
    AddressMember member = AddressMember::Long12;
    BitPartRule bitPart = BitPartRule::BitText;
    bool exactKindOneFormat = false;  // a prefix of one format matches that format only
    // The number follows the prefix directly: "T 5" is not prefix "T" and 5,
    // where a prefix "t " of its own reads it.
    bool numberFollowsPrefix = false;
    GroupedOffsets groups;
    // Per area (index 0 unused): what the number of an address text lies below
    // the offset, so texts use the controller's own numbering; empty: none.
    std::span<const LONG> textBases;
    // A BYTE field in a word writes its byte position in decimal after the separator ("D10.1").
    bool bytePositionText = false;
    // In a bit area, a field of another format than BIT (or of an ASCII
    // length) starts on a byte: offsets are aligned down, or up when stepped up.
    bool byteAlignedBitAreas = false;
    // A format one model refuses in an area whatever the field; null: none.
    bool (*refusesFormat)(WORD model, WORD format, WORD area) = nullptr;
    // A formatter of the member's own; null: the family's.
    BOOL (*formatAddress)(char* text, std::size_t size, const uPLCSETUP* setup, const uPLCADR* address, int width,
                          int special) = nullptr;

    // Neutral address: the framework's 16-bit form, else the family's 32-bit byte position.
    bool frameworkConversion = false;
    // Members on the FX panel form (node, area code, 16-bit byte address): the
    // bytes of the code, 2 for a device base code, 1 for a one-byte area code.
    BYTE panelCodeBytes = 2;
    // The address's CPU id (its block) travels in the panel form after the code.
    bool panelCpuByte = false;
    bool formatInNeutral = false;      // byte 6 of the neutral address holds the format id
    // bit m: in model m a bit area's neutral byte lies twice as far from the
    // area's first byte as its controller byte does.
    WORD doubledBitBytes = 0;

    // Read optimisation: with a set message length, at most this many bytes (0: the areas' own limit).
    BYTE setLengthCap = 0;
    bool asciiKeepsBlocksApart = false;  // only formats that are not ASCII share a read block

    // The area descriptor table: whether the member writes one, and whether its header names the
    // model's node range while several controllers are reached.
    bool specialFile = true;
    bool specialFileNodeRange = false;

    std::array<DWORD, 5> capability{};
    WORD defaultPort[kMaxModels + 1] = {};  // setup word at 7; 0: the member has no port

    // The reference page's bit list runs up to this bit.
    BYTE maxBitItems = 32;

    // The highest value of the timer/counter format (the limits a new field takes).
    WORD timerCounterMax = 9999;

    // The member's setup dialog, protocol bytes and page start.
    void (*setup)(DriverDescription& description) = nullptr;
};

// Rows of the Q controllers' bit and word areas (numeric, message and ASCII
// fields read and write them; reads merge up to 58 bytes); per-model highest
// offsets for models 1 to 3.
constexpr AreaRow QBitArea(BYTE radix, std::array<DWORD, kMaxModels + 1> max, WORD code, WORD models = kAllModels,
                           WORD special = kAllModels) {
    return {.elementSize = 0, .defaultFormat = kBit, .radix = radix, .maxOffset = max, .models = models,
            .specialModels = special, .projectCode = code, .readSpan = 58, .access = 0x07};
}
constexpr AreaRow QWordArea(BYTE radix, std::array<DWORD, kMaxModels + 1> max, WORD code, WORD models = kAllModels,
                            WORD special = kAllModels) {
    AreaRow row = QBitArea(radix, max, code, models, special);
    row.elementSize = 2;
    row.defaultFormat = kWord;
    return row;
}
// The Q controllers' prefixes, one per area; the serial driver has the first 17 areas.
inline constexpr AreaPrefix kQPrefixes[] = {
    {"M", 1, 0, 0},   {"SM", 2, 0, 0},  {"L", 3, 0, 0},   {"F", 4, 0, 0},   {"V", 5, 0, 0},   {"S", 6, 0, 0},
    {"X", 7, 0, 0},   {"Y", 8, 0, 0},   {"B", 9, 0, 0},   {"SB", 10, 0, 0}, {"D", 11, 0, 0},  {"SD", 12, 0, 0},
    {"W", 13, 0, 0},  {"SW", 14, 0, 0}, {"TN", 15, 0, 0}, {"CN", 16, 0, 0}, {"Z", 17, 0, 0},  {"TS", 18, 0, 0},
    {"TC", 19, 0, 0}, {"CS", 20, 0, 0}, {"CC", 21, 0, 0},
};

// The Q controllers' formats and where they stand: bit areas are those with
// element size 0, word areas take the numeric formats, `asciiAreas` ASCII.
Formats QFormats();
// The serial members' formats: Q's, with no fixed point or scaling for bytes
// and no format beyond 9.
Formats SerialFormats();
FormatAreas QFormatAreas(std::span<const AreaRow> areas, std::initializer_list<WORD> asciiAreas);

// The member the plug-in was built for (set by AsiaDescription).
const Member& ThisMember();
DriverDescription AsiaDescription(const Member& member);
const AreaRow* RowOf(WORD area);

// The family's address text (installed as the description's hooks).
BOOL ParseAsiaAddress(const char* text, const uPLCSETUP* setup, uPLCADR* address, int width, int special);
BOOL FormatAsiaAddress(char* text, std::size_t size, const uPLCSETUP* setup, const uPLCADR* address, int width,
                       int special);
// An offset as the number of an address text and back: grouped bits and the
// area's text base (direction 0 offset to number, 1 number to offset).
WORD ConvertGroupedOffset(WORD model, WORD area, int direction, DWORD number);
std::int64_t OffsetTextNumber(WORD model, WORD area, DWORD offset);
// The offset a number names; none where the last digits pass the group or
// the offset would lie below 0.
std::optional<DWORD> OffsetOfTextNumber(WORD model, WORD area, std::int64_t number);
// Whether the member numbers texts otherwise than by offset.
bool HasOffsetTextRule();
// The offset as an address text writes it, in the area's radix (upper case).
std::string OffsetText(WORD model, WORD area, DWORD offset);

// SpinAreaOffset with the member's byte alignment in bit areas.
LONG SpinMemberOffset(WORD model, LONG value, WORD format, WORD area, int width, int mask, int step);

// The prefix of an area (kind 0 the general one, kind 1 the one of the format); empty when none.
bool GetAreaPrefixText(WORD model, WORD area, WORD format, int kind, char* text, std::size_t size);

// The byte of a neutral address that an optimised read starts at: the
// controller's byte where the member doubles bit bytes in the neutral form.
DWORD OptimisedBytePosition(const BYTE* panel, const uPLCSETUP* setup);

// The reference page of the family.
void SetAsiaPage(DriverDescription& description, const Member& member);

// The Ethernet member's setup: IP address, port and the slave list.
void EthernetSetup(DriverDescription& description);

}  // namespace plc::asia

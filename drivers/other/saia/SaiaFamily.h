// The SAIA PCD family: controllers whose addresses are an area prefix, for
// data blocks a block number and ":", the offset (a clock element's name in
// the clock area) and a bit, byte or word position after ".". A member names
// its models, its area rows and its formats, and every way it differs from
// the others as a named setting; SaiaDescription builds the framework's
// description from them. Family code reads the settings and never asks which
// member it serves.
#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <span>

#include "plcframework/DriverDescription.h"
#include "plcframework/FormatAreaTable.h"

namespace plc::saia {

// Format ids every member shares (the members differ from 9 on).
enum Format : WORD {
    kBit = 1, kByte, kByteBcd, kWord, kWordBcd, kDword, kDwordBcd, kAscii, kFloat,
    kIeeeFloat = 10, kDwordInverted = 11, kTimeDate = 12,
};

inline constexpr WORD kMaxModels = 3;
inline constexpr WORD kMaxAreas = 46;
inline constexpr WORD kFormatCount = 14;

// Byte 12 of the address: the element of a "Time & Date" field (1 to 8),
// 0 where the field has none.
inline constexpr std::size_t kClockElementByte = 12;
// The clock elements by number, as the clock area's texts name them.
inline constexpr const char* kClockElementNames[] = {
    "", "week-year", "day-week", "year", "month", "day", "hour", "minute", "second",
};
inline constexpr WORD kClockElementCount = 8;

// Display types as bits of a format-area entry; bit 7 is the second table.
inline constexpr BYTE kNumeric = 0x01, kMessage = 0x02, kAsciiField = 0x04, kHorzBar = 0x08, kVertBar = 0x10,
                      kGraphics = 0x20, kTouch = 0x40, kSecond = 0x80;
inline constexpr BYTE kBase2 = 0x04, kBase3 = 0x08;

// Offsets of an area by model (index 0 unused).
struct ModelOffsets {
    std::array<DWORD, kMaxModels + 1> min{};
    std::array<DWORD, kMaxModels + 1> max{};
};
constexpr ModelOffsets Offsets(DWORD min, DWORD max) {
    ModelOffsets o;
    o.min.fill(min);
    o.max.fill(max);
    return o;
}
constexpr ModelOffsets Offsets(DWORD min, std::initializer_list<DWORD> maxByModel) {
    ModelOffsets o;
    o.min.fill(min);
    WORD model = 1;
    for (const DWORD max : maxByModel) o.max[model++] = max;
    return o;
}

inline constexpr WORD kNoModels = 0;
constexpr WORD Models(std::initializer_list<WORD> ids) {
    WORD mask = 0;
    for (const WORD id : ids) mask = static_cast<WORD>(mask | 1u << id);
    return mask;
}

// One memory area.
struct AreaRow {
    const char* prefix = "";       // opens the address text; empty: any text
    BYTE elementSize = 0;          // bytes of an element, 0 for a bit area
    WORD defaultFormat = kBit;
    WORD projectCode = 0;          // area code of the neutral address
    WORD models = 0;               // bit m: offered in model m
    WORD specialModels = 0;        // bit m: offered to special-usage fields in model m
    ModelOffsets offsets;
    std::array<DWORD, kMaxModels + 1> maxBlock{};  // highest second element by model; none: it has none
    bool mirrored = true;          // byte positions mirrored in the register (neutral address)
    BYTE readSpan = 0;             // bytes of an optimised read; 0: not optimised
    BYTE maxReadSpan = 0;          // the most with a set message length; 0: readSpan
    BYTE access = 0;               // bit t: a field of display type t may write
    bool clockNames = false;       // offsets name clock elements; its texts stay lower case
    bool hasClockElement = false;  // a "Time & Date" field names a clock element (byte 12)
};

// The areas the PCD members (serial S-Bus and Ethernet) share: registers,
// counters and timers of 4-byte elements, the bit areas and the clock. The
// members differ in their models and in the spans of their optimised reads.
inline constexpr BYTE kPcdTextWrites = 0x07;  // numeric, message and ASCII fields write
struct PcdReads {
    BYTE registers = 0, maxRegisters = 0, bits = 0;
};
constexpr AreaRow PcdRegister(const char* prefix, WORD code, ModelOffsets offsets, WORD models, PcdReads reads) {
    AreaRow r;
    r.prefix = prefix;
    r.elementSize = 4;
    r.defaultFormat = kDword;
    r.projectCode = code;
    r.models = models;
    r.offsets = offsets;
    r.readSpan = reads.registers;
    r.maxReadSpan = reads.maxRegisters;
    r.access = kPcdTextWrites;
    return r;
}
constexpr AreaRow PcdBits(const char* prefix, WORD code, ModelOffsets offsets, WORD models, BYTE access,
                          PcdReads reads) {
    AreaRow r;
    r.prefix = prefix;
    r.elementSize = 0;
    r.defaultFormat = kBit;
    r.projectCode = code;
    r.models = models;
    r.offsets = offsets;
    r.readSpan = reads.bits;
    r.access = access;
    return r;
}
// The clock's eight elements, named by their texts.
constexpr AreaRow PcdClock(WORD models) {
    AreaRow r;
    r.prefix = "";
    r.elementSize = 1;
    r.defaultFormat = kByteBcd;
    r.projectCode = 9;
    r.models = models;
    r.offsets = Offsets(1, 8);
    r.access = 0x03;
    r.clockNames = true;
    return r;
}

using Formats = std::array<FormatEntry, kFormatCount + 1>;
using FormatAreas = std::array<FormatAreaEntry, (kFormatCount + 1) * (kMaxAreas + 1)>;
using TableBuilder = FormatAreaTable<(kFormatCount + 1) * (kMaxAreas + 1)>;

// One format: size, neutral class, BCD, byte-order flag, and the decimal
// display form a special limit form takes (0: the common one).
FormatEntry MakeFormat(BYTE size, BYTE projectClass, bool bcd = false, bool swapped = false, BYTE fixedPoint = 0,
                       BYTE scaling = 0, WORD decimalForm = 0, bool isFloat = false);

// BIT to ASCII in the panel's byte order, every number scaled with the
// base-2 fixed point, the rest unused; a member adds its own after them.
Formats PlainFormats();

// The formats of the PCD members up to FLOATING POINT (decimal form 128), the
// rest unused; a member adds its own after them.
inline constexpr WORD kPcdFloatForm = 128;
Formats PcdFormats();

// What the neutral address carries behind the framework's node, area code
// and byte offset.
enum class NeutralForm : BYTE {
    Plain,          // nothing: 5 bytes, and the address has no data block
    Block,          // the data block in the word at 4
    BlockAndClock,  // and the clock element of a "Time & Date" field in byte 6
    // 9 bytes: node, area code, a one-byte offset, the tag index the host
    // sets in the word at 3, and the table index in the double word at 5.
    TagIndex,
    // 5 bytes: node, area code, the second element (a base area number) in
    // byte 2 and the byte offset in the word at 3.
    BaseArea,
};

// The address element before the offset.
enum class SecondElement : BYTE {
    Block,       // a data block number (word at 10), written before ":"
    TableIndex,  // a table index up to 1,000,000 (double word at 10), written before "."
};

struct Member {
    WORD protocol = 0;
    WORD modelCount = 0;
    std::span<const char* const> plcStrings;  // per model, index 0 unused
    std::span<const AreaRow> areas;           // index 0 unused
    Formats (*formats)() = nullptr;
    FormatAreas (*formatAreas)() = nullptr;
    std::array<DWORD, 5> capability{};

    // Models: serial defaults, node range.
    BYTE baudRate = 6;
    BYTE parity = 0;
    BYTE dataBits = 1;
    BYTE minNode = 0, maxNode = 255, defaultNode = 0;
    WORD defaultArea = 1;
    char bitSeparator = '.';
    WORD rdaArea = 0;  // area of the reserved data area; 0: the default area
    std::array<BYTE, kRdaElementCount> rdaElements{8, 8, 2, 10, 2, 4, 2, 8, 32};
    std::array<BYTE, kRdaParamCount> rdaParams{0, 0, 0, 50, 0, 100, 0, 0};

    const char* familyText = "";          // head of the controller string, before "-"
    // A word format narrower than the element writes its word position
    // (byte position / 2) after the separator; else its byte position.
    bool wordPositionText = true;
    bool controllerStringLength = false;  // the controller string export answers its length, else 0

    // Formats a member marks specially: the inverted double word (neutral
    // flag bit 6) and the IEEE float (neutral sub-kind 3); 0: none.
    WORD invertedFormat = 0;
    WORD ieeeFormat = 0;
    // Special limit forms: a float read with strtod and shown with 7
    // digits, and a small decimal number with its own range; 0: none.
    WORD floatForm = 0;
    WORD numberForm = 0;
    LONG numberFormMax = 0;

    NeutralForm neutral = NeutralForm::BlockAndClock;
    SecondElement second = SecondElement::Block;

    // Tag import: the bytes of one record the host walks (232: the short
    // record of group, name, address, format and comment texts of 40 bytes
    // each; 1437: the framework's sP32TAG), and the area a type letter
    // outside the family's list names (0: such a line is skipped).
    WORD tagRecordSize = 1437;
    WORD otherLetterArea = 0;
    // The comment is a quoted column of its own (name, type and offset
    // columns may be quoted too, longer texts are cut to 64, 64, 32 and 255
    // characters, and an offset is a number or text opening with "0"); else
    // the comment is the rest of the line.
    bool quotedColumns = false;
    // A tag file of the member's own form (the records its own); null: the
    // family's tag lists. `option` is what the count held on entry.
    void* (*parseTagFile)(const char* text, std::size_t length, const uPLCSETUP* setup, void* block, LONG& count,
                          LONG option) = nullptr;

    // The setup dialog and the page's own settings.
    void (*setup)(DriverDescription& description) = nullptr;
};

// The member the plug-in was built for (set by SaiaDescription).
const Member& ThisMember();
DriverDescription SaiaDescription(const Member& member);
const AreaRow* RowOf(WORD area);

// The clock element range of an area (equal ends: the area has none), and
// the element stepped (0 up, 1 down, other none), wrapping at both ends.
WORD GetClockElementMin(WORD model, WORD area);
WORD GetClockElementMax(WORD model, WORD area);
WORD SpinClockElement(WORD model, WORD value, WORD area, int direction);
// The second element (data block or table index) of an area: its range
// (0 to the highest; none where the highest is 0) and its value.
DWORD HighestSecondElement(WORD model, WORD area);
DWORD SecondElementOf(const uPLCADR& address);
void SetSecondElement(uPLCADR& address, DWORD value);

// Whether the member's addresses keep a clock element in byte 12 (else
// byte 12 may belong to another field, a table index).
bool KeepsClockElements();
// Whether a field of the format in the area names a clock element.
bool UsesClockElement(WORD model, WORD area, WORD format);

// The family's address text (installed as the description's hooks).
BOOL ParseSaiaAddress(const char* text, const uPLCSETUP* setup, uPLCADR* address, int width, int special);
BOOL FormatSaiaAddress(char* text, std::size_t size, const uPLCSETUP* setup, const uPLCADR* address, int width,
                       int special);

// Limits of the special forms (installed as the description's hooks).
DWORD ParseSpecialLimit(const sDISPFORMAT& display, WORD form, const char* text, int action);
void FormatSpecialLimit(const sDISPFORMAT& display, WORD form, DWORD value, char* text, std::size_t size);

// The tag list of the controller's programming software (ExpParseCustomTagFile).
void* ParseSaiaTagList(const char* text, std::size_t length, const uPLCSETUP* setup, void* block, LONG& count);

// The reference page of the family.
void SetSaiaPage(DriverDescription& description);

}  // namespace plc::saia

// The word-area family: controllers whose memory is a set of word (or bit)
// areas named by a prefix, addressed by the ten-byte member (node, format,
// area, offset, bit number from 1, byte position). One table-driven parser
// and one formatter serve every member; what differs between members is a
// named setting of its Member (see the member's own Member.cpp), never a
// switch on the member in family code.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "plcframework/DriverDescription.h"
#include "plcframework/FormatAreaTable.h"

namespace plc::wordarea {

enum Format : WORD { kBit = 1, kByte, kByteBcd, kWord, kWordBcd, kDword, kDwordBcd, kAscii, kFormat9, kFormat10 };
inline constexpr WORD kFormatCount = 14;
inline constexpr WORD kMaxModels = 7;
inline constexpr WORD kMaxAreas = 22;

using Formats = std::array<FormatEntry, kFormatCount + 1>;
using FormatAreas = FormatAreaTable<(kFormatCount + 1) * (kMaxAreas + 1)>;

// Display types as bits of the format-area and write tables.
inline constexpr BYTE kNumericType = 0x01, kMessageType = 0x02, kAsciiType = 0x04, kHorzBarType = 0x08,
                      kVertBarType = 0x10, kGraphicsType = 0x20, kTouchType = 0x40, kTagImport = 0x80;
inline constexpr BYTE kBargraphTypes = kHorzBarType | kVertBarType;
inline constexpr BYTE kDecimalBase = 0x04, kHexBase = 0x08;

// The offsets of an area in one model; an area a model lacks has none.
struct Range {
    DWORD min = 0, max = 0;
    DWORD validMin = 0, validMax = 0;  // the read/write test's range
    bool exists = false;
};
constexpr Range R(DWORD min, DWORD max) { return {min, max, min, max, true}; }
constexpr Range R(DWORD min, DWORD max, DWORD validMin, DWORD validMax) { return {min, max, validMin, validMax, true}; }

// One memory area; per-model columns are indexed by model id (0 unused).
struct AreaRow {
    BYTE elementSize = 2;        // 0: a bit area, whose offset counts bits
    BYTE wordSize = 2;
    WORD defaultFormat = kWord;
    WORD projectCode = 0;        // the image area code
    LONG bias = 0;               // elements added before the image offset is computed
    BYTE radix = 10;
    bool mirrored = false;       // byte and bit positions counted from the word's other end in the image
    bool special = false;        // in the area set of block fields and of the area-default parse
    // 0: an ordinary area; 1 or 2: an area of the first or second command
    // table, which only command fields use (and they only such areas); the
    // page reports an area of the first table as it is left.
    BYTE commandTable = 0;
    bool newFieldsUnsigned = false;  // a new decimal field in the area starts unsigned
    BYTE access = 0;             // bit t: display type t may write
    BYTE readSpan = 60;          // block limit of an optimised read
    DWORD optimizable = 0;       // bit f: format f may join an optimised read
    std::array<Range, kMaxModels + 1> ranges{};
};

// One controller model.
struct ModelRow {
    const char* plcString = "";
    BYTE serial = 0x16;          // the setup's serial byte (baud bits 0-3, 8 data bits bit 4, parity 5-6, stop bit 7)
    BYTE minNode = 0, maxNode = 0, defaultNode = 0;
    WORD area = 1;               // area of new fields and of the reserved data area
    std::array<BYTE, kRdaElementCount> rdaElements{};
    std::array<BYTE, kRdaParamCount> rdaParams{};
};

// What a number after the offset's separator means for an address that is
// not BIT (a BIT address compares it with the bit texts in every member).
enum class SubAddress : BYTE {
    BytePosition,    // below the element size and for a format narrower than the element: the byte position
    WordsCounted,    // the same, but a two-byte format counts words (byte position = 2 x number)
    BitTextMakesBit, // a number equal to a bit text makes the address BIT with that bit
    ByPrefix,        // after a byte or word prefix the byte position, after a BIT or general prefix a bit text
};

struct Member {
    WORD protocol = 0;
    const char* familyText = "";     // head of the controller string
    WORD modelCount = 1;
    WORD defaultModel = 1;
    WORD areaCount = 0;
    std::span<const ModelRow> models;     // index 0 unused
    std::span<const AreaRow> areas;       // index 0 unused
    std::span<const AreaPrefix> prefixes;
    Formats (*formats)() = nullptr;
    void (*formatAreas)(FormatAreas& table) = nullptr;
    // The member's own values of an area in a model, after the row's (the
    // input and output bytes of the small controllers); null: none.
    void (*areaValues)(WORD model, WORD area, AreaEntry& entry) = nullptr;
    // Address text.
    SubAddress subAddress = SubAddress::BytePosition;
    bool bitPartNeedsBit = true;     // the bit part is read only where NUMERIC fields may be BIT
    // The area whose offset is written as the octal digits of four times the
    // offset (and read back digit by digit as octal, then divided by 4); 0: none.
    WORD quarterOctalArea = 0;
    // Reference page.
    BYTE maxBitItems = 16;
    BaseSignRule baseSign = BaseSignRule::OnChange;
    // Areas whose fields show no address text on the page (single places
    // without a prefix); choosing `asciiArea` makes the field an ASCII field (0: none).
    std::span<const WORD> areasWithoutAddressText;
    WORD asciiArea = 0;
    // The page clears the field's read/write flag when its address fails the
    // read/write test (an offset beyond the writable range).
    bool pageClearsAccessOutsideWritable = false;
    std::array<DWORD, 5> capability{};
};

DriverDescription WordAreaDescription(const Member& member);
// Every area mirrors byte and bit positions in the image while set (an image
// written by an older panel driver is read back so); clearing it restores the
// areas' own settings.
void MirrorEveryArea(bool on);
// The block limit of optimised reads in an area, in every model (a limit
// that follows a setup byte).
void SetAreaReadSpan(WORD area, BYTE span);
// The page's hook of the family (command areas, hidden address texts).
void SetWordAreaPage(DriverDescription& d, const Member& member);
const Member& ThisMember();

// The formats every member starts from (the table most members keep).
Formats CommonFormats();

// The address text of the family; the hooks of its description.
BOOL ParseWordAreaAddress(const char* text, const uPLCSETUP* setup, uPLCADR* address, int width, int areaDefault);
BOOL FormatWordAreaAddress(char* text, std::size_t size, const uPLCSETUP* setup, const uPLCADR* address, int width,
                           int areaDefault);

// A float limit text read (or the float's largest and smallest value for
// the maximum and minimum actions), and a float value written as a limit text.
DWORD ParseFloatLimit(const char* text, int action);
std::string FloatLimitText(DWORD bits);

// Offset texts of an area (the quarter-octal numbering included), shared by
// the formatter, the parser and the page's offset edit.
std::string OffsetText(WORD model, WORD area, DWORD offset);
// Reads the offset's digits at the start of `text`; the count of characters
// read goes to `used` (0: none). False when the number does not fit 16 bits.
bool ReadOffsetText(WORD model, WORD area, std::string_view text, std::size_t& used, DWORD& offset);

}  // namespace plc::wordarea

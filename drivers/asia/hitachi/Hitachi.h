// The Hitachi family: H, EH-150, Micro-EH and EHV controllers. One memory
// model serves every member: a model id picks rows of per-model tables (the
// models fall into groups that share their offset ranges), an area index the
// address syntax and limits, and a format id the value width. Addresses of
// the I/O areas carry a master, a unit and a slot number beside the offset.
// A member is its tables and the named settings below; family code never
// asks which member it serves.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>

#include "plcframework/DriverDescription.h"
#include "plcframework/FormatAreaTable.h"

namespace plc::hitachi {

enum Format : WORD {
    kBit = 1, kByte, kByteBcd, kWord, kWordBcd, kDword, kDwordBcd, kAscii, kAsciiInv, kFloat
};
inline constexpr WORD kFormatCount = 14;
inline constexpr WORD kMaxAreas = 36;
inline constexpr WORD kMaxModels = 22;

// The Hitachi member inside uPLCADR.
inline constexpr std::size_t kNodeAt = 0, kFormatAt = 1, kAreaAt = 3, kOffsetAt = 5, kBitAt = 7, kPositionAt = 9,
                             kMasterAt = 10, kUnitAt = 11, kSlotAt = 12;
// The address's parts after the prefix, in the order a text writes them.
enum class Part : BYTE { Master, Unit, Slot };

struct PartRange {
    BYTE min = 0, max = 0;
};

// One memory area.
struct AreaRow {
    BYTE elementSize = 0;  // 0 a bit area (offsets count bits), 2 a word area
    BYTE wordSize = 2;     // bytes of the word in which byte and bit positions count
    WORD defaultFormat = kBit;
    BYTE radix = 10;       // offset and bit radix
    WORD projectCode = 0;
    bool parts = false;    // master, unit and slot numbers
    bool swapped = false;  // bytes mirrored in the panel's word
    DWORD minOffset = 0;
};

struct Member {
    WORD protocol = 0;
    WORD modelCount = 0;
    WORD defaultModel = 1;
    WORD areaCount = 0;
    std::span<const char* const> plcStrings;  // per model, index 0 unused
    std::span<const AreaRow> areas;           // index 0 unused
    std::span<const AreaPrefix> prefixes;     // the order decides which prefix wins
    // Per model and area: whether the area exists, its highest offset, the
    // range of each address part and the offset radix where a model prints
    // it otherwise than the area does.
    bool (*available)(WORD model, WORD area) = nullptr;
    bool (*availableSpecial)(WORD model, WORD area) = nullptr;
    DWORD (*maxOffset)(WORD model, WORD area) = nullptr;
    PartRange (*partRange)(WORD model, WORD area, Part part) = nullptr;
    BYTE (*offsetRadix)(WORD model, WORD area) = nullptr;  // null: the area's
    FormatEntry (*format)(WORD id) = nullptr;
    // Per area, bit t: a field of display type t may write it.
    BYTE (*writeAccess)(WORD area) = nullptr;
    // Per area, bit f: format f may join an optimised read.
    DWORD (*optimizableFormats)(WORD area) = nullptr;
    void (*formatAreas)(FormatAreaTable<(kFormatCount + 1) * (kMaxAreas + 1)>& table) = nullptr;

    // Address text.
    bool offsetHighWord = true;   // offsets beyond 16 bits, their high word at `highWordAt`
    BYTE highWordAt = 13;
    bool floatSuffix = true;      // ".FL" marks a FLOAT in a DWORD's place
    bool dotForms = true;         // "WR0010.5": a bit of a word area as an area of its own
    // Word areas whose BIT texts end in the bit digit, and those that put "." before it.
    std::span<const WORD> bitDigitAreas;
    std::span<const WORD> dottedBitAreas;
    // Bit areas that write a bit of a word ("WR00105" -> "WR0010.5").
    std::span<const WORD> bitOfWordAreas;
    // Which of master, unit and slot an area's addresses carry; null: all
    // three in the areas whose row has parts.
    bool (*hasPart)(WORD area, Part part) = nullptr;
    // A datagram reply gives every item a word, whatever its area.
    bool datagramWordsOnly = false;
    // The message length a datagram keeps to once a host set one above 60.
    WORD longMessageLength = 224;
    // ASCII INV values are read otherwise than in datagrams.
    bool datagramsSkipAsciiInv = false;
    // Areas whose row says so mirror bytes in the panel's word; false: none does.
    bool mirrorsBytes = true;
    // The conversion from the neutral form takes its format byte; false: the
    // address keeps its format (the host converts formats apart).
    bool neutralFormat = true;
    // Per area: bytes a merged write may span; null: none.
    WORD (*writeBlockSize)(WORD area) = nullptr;
    // The formatted offset is as wide as the largest offset of any model, not of the set one.
    bool widthOfAllModels = false;

    // Neutral address: areas whose BIT bytes are mirrored in their word, and
    // the codes their BIT addresses take.
    std::span<const WORD> flippedBitAreas;
    WORD defaultArea = 11;
    const char* familyText = "";
    std::array<DWORD, 5> capability{};
};

const Member& ThisMember();
DriverDescription HitachiDescription(const Member& member);
const AreaRow* RowOf(WORD area);

// The part ranges and the part bytes of an address.
PartRange PartRangeOf(WORD model, WORD area, Part part);
bool AreaHasParts(WORD area);
bool AreaHasPart(WORD area, Part part);
BYTE AddressPart(const uPLCADR& address, Part part);
void SetAddressPart(uPLCADR& address, Part part, BYTE value);
// A part kept within its range: 0 steps up, 1 down, 2 validates; a value
// below the range gives its maximum, above it its minimum.
LONG SpinAreaPart(WORD model, WORD area, Part part, LONG value, int mode);
// The bit of a BIT value in a word area, kept within the element.
LONG SpinBitIndex(WORD model, LONG bit, WORD format, WORD area, int mode);

bool GetAreaPrefixText(WORD model, WORD area, WORD format, bool byFormat, char* text, std::size_t size);
BOOL ParseHitachiAddress(const char* text, const uPLCSETUP* setup, uPLCADR* address, int width, int special);
BOOL FormatHitachiAddress(char* text, std::size_t size, const uPLCSETUP* setup, const uPLCADR* address, int width,
                          int special);

bool InAreas(std::span<const WORD> areas, WORD area);
// A number as address texts and the page write it: digits of the radix, upper case.
std::string RadixText(DWORD value, int radix);

// Area rows: a bit area (offsets count bits) and a word area.
constexpr AreaRow BitArea(WORD code, BYTE radix, bool parts = false, bool swapped = false, DWORD min = 0) {
    return {.elementSize = 0, .wordSize = 2, .defaultFormat = kBit, .radix = radix, .projectCode = code,
            .parts = parts, .swapped = swapped, .minOffset = min};
}
constexpr AreaRow WordArea(WORD code, BYTE radix, bool parts = false, bool swapped = false, DWORD min = 0) {
    return {.elementSize = 2, .wordSize = 2, .defaultFormat = kWord, .radix = radix, .projectCode = code,
            .parts = parts, .swapped = swapped, .minOffset = min};
}

// The clock coding list: the two texts from `firstText` on, the setup's coding chosen.
void ShowClockCodings(HWND combo, UINT firstText, BYTE coding);

// The members' reference page.
void SetHitachiPage(DriverDescription& description);

// The Ethernet members' setup: IP address, port, wait state and clock
// coding, slaves told apart by IP address.
void EthernetSetup(DriverDescription& description);

}  // namespace plc::hitachi

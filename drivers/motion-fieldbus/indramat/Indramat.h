// The Indramat drive and motion-control plug-ins: fixed area tables whose
// address text is an area prefix and the offset, a 6-byte panel record with a
// 32-bit byte offset, and the formats each area allows as lists.
#pragma once

#include <initializer_list>
#include <span>
#include <vector>

#include "plcframework/DriverDescription.h"

namespace plc::indramat {

enum Format : WORD { kBit = 1, kByte, kByteBcd, kWord, kWordBcd, kDword, kDwordBcd, kAscii, kFloat };
inline constexpr WORD kFormatCount = 14;

// Display types as bits of a (format, area) cell.
enum TypeBits : BYTE {
    kNumeric = 0x01, kMessage = 0x02, kAsciiField = 0x04, kHorizontal = 0x08, kVertical = 0x10, kGraphics = 0x20,
    kTouch = 0x40, kTags = 0x80,
};
inline constexpr BYTE kDecimalBase = 1u << 2, kHexBase = 1u << 3;

struct AreaRow {
    const char* prefix;
    WORD code;           // the panel area code
    DWORD low, high;     // offsets
    BYTE size;           // element size in bytes
    WORD format;         // preferred format
    LONG bias = 0;
    bool offered = true;
    bool block = false;  // a block area (reserved data areas)
    BYTE access = 0x7F;  // display types that may write
    DWORD validHigh = 0; // highest read/write offset; 0: the highest offset
};

// The (format, area) cells of a member, filled by lists.
class FormatLists {
public:
    explicit FormatLists(WORD areaCount) : areas_(areaCount), cells_((kFormatCount + 1u) * (areaCount + 1u)) {}
    void types(std::initializer_list<WORD> formats, std::initializer_list<WORD> areas, BYTE bits);
    void bases(std::initializer_list<WORD> formats, std::initializer_list<WORD> areas, BYTE bits);
    const std::vector<FormatAreaEntry>& cells() const { return cells_; }

private:
    WORD areas_;
    std::vector<FormatAreaEntry> cells_;
};

struct Member {
    WORD protocol = 0;
    const char* familyText = "";
    const char* plcString = "";
    BYTE minNode = 1, maxNode = 1;
    WORD rdaArea = 1;
    std::span<const AreaRow> areas;  // rows 1..N (row 0 unused)
    void (*formats)(FormatLists& lists) = nullptr;
    bool resolutions = false;        // setup bytes 3 and 4: position and velocity data resolution
    bool refusesUnknownArea = true;  // a text for an address of no area is refused (else read from area 1)
    bool outsideNodeIsLowest = false; // a node typed outside its range becomes the lowest (else the nearest end)
};

BOOL ParseIndramatAddress(const char* text, const uPLCSETUP* setup, uPLCADR* address, int width, int blockForm);

// The description of a member over its rows.
DriverDescription IndramatDescription(const Member& member);

}  // namespace plc::indramat

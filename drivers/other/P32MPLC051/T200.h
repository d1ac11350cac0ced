// ABB T200 series controllers (central units PS 60/61, PS/PR 62, PS/PR 63) on
// a serial line. 26 memory areas: local and remote binary and word I/O with
// line, substation and slot, coupler words and bits, word and bit flags,
// timers, counters and steps. Address texts name a data number whose last
// two digits are the element inside its group ("MW02,05").
#pragma once

#include <cstddef>
#include <string>

#include "plcframework/DriverDescription.h"
#include "uPLCADR.h"
#include "uPLCSETUP.h"

namespace plc::t200 {

enum Format : WORD { kBit = 1, kByte, kByteBcd, kWord, kWordBcd, kDword, kDwordBcd, kAscii, kSpecialFirst };
inline constexpr WORD kFormatCount = 14;
inline constexpr WORD kModelCount = 3;
inline constexpr WORD kAreaCount = 26;
inline constexpr WORD kWordFlagsPrime = 11;  // "MW'": new fields, reserved data, block addresses
inline constexpr WORD kWordFlags = 14, kSpecialWordFlags = 15;

// The T200 member inside uPLCADR.
inline constexpr std::size_t kLineAt = 10, kSubstationAt = 11, kSlotAt = 12, kAddressSize = 13;

// The parts an I/O address carries after its prefix, in the order a text writes them.
enum class Part : BYTE { Line, Substation, Slot };
struct PartRange {
    BYTE min = 0, max = 0;
};
bool AreaHasPart(WORD area, Part part);
PartRange PartRangeOf(WORD area, Part part);
BYTE AddressPart(const uPLCADR& address, Part part);
void SetAddressPart(uPLCADR& address, Part part, BYTE value);

// The data number an address text shows for an internal offset, and back;
// areas 1 to 8 and models outside 1..3 keep the number as it is.
DWORD DataNumberOfOffset(WORD model, WORD area, DWORD offset);
DWORD OffsetOfDataNumber(WORD model, WORD area, DWORD number);

// The area's prefix for the format: the one of the format's value size
// (specific), else the area's general one. Empty when there is none.
std::string PrefixText(WORD area, WORD format, bool specific);

BOOL ParseT200Address(const char* text, const uPLCSETUP* setup, uPLCADR* address, int width, int blockForm);
BOOL FormatT200Address(char* text, std::size_t size, const uPLCSETUP* setup, const uPLCADR* address, int width,
                       int blockForm);

// The reference page: line, substation and slot, the data number and the bit number.
void SetT200Page(DriverDescription& description);

// Whether two neutral addresses name the same node, line, substation and slot.
bool SameStation(const BYTE* first, const BYTE* second);

// The read datagrams the panel-side driver fetches several fields with.
void SetT200Datagrams(DriverDescription& description);

}  // namespace plc::t200

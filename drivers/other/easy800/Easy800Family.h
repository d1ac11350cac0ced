// The Moeller easy800 control relays: one model, 24 memory areas (inputs,
// outputs, markers, network images, analog values, clock and the two
// function-block switches), addressed by texts that name the slave first
// ("1 MW7 03"). Every area has only a general prefix; an area may carry an
// element (an analog channel, a clock element, a function-block instance)
// in address byte 10, and the function blocks name their offsets as fields.
#pragma once

#include "plcframework/DriverDescription.h"

namespace plc::easy800 {

enum Format : WORD { kBit = 1, kByte, kByteBcd, kWord, kWordBcd, kDword, kDwordBcd, kAscii, kSpecial1 };
inline constexpr WORD kAreaCount = 24, kFormatCount = 14;
enum Area : WORD {
    kInputs = 1, kAnalogInputs = 11, kClock = 17, kTimeParameters = 18, kMarkerBytes = 20, kWeekSwitch = 23,
    kYearSwitch = 24,
};
inline constexpr std::size_t kElementByte = 10;
inline constexpr std::size_t kAddressMemberSize = 11;

// A function-block area names its offsets: field f is string firstString + f.
struct FieldNames {
    WORD area;
    WORD count;
    UINT firstString;
};
// The names of the area's fields; null for an area without them.
const FieldNames* FieldNamesOf(WORD area);

// The highest bit number the page offers for a BIT field in the area.
int PageBitsOf(WORD area);

DriverDescription Easy800Description(WORD protocol);

BOOL FormatEasy800Address(char* text, std::size_t size, const uPLCSETUP* setup, const uPLCADR* address, int width,
                          int blockForm);
BOOL ParseEasy800Address(const char* text, const uPLCSETUP* setup, uPLCADR* address, int width, int blockForm);

void SetEasy800Page(DriverDescription& description);

}  // namespace plc::easy800

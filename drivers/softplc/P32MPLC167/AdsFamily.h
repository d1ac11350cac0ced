// The Beckhoff ADS member of the CoDeSys v3 family: the IEC types as memory
// areas whose 32-bit offset is the ADS index group (high word) and the low
// word of the index offset, arrays that carry their bounds and an element
// index, and node areas whose offset is a node of the node list.
#pragma once

#include "CodesysFamily.h"

namespace plc::ads {

enum Area : WORD {
    kBoolean = 1, kString = 14, kFirstArray = 15, kLastArray = 22, kNodeIp = 23, kNodePort, kNodeNetId,
    kNodeAmsPort, kNodeEnabled, kNodeControl,
};
inline constexpr WORD kAreaCount = 28, kFormatCount = 14;

constexpr bool IsArrayArea(WORD area) { return area >= kFirstArray && area <= kLastArray; }
constexpr bool IsNodeArea(WORD area) { return area >= kNodeIp && area <= kNodeControl; }
// The areas whose address names an element: the arrays, and the octets of
// a node's IP address and AMS Net Id.
bool HasElementIndex(WORD area);
// The bounds of the element index: the array's own, 1..4 for an IP
// address and 1..6 for an AMS Net Id.
void ElementBounds(const uPLCADR& address, WORD& lower, WORD& upper);

BOOL FormatAdsAddress(char* text, std::size_t size, const uPLCSETUP* setup, const uPLCADR* address, int width,
                      int useDefaultFormat);
BOOL ParseAdsAddress(const char* text, const uPLCSETUP* setup, uPLCADR* address, int width, int useDefaultFormat);

void SetAdsPage(DriverDescription& description);
void SetAdsSetup(DriverDescription& description);
void SetAdsDatagrams(DriverDescription& description);

// The project file (*.tpy) import (the framework's tag file hook).
sP32TAG* ParseProjectFile(const char* text, std::size_t length, const uPLCSETUP* setup, sP32TAG* block, LONG& count,
                          BYTE option);

}  // namespace plc::ads

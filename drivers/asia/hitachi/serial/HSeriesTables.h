// The tables of the serial H series member; the EHV serial member takes its
// rows for the older models.
#pragma once

#include <cstddef>

#include "Hitachi.h"

namespace plc::hitachi {

inline constexpr WORD kHModelCount = 19, kHAreaCount = 20;
inline constexpr std::size_t kHPrefixCount = 33;
extern const AreaRow kHAreas[kHAreaCount + 1];
extern const AreaPrefix kHPrefixes[kHPrefixCount];
extern const WORD kHBitDigitAreas[3];

bool HAvailable(WORD model, WORD area);
bool HAvailableSpecial(WORD model, WORD area);
DWORD HMaxOffset(WORD model, WORD area);
bool HHasPart(WORD area, Part part);
PartRange HPartRange(WORD model, WORD area, Part part);
FormatEntry HFormat(WORD id);
void HFormatAreas(FormatAreaTable<(kFormatCount + 1) * (kMaxAreas + 1)>& table);
DWORD HOptimizableFormats(WORD area);
BYTE HWriteAccess(WORD area);
// Merged writes: 60 bytes where a numeric field may write from offset 0.
WORD HWriteBlockSize(WORD area);

// The serial setup: slave id, clock coding, the panel block.
void SerialSetup(DriverDescription& description);

}  // namespace plc::hitachi

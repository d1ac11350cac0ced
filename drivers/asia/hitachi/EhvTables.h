// The tables of the Hitachi Ethernet members: the EHV member uses them as they
// are, the H/EH-150 member over its own model 14.
#pragma once

#include <cstddef>

#include "Hitachi.h"

namespace plc::hitachi {

inline constexpr std::size_t kEhAreaCount = 36, kEhPrefixCount = 74;
extern const AreaRow kEhAreas[kEhAreaCount + 1];
extern const AreaPrefix kEhPrefixes[kEhPrefixCount];
extern const WORD kEhBitDigitAreas[9];
extern const WORD kEhDottedBitAreas[4];
extern const WORD kEhBitOfWordAreas[3];

bool EhAvailable(WORD model, WORD area);
bool EhAvailableSpecial(WORD model, WORD area);
DWORD EhMaxOffset(WORD model, WORD area);
PartRange EhPartRange(WORD model, WORD area, Part part);
BYTE EhOffsetRadix(WORD model, WORD area);
FormatEntry EhFormat(WORD id);
void EhFormatAreas(FormatAreaTable<(kFormatCount + 1) * (kMaxAreas + 1)>& table);
DWORD EhOptimizableFormats(WORD area);
BYTE EhWriteAccess(WORD area);

// A member over these tables as the Ethernet EHV member takes them: the 36
// areas with their prefixes, ranges, formats and bit texts. A member names its
// protocol, models and texts, and replaces what differs for its models.
Member EhMember();

}  // namespace plc::hitachi

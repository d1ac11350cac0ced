// The first two elements of every image: the project information block (name,
// encoding time, upload flag) and the panel setup block (panel options, the
// controller, its parameters, the reserved data areas and the address length).
#pragma once

#include <string>

#include "Image.h"
#include "sPROJECT.h"
#include "uPLCSETUP.h"
#include "win32/types.h"

namespace saveget {

// The folder of the codec's own module file with its trailing separator; ""
// when it cannot be told.
std::string CodecModuleFolder();

DWORD WriteProjectInfo(sPROJECT& project, Image& image, DWORD cursor);
// Also fixes the run's address length. Returns the cursor after the
// protocol parameter sets.
DWORD WritePanelSetup(sPROJECT& project, Image& image, DWORD cursor);
// The parameter sets of the communication record; the new cursor.
DWORD WriteProtocolParameterSets(Image& image, DWORD cursor, const uPLCSETUP& record);

// Panel setup block positions that depend on the address length A.
inline DWORD SpecialDataSlot(DWORD a) { return 79 + 8 * a; }

}  // namespace saveget

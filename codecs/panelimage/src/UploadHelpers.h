// Small readers of the decoding pass: the protocol parameter sets behind a
// communication record, the merging of repeated node references, the
// reserved area map, the multi-page recipe groups and the editor version.
#pragma once

#include "DriverBinding.h"
#include "ImageView.h"
#include "sPROJECT.h"
#include "uPLCSETUP.h"
#include "win32/types.h"

namespace saveget {

// An export bound under a generic type, called with its own signature.
template <class Proc, class Bound>
Proc ExportAs(Bound bound) {
    return reinterpret_cast<Proc>(reinterpret_cast<void (*)()>(bound));
}

using LocalPlc2ProjectProc = LocalProtocParamPlc2ProjectProc;
using CommPlc2ProjectProc = DWORD (*)(BYTE* in, BYTE* out);

// `block` is the sets' element (null: none). 1 read, 0 none or failed.
int ReadProtocolParameterSets(const ImageView& image, const DWORD* block, BYTE* record, LocalPlc2ProjectProc local,
                              CommPlc2ProjectProc comm);
// 1 when one of the 64-byte records [first, end) already serves the node
// that the usage word names (marking its usage bit), else 0.
int MarkNodeProtocolUse(BYTE* first, BYTE* end, const WORD* usageWord);
void ReadAreaMap(sPROJECT& project, const ImageView& image, DWORD element);
void ReadRecipeGroups(sPROJECT& project, const ImageView& image, DWORD element);
void CopyHeadBytesToSetup(sPROJECT& project, const ImageView& image);

inline constexpr DWORD kAreaListSize = 24;
inline constexpr DWORD kAreaListKeys = 8;

}  // namespace saveget

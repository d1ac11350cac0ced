// The 16-bit hash under which the string folder files its texts.
#pragma once

#include <string_view>

#include "pavutil2mfc_export.h"
#include "win32/types.h"

namespace pavutil2mfc {

// Texts whose sum folds to 0 in both halves get this value instead, so that a
// stored text is never mistaken for a free entry (whose hash is 0).
inline constexpr WORD kZeroHashSubstitute = 0xFFFF;

// h = h x 37 + c over the characters (a two-byte character of the ANSI code
// page counts as lead x 256 + trail, bytes signed); the low 16 bits, or the
// high ones when the low are 0. 0 only for the empty text.
PAVUTIL2MFC_EXPORT WORD hashFolderText(std::string_view text);

}  // namespace pavutil2mfc

// The encoding pass: binds the project's controller plug-in, lays out the
// head, the directory and the elements in their fixed order and closes the
// image with the checksum trailer.
#pragma once

#include "P32SAVEGET.h"
#include "win32/types.h"

namespace saveget {

// Directory slots (offsets inside the directory) of the elements.
namespace slot {
inline constexpr DWORD kCharacterTranslation = 30;
inline constexpr DWORD kDataExchangeEnd = 174;
}  // namespace slot

LONG EncodeProjectImage(sPROJECTREF reference, HGLOBAL* imageOut, HGLOBAL* recipeDefaultsOut,
                        const SaveCallbacks* callbacks, const BYTE* panelCapability);

}  // namespace saveget

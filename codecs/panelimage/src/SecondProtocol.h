// The second protocol block: the second controller's line, protocol and
// default parameters, written and read through the second controller's own
// plug-in, loaded for the time of the element.
#pragma once

#include "Image.h"
#include "ImageView.h"
#include "sPROJECT.h"
#include "win32/types.h"

namespace saveget {

// The line speed that the low nibble of a communication byte names.
WORD SecondProtocolBaudRate(BYTE communication);
// Kept inside one page; the cursor (nothing written) when the project has no
// enabled second protocol or its plug-in cannot be bound.
DWORD WriteSecondProtocol(sPROJECT& project, Image& image, DWORD cursor);
// Upload: the project's 80-byte second-protocol block rebuilt from the element.
void DecodeSecondProtocol(sPROJECT& project, const ImageView& image, DWORD element);

}  // namespace saveget

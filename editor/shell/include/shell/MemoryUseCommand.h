// The project's memory use: the encoding of the image as the panel would
// receive it, with the sizes that go into the panel's memory.
#pragma once

#include "transfer/CodecCalls.h"
#include "transfer/MemoryUse.h"
#include "win32/types.h"

class CPavimoDoc;

// What the editor gives an encoding of the document's project.
transfer::EncodeSettings EditorEncodeSettings(const CPavimoDoc& document);
// Encodes the project and fills the record; the image size, 0 when the
// encoding failed or the codec stopped it.
DWORD ComputeMemoryUse(HGLOBAL project, sMEMORYUSE& record, const transfer::EncodeSettings& settings);

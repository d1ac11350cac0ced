// The project's memory use: the encoding of the image as the panel would
// receive it, with the sizes that go into the panel's memory.
#pragma once

#include <optional>
#include <string>

#include "pavimoshell_export.h"
#include "transfer/CodecCalls.h"
#include "transfer/MemoryUse.h"
#include "win32/types.h"

class CPavimoDoc;

// The recipe memory a panel model file gives for the firmware version
// (major x 100 + minor): none for a missing or invalid file and for the
// generic description.
PAVIMOSHELL_EXPORT std::optional<LONG> ModelFileRecipeMemory(const std::string& modelFile, int firmwareVersion,
                                                             bool network);

// What the editor gives an encoding of the document's project.
PAVIMOSHELL_EXPORT transfer::EncodeSettings EditorEncodeSettings(const CPavimoDoc& document);
// Encodes the project and fills the record; the image size, 0 when the
// encoding failed or the codec stopped it.
PAVIMOSHELL_EXPORT DWORD ComputeMemoryUse(HGLOBAL project, sMEMORYUSE& record,
                                          const transfer::EncodeSettings& settings);
// What the memory dialogs compare the document's project with.
transfer::MemoryPanel MemoryPanelOfDocument(const CPavimoDoc& document);

// The steps of taking over a project image uploaded from a panel or read
// from a USB stick that do not need the document: the panel model file of
// the image, the choice the user made for it, and the panel's touch and
// object flags written into the image.
#pragma once

#include <string>

#include "pavimoshell_export.h"
#include "sDISPLAYREC.h"
#include "sPROJECT.h"
#include "shell/panel/PanelModelOptionDlg.h"
#include "win32/types.h"

// The model number in the image's panel model block (byte 4); 0xFFFF, the
// number of no model, when the image has no block.
PAVIMOSHELL_EXPORT WORD PanelModelNumberOf(const sPROJECT& project);

// The installed description file of exactly that panel model in the
// program folder's "Panels"; empty when none describes it.
PAVIMOSHELL_EXPORT std::string FindInstalledPanelModelFile(WORD modelNumber, const std::string& programFolder);

// The chosen model's number into the block's byte 4 and its name into the
// block's text at byte 20 (cut to fit before the block's count at 102).
PAVIMOSHELL_EXPORT void StorePanelModelChoice(sPROJECT& project, const PanelModelEntry& model);

// The panel display setup's touch screen (capability word bit 12) and the
// objects the panel takes (flags byte bits 3-5) into the target setup's
// bytes 405 and 406, and the touch-used bit (capability word bit 3) into
// bit 3 of the model block's flags word at 112.
PAVIMOSHELL_EXPORT void CopyPanelFlagsIntoImage(sPROJECT& project, const sDISPLAYREC& display);

// The record the panel resources query fills: the panel description's
// address, then the panel's identification record (byte 19 of the record
// is the memory-code marker 'p', byte 62 its object flags).
#pragma pack(push, 1)
struct sPANELRESOURCES {
    VADDR description;
    BYTE identification[65];
};
#pragma pack(pop)
static_assert(sizeof(sPANELRESOURCES) == 69);

// The per-state tail that the six button kinds (panel key, ASCII key, push
// button, illuminated push button, selector switch, indicator light) share:
// four arrays of 4-byte entries, one entry per state slot (state texts,
// picture names, alternative picture names, picture handles), at offsets
// fixed by the kind. Entries may lie unaligned in the packed record, so they
// are read and written by copy.
#pragma once

#include "sTOUCHREC.h"
#include "pavimomodel_export.h"

namespace model {

struct TouchTailLayout {
    UINT stateTexts;
    UINT pictureNames;
    UINT altPictureNames;
    UINT pictures;
    int slots;
};

// The tail of a button kind (0 to 5); null for any other kind.
PAVIMOMODEL_EXPORT const TouchTailLayout* GetTouchTailLayout(int kind);

PAVIMOMODEL_EXPORT VADDR GetTailEntry(const sTOUCHREC& record, UINT arrayOffset, int state);
PAVIMOMODEL_EXPORT void SetTailEntry(sTOUCHREC& record, UINT arrayOffset, int state, VADDR value);

// Release routines: the text at 260 and every block of the per-state
// arrays, each entry cleared. All slots are released, also those at and
// above a switch's or light's state count, which may still hold blocks the
// record owns. The record block itself stays the caller's.
void FreePanelKeyRecord(sTOUCHREC& record);
void FreeAsciiKeyRecord(sTOUCHREC& record);
PAVIMOMODEL_EXPORT void FreePushButtonRecord(sTOUCHREC& record);
void FreeIllumButtonRecord(sTOUCHREC& record);
void FreeSwitchRecord(sTOUCHREC& record);
void FreeLightRecord(sTOUCHREC& record);
// The routine of the given kind, whatever the record's kind byte says (a
// zeroed block of the kind's size owns nothing; the caller knows the block's
// kind and size, the byte may lie); false for a kind that is no button.
bool FreeTouchButtonRecordOfKind(sTOUCHREC& record, int kind);

}  // namespace model

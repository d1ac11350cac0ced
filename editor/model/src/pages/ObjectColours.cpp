// Colours of a page object: palette indexes in the record, colour values
// through the palette its paletteKind names.
#include "model/chunks/ObDataChunk.h"
#include "modelservices/PanelPalette.h"

namespace {

// drawMode of an object drawn with its colours directly.
constexpr BYTE kDrawModeDirect = 1;

LONG PaletteColour(const sOBHDR* record, BYTE index) {
    if (!record) return model::kNoColour;
    return model::CurrentPanelPalette().GetPaletteColor(index, record->paletteKind);
}

// The palette index of a colour, kept within the byte the record has.
BYTE PaletteIndex(const sOBHDR& record, LONG colour) {
    const int index = model::CurrentPanelPalette().GetPaletteIndex(colour, record.paletteKind);
    return (index >= 0 && index <= 0xFF) ? static_cast<BYTE>(index) : 0;
}


LONG IndexedColour(const sOBHDR* record, BYTE sOBHDR::*slot) {
    return record ? PaletteColour(record, record->*slot) : model::kNoColour;
}

void SetIndexedColour(sOBHDR* record, BYTE sOBHDR::*slot, LONG colour) {
    if (record) record->*slot = PaletteIndex(*record, colour);
}

}  // namespace

LONG CObDataChunk::GetColour1() const { return IndexedColour(GetRecord(), &sOBHDR::colour1); }
LONG CObDataChunk::GetColour2() const { return IndexedColour(GetRecord(), &sOBHDR::colour2); }
LONG CObDataChunk::GetColour3() const { return IndexedColour(GetRecord(), &sOBHDR::colour3); }
LONG CObDataChunk::GetColour4() const { return IndexedColour(GetRecord(), &sOBHDR::colour4); }
void CObDataChunk::SetColour1(LONG colour) { SetIndexedColour(GetRecord(), &sOBHDR::colour1, colour); }
void CObDataChunk::SetColour2(LONG colour) { SetIndexedColour(GetRecord(), &sOBHDR::colour2, colour); }
void CObDataChunk::SetColour3(LONG colour) { SetIndexedColour(GetRecord(), &sOBHDR::colour3, colour); }

LONG CObDataChunk::GetColour5() const {
    const sOBHDR* record = GetRecord();
    if (!record) return model::kNoColour;
    if (record->colour5Value != 0) return record->colour5Value;
    if (record->refFlags & OBHDR_REF_COLOUR5_BLACK) return 0;
    if (record->colour5Index != 0) return PaletteColour(record, record->colour5Index);
    return model::kNoColour;
}

void CObDataChunk::SetColour5(LONG colour, int mode) {
    sOBHDR* record = GetRecord();
    if (!record) return;
    if (mode == COLOUR5_MODE_VALUE) {
        record->colour5Value = colour;
    } else if (colour == model::kNoColour) {
        record->colour5Index = 0;
        record->colour5Value = model::kNoColour;
    } else {
        record->colour5Index = PaletteIndex(*record, colour);
        record->colour5Value = PaletteColour(record, record->colour5Index);
    }
    // Black is a value of 0, which alone reads as no colour.
    const bool black = record->colour5Value == 0;
    record->refFlags = static_cast<BYTE>(black ? record->refFlags | OBHDR_REF_COLOUR5_BLACK
                                               : record->refFlags & ~OBHDR_REF_COLOUR5_BLACK);
}

void CObDataChunk::SetColour5Value(LONG value) {
    if (sOBHDR* record = GetRecord()) record->colour5Value = value;
}

bool CObDataChunk::UsesExtendedRecord() const {
    const sOBHDR* record = GetRecord();
    if (!record) return false;
    const LONG colour5 = GetColour5();
    const bool directColour5 = record->drawMode == kDrawModeDirect && colour5 != 0 && colour5 != model::kNoColour &&
                               record->colour5Value != 0;
    const bool hasReference = (record->refFlags & OBHDR_REF_PRESENT) != 0;
    const bool trueTypeText = HasTrueTypeKind() && record->trueTypeIndex != 0;
    return directColour5 || hasReference || trueTypeText;
}

/*
 * Keeps a recipe menu field's object header and field record in a consistent default state and
 * answers for its three attribute bits. Construction fills in the header alone, while SetDefaults
 * runs the same header step and then sets up the field record on top of it. The draw mode is
 * derived from the current panel, both for defaults and after a format paste. Loading from a page
 * record recomputes the character size when a font other than the panel font is in use.
 */
#include "afx/CArchive.h"
#include "model/fields/RecipeMenuField.h"

#include <algorithm>

#include "model/fields/FieldDefaults.h"
#include "model/fields/FieldRecord.h"
#include "model/fields/TrueTypeSize.h"
#include "modelservices/FieldKindHost.h"
#include "modelservices/PanelDescription.h"
#include "modelservices/PanelPalette.h"
#include "sDISPLAYREC.h"

IMPLEMENT_SERIAL(CRecipeMenuField, CFieldRec, 0)

namespace {

constexpr BYTE kBlink = 0x01, kHighlight = 0x02, kReverse = 0x04;  // record byte 62
// The mask clears 0x04 and 0x80 and lets the other six bits through. SetDefaults then puts
// kReverse back, so 0x87 becomes 0x03 and ends as 0x07.
constexpr BYTE kKeptAttributeBits = 0x7B;
constexpr BYTE kDrawModeTransparent = 1, kDrawModeOpaque = 2;
constexpr BYTE kFieldDrawingLevel = 6;

// Transparent needs both the pixel z-order capability and the four-colour display flag; with one
// of them missing the mode is opaque.
BYTE DrawModeForPanel() {
    const model::PanelDescription& panel = model::CurrentPanelDescription();
    const bool graphicColour =
        (panel.CapabilityFlags() & DISPLAY_CAP_PIXEL_ZORDER) && (panel.DisplayFlags() & DISPLAY_FLAG_FOUR_COLOURS);
    return graphicColour ? kDrawModeTransparent : kDrawModeOpaque;
}

}  // namespace

CRecipeMenuField::CRecipeMenuField() { SetObjectDefaults(); }

void CRecipeMenuField::SetObjectDefaults() {
    sOBHDR* header = GetRecord();
    InitObjectRecord(*header);
    const model::PanelPalette& palette = model::CurrentPanelPalette();
    // Colours 2 and 4 take the foreground and colours 1 and 3 the background, so both pairs start
    // out alike whichever draw mode is chosen below.
    header->colour2 = header->colour4 = static_cast<BYTE>(palette.DefaultForegroundIndex());
    header->colour1 = header->colour3 = static_cast<BYTE>(palette.DefaultBackgroundIndex());
    header->drawingLevel = kFieldDrawingLevel;
    header->type = 31;
    Buffer()[172] = 1;
    header->drawMode = DrawModeForPanel();
}

void CRecipeMenuField::SetDefaults() {
    CSizedField::SetDefaults();
    tagFIELDREC* record = GetFieldRecord();
    if (!record) return;
    // The object header is set again after the base class defaults, so this class's colours, type
    // and drawing level win over what the base wrote.
    SetObjectDefaults();
    model::GetDefaultFieldRecord(*record);
    record->display.displayType = model::kDisplayMessage;
    // This has to follow GetDefaultFieldRecord, because the mask works on the attribute byte that
    // call leaves behind.
    record->attribute = static_cast<BYTE>((record->attribute & kKeptAttributeBits) | kReverse);
    record->fieldClass = model::kFieldTypeRecipeMenu;
    record->usage = model::kSourceController;
    record->address.record.tagListIndex = 0;
    record->display.minimum = 0;
    record->display.maximum = 0;
}

// A refusal by the base class ends the adaptation before the font or the recipe mark is touched.
// The mark is reset only if this field has recipe values and the host also reports recipe values
// on the current page.
BOOL CRecipeMenuField::AdaptToPanelModel(model::PavimoDocServices* document, const model::PanelDescription& panel,
                                         bool showMessage) {
    if (!CFieldRec::AdaptToPanelModel(document, panel, showMessage)) return FALSE;
    if (!model::TrueTypeFieldsInUse()) UsePanelFont();
    if (HasRecipeValues() && model::CurrentFieldKindHost().CurrentPageHasRecipeValues())
        GetFieldRecord()->recipeMark = 0;
    return TRUE;
}

void CRecipeMenuField::PasteFormat() {
    CFieldRec::PasteFormat();
    // Set after the base paste, so a draw mode taken over with the format gives way to the one the
    // current panel calls for.
    GetRecord()->drawMode = DrawModeForPanel();
}

// Changes one bit and leaves the others alone: clearing kHighlight in 0x07 gives 0x05. Without a
// field record the call does nothing, and HasAttributeBit then reads false.
void CRecipeMenuField::SetAttributeBit(BYTE bit, bool on) {
    if (tagFIELDREC* record = GetFieldRecord())
        record->attribute = static_cast<BYTE>(on ? record->attribute | bit : record->attribute & ~bit);
}

bool CRecipeMenuField::HasAttributeBit(BYTE bit) const {
    const tagFIELDREC* record = GetFieldRecord();
    return record && (record->attribute & bit);
}

void CRecipeMenuField::SetHighlight(bool on) { SetAttributeBit(kHighlight, on); }
void CRecipeMenuField::SetReverse(bool on) { SetAttributeBit(kReverse, on); }
void CRecipeMenuField::SetBlink(bool on) { SetAttributeBit(kBlink, on); }
bool CRecipeMenuField::IsReverse() const { return HasAttributeBit(kReverse); }
bool CRecipeMenuField::IsBlink() const { return HasAttributeBit(kBlink); }
bool CRecipeMenuField::IsHighlight() const { return HasAttributeBit(kHighlight); }

// A null record leaves the field unchanged. With the panel font the loaded width and height stand;
// otherwise they are replaced by the pixel size divided by the font's metrics, and they also stand
// if no usable metrics are found.
void CRecipeMenuField::LoadFromPageRecord(const tagFIELDREC* record, CEditBuffer* buffer, const sBITMAPTABLE* bitmaps) {
    if (!record) return;
    CFieldRec::LoadFromPageRecord(record, buffer, bitmaps);
    if (GetFontKind() == CHUNK_FONT_PANEL) return;
    int columns = 0, rows = 0;
    if (!model::GetTrueTypeSizeInChars(*this, columns, rows)) return;
    tagFIELDREC* own = GetFieldRecord();
    if (own->width != columns) own->width = static_cast<BYTE>(columns);
    if (own->height != rows) own->height = static_cast<BYTE>(rows);
}

/*
 * Answers how a field looks on the current panel: its colours, whether it may use TrueType, and
 * how dates, times and leading zeros appear. Colours come from the chunk's record when there is
 * one, with the panel window's colour table as the fallback, and all pass through one rounding
 * step. The format questions read the current project or panel model and fall back to zero or
 * false when there is none.
 */
#include "fields/FieldPanel.h"

#include "drawcore/PanelColours.h"
#include "model/panel/PanelDisplayData.h"
#include "model/fields/NumericFields.h"
#include "model/fields/ValueTextFolder.h"
#include "modelservices/PanelDescription.h"
#include "modelservices/PanelPalette.h"

namespace fields {

namespace {

COLORREF Rounded(LONG colour) {
    if (draw::PanelColourBits() == 16) colour = model::RoundColorTo16Bit(colour);
    // The mask clears the top byte, which in a COLORREF can mark a palette entry instead of a
    // plain RGB value.
    return static_cast<COLORREF>(colour) & 0xFFFFFFu;
}

COLORREF ChunkColour(const CObDataChunk& chunk, BYTE index) {
    const sOBHDR* head = chunk.GetRecord();
    return Rounded(static_cast<LONG>(draw::GetPanelColorRGB(index, head ? head->paletteKind : 0) & 0xFFFFFFu));
}

}  // namespace

COLORREF DisplayColour(PanelColour which) {
    const auto& c = PanelWindow().colours[which];
    return Rounded(static_cast<LONG>(RGB(c[0], c[1], c[2])));
}

COLORREF TextColour(const CObDataChunk& chunk) {
    const sOBHDR* head = chunk.GetRecord();
    // Text also takes the screen colour when the panel has no colour; the background does so only
    // without a record.
    if (!head || !draw::PanelHasColour()) return DisplayColour(PANEL_SCREEN_DATA);
    return ChunkColour(chunk, head->colour2);
}

COLORREF BackgroundColour(const CObDataChunk& chunk) {
    const sOBHDR* head = chunk.GetRecord();
    return head ? ChunkColour(chunk, head->colour1) : DisplayColour(PANEL_SCREEN_BACKGROUND);
}

bool IsGraphicPanel() { return (PanelWindow().display.capabilities & SETUP_GRAPHIC_PANEL) != 0; }

bool PanelShowsTrueTypeText() { return IsGraphicPanel() && model::ShowsTrueTypeText(model::CurrentPanelDescription()); }

bool PanelShowsTrueTypeFields() { return IsGraphicPanel() && model::TrueTypeFieldsInUse(); }

namespace {

BYTE ProjectClockFormat() {
    const sPROJECT* project = model::CurrentProjectImage();
    return project ? project->targetSetup.dateTimeFormat : 0;
}

}  // namespace

// One byte holds both formats, date in the high four bits and time in the low four: 0x12 gives
// month first and 24-hour time.
bool ProjectDateIsMonthFirst() { return (ProjectClockFormat() >> 4) == 1; }
bool ProjectTimeIs24Hour() { return (ProjectClockFormat() & 0x0F) != 0; }

bool PanelShowsLeadingZeros() {
    const CPanelDisplayData* panel = model::CurrentPanelModel();
    return panel && panel->fieldLeadingZeros != 0;
}

}  // namespace fields

// The page view's commands that change how the selected objects look:
// colours (with the colour buttons' notifications), text alignment and the
// commands each object applies to a copy of itself.
#include <memory>

#include "modelservices/PanelDescription.h"
#include "modelservices/PanelPalette.h"
#include "pageview/commands/ArrangeCmds.h"
#include "pageview/views/ColourButtons.h"
#include "pageview/commands/ObjectCmds.h"
#include "pageview/commands/PageEditStrings.h"
#include "pageview/views/PageView.h"
#include "pageview/views/PanelCapabilities.h"
#include "pageview/views/ViewCommandIds.h"

namespace {

// ChangeSelectedObColors modes.
constexpr int kColourBackground = 1, kColourLine = 2, kColourText = 3, kColourFill = 4;
// The header's background-mode byte.
constexpr BYTE kNoFill = 1, kFilled = 2;
constexpr LONG kNoColourChosen = -1;
constexpr COLORREF kPaletteRelativeWhite = 0x02FFFFFF;

int ColourModeOf(UINT id) {
    switch (id) {
        case ID_LINE_COLOUR: return kColourLine;
        case ID_FILL_COLOUR: return kColourFill;
        case ID_BACKGROUND_COLOUR: return kColourBackground;
        default: return kColourText;
    }
}

// Lines and outlines draw with the first colour, fills with the third; the
// text colour is the chunk's own choice.
void ApplyColour(CObDataChunk& chunk, LONG colour, int mode) {
    sOBHDR* record = chunk.GetRecord();
    if (!record) return;
    switch (mode) {
        case kColourLine:
            if (colour != kNoColourChosen) chunk.SetColour1(colour);
            break;
        case kColourText: chunk.SetTextColour(colour); break;
        case kColourBackground:
            if (colour == kNoColourChosen) {
                record->drawMode = kNoFill;
            } else {
                chunk.SetColour3(colour);
                record->drawMode = kFilled;
            }
            break;
        case kColourFill:
            if (colour == kNoColourChosen)
                record->drawMode = kNoFill;
            else
                chunk.SetColour3(colour);
            break;
    }
}

bool SomeObjectAccepts(const std::vector<CPavOb*>& objects, UINT id) {
    for (const CPavOb* object : objects)
        if (object->CanApplyCommand(id)) return true;
    return false;
}

std::function<void()>& ColourButtonsRefresher() {
    static std::function<void()> refresher;
    return refresher;
}

}  // namespace

void SetColourButtonsRefresher(std::function<void()> refresher) { ColourButtonsRefresher() = std::move(refresher); }

// ---- the base's edits of the selection ---------------------------------------

void CPageViewBase::ChangeSelectedObColors(LONG colour, int mode) {
    PageEditHost* host = GetEditHost();
    if (!host || m_pObjects->GetSelection().IsEmpty()) return;
    CObDataChunkVector objects = m_pObjects->GetSelection().GetChunks();
    CObDataChunkVector copies;
    for (CObDataChunk* object : objects) {
        CObDataChunk* copy = object->Clone();
        if (copy) ApplyColour(*copy, colour, mode);
        copies.push_back(copy);
    }
    auto* command = new CChangeObListCmd(host, GetPageShown(), objects, copies);
    CString label;
    if (label.LoadString(IDS_LABEL_CHANGE_COLOUR)) command->SetLabelText(label);
    if (!host->RunCommand(command)) delete command;
    copies.DeleteAll();
    objects.clear();
}

void CPageViewBase::ChangeObTextAlign(const CObDataChunkVector& objects, BYTE alignment) {
    PageEditHost* host = GetEditHost();
    if (!host || objects.empty()) return;
    auto* command = new CChangeObTextAlignCmd(host, GetPageShown(), objects, alignment);
    if (!host->RunCommand(command)) delete command;
}

BOOL CPageViewBase::ApplyObCommand(CPavOb* object, UINT command) {
    if (!object || !object->GetChunk()) return FALSE;
    std::unique_ptr<CObDataChunk> copy(object->GetChunk()->Clone());
    if (!copy || !object->OnContextCommand(command, copy.get())) return FALSE;
    return changeObject(object, copy.get());
}

// ---- colours ----------------------------------------------------------------

void CPageView::OnColour(UINT id) {
    switch (id) {
        case ID_LINE_COLOUR: ChangeSelectedObColors(static_cast<LONG>(m_lineColor), kColourLine); break;
        case ID_FILL_COLOUR: ChangeSelectedObColors(static_cast<LONG>(m_fillColor), kColourFill); break;
        default: ChangeSelectedObColors(static_cast<LONG>(m_textColor), kColourText); break;
    }
}

// Only panels with coloured objects, and only when an object takes it.
void CPageView::OnUpdateColour(CCmdUI* ui) {
    ui->Enable(CurrentPanelCapabilities().colouredObjects && SomeObjectAccepts(m_pObjects->GetSelection().GetObjects(), ui->m_nID));
}

COLORREF CPageView::HandleColourNotification(UINT code, UINT id, COLORREF colour) {
    if (id != ID_LINE_COLOUR && id != ID_FILL_COLOUR && id != ID_TEXT_COLOUR) return 0;
    COLORREF& stored = id == ID_LINE_COLOUR ? m_lineColor : id == ID_FILL_COLOUR ? m_fillColor : m_textColor;
    switch (code) {
        case NC_COLOUR_CHOSEN:
            stored = colour;
            if (ColourButtonsRefresher()) ColourButtonsRefresher()();
            OnColour(id);
            return 0;
        case NC_COLOUR_AUTOMATIC: {
            // Applied, not stored: the panel's white lines on coloured
            // panels, black otherwise; no fill; black text.
            LONG automatic = static_cast<LONG>(model::kPaletteRelativeBlack);
            if (id == ID_LINE_COLOUR && CurrentPanelCapabilities().colouredObjects)
                automatic = static_cast<LONG>(kPaletteRelativeWhite);
            if (id == ID_FILL_COLOUR) automatic = kNoColourChosen;
            ChangeSelectedObColors(automatic, ColourModeOf(id));
            return 0;
        }
        case NC_COLOUR_ASKED: return stored;
        default: return 0;
    }
}

void CPageView::OnColourNotify(NMHDR* header, LRESULT* result) {
    const auto* notification = reinterpret_cast<const NMCOLOURBUTTON*>(header);
    const LRESULT answer = HandleColourNotification(header->code, static_cast<UINT>(header->idFrom),
                                                    notification->colour);
    if (result) *result = answer;
}

// ---- text alignment -----------------------------------------------------------

namespace {

BYTE AlignmentOf(UINT id) {
    switch (id) {
        case ID_TEXT_ALIGN_LEFT: return TEXT_ALIGN_LEFT;
        case ID_TEXT_ALIGN_CENTER: return TEXT_ALIGN_CENTER;
        default: return TEXT_ALIGN_RIGHT;
    }
}

}  // namespace

void CPageView::OnTextAlign(UINT id) {
    CObDataChunkVector objects = m_pObjects->GetSelection().GetChunks();
    ChangeObTextAlign(objects, AlignmentOf(id));
    objects.clear();
}

void CPageView::OnUpdateTextAlign(CCmdUI* ui) {
    bool accepted = false, allAligned = true;
    for (const CPavOb* object : m_pObjects->GetSelection().GetObjects()) {
        if (!object->CanApplyCommand(ID_TEXT_ALIGN_RIGHT)) continue;
        accepted = true;
        const sOBHDR* record = object->GetChunk()->GetRecord();
        allAligned = allAligned && record && record->alignment == AlignmentOf(ui->m_nID);
    }
    ui->Enable(accepted);
    ui->SetCheck(accepted && allAligned ? 1 : 0);
}

// ---- per-object commands ------------------------------------------------------

// Each object changes on its own: one undo step per object.
void CPageView::OnObjectCommand(UINT id) {
    for (CPavOb* object : m_pObjects->GetSelection().GetObjects()) ApplyObCommand(object, id);
}

void CPageView::OnUpdateObjectCommand(CCmdUI* ui) {
    ui->Enable(SomeObjectAccepts(m_pObjects->GetSelection().GetObjects(), ui->m_nID));
}

// ---- the colours of a page newly shown -----------------------------------------

namespace {

// The palette the default colours come from: 16 colours, unless the panel
// draws its objects in 256 colours at 8 bits and more, or has 8 grey levels.
int DefaultPaletteKind() {
    const model::PanelDescription& panel = model::CurrentPanelDescription();
    const int bits = panel.ColourBits();
    if (!((panel.Has256ColourObjects() && bits >= 8) || bits == 3)) return model::kPalette16Colours;
    if (bits == 1) return model::kPaletteMonochrome;
    if (bits == 3) return model::kPalette8Colours;
    return bits >= 8 ? model::kPalette256Colours : model::kPalette16Colours;
}

}  // namespace

void CPageView::resetColours() {
    const model::PanelPalette& palette = model::CurrentPanelPalette();
    const int kind = DefaultPaletteKind();
    const LONG line = palette.GetPaletteColor(0, kind), fill = palette.GetPaletteColor(1, kind);
    if (line != model::kNoColour) m_lineColor = static_cast<COLORREF>(line);
    if (fill != model::kNoColour) m_fillColor = static_cast<COLORREF>(fill);
}

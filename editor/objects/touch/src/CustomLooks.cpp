// The custom-picture looks: one picture of the cell per state, for lights,
// buttons, indicator buttons and switches.
#include <algorithm>

#include "LookPaint.h"
#include "afxui/Gdi.h"
#include "draw/DibDrawing.h"
#include "modelservices/PanelPalette.h"
#include "model/touch/TouchCellData.h"
#include "touchobjects/ButtonLooks.h"
#include "win32/memory.h"

using namespace touch;

// Draws touch cells whose face is a picture chosen by state. Build scales the cell's pictures into
// up to four slots when data is attached or the rectangle is read again, and DrawPicture shows the
// one at m_nPicture. That index is kept apart from m_nState, so the mouse handlers can show
// another picture without changing the state. Drawing goes from background to top legend to
// picture in the space left, and CCustomStateOb then puts a centred legend over it.
HGLOBAL CCustomPictures::Picture(int index) const {
    return index >= 0 && index < 4 ? m_pictures[static_cast<std::size_t>(index)] : 0;
}

void CCustomPictures::Free() {
    for (HGLOBAL& picture : m_pictures) {
        if (picture) GlobalFree(picture);
        // A cleared slot cannot be freed twice, and Picture answers 0 for it.
        picture = 0;
    }
}

void CCustomPictures::Build(const CTouchCellData* cell, int count, model::Size size, bool highColour) {
    // All four slots are emptied first, so a cell with fewer states than the one before leaves no
    // old picture in the upper slots.
    Free();
    // A state without a picture, or one that cannot be scaled, keeps an
    // empty slot: it shows its background and legends only.
    for (int i = 0; i < std::min(count, 4); ++i)
        m_pictures[static_cast<std::size_t>(i)] = ScaleCustomPicture(CustomPicture(cell, i), size, highColour);
}

bool CCustomPictures::DrawPicture(CPavOb& look, CDC* dc, const RECT& R, int flags, const CTouchCellData* cell,
                                  bool transparent, LONG transparentColour) const {
    const model::Rect area{R.left, R.top, R.right, R.bottom};
    if (flags) {
        // The slots are scaled to the object's own rectangle, so a drawing with flags set scales a
        // fresh copy to the target. That copy belongs to this call and is freed below.
        const HGLOBAL scaled = ScaleCustomPicture(CustomPicture(cell, m_nPicture), {R.right - R.left, R.bottom - R.top}, false);
        if (!scaled) return false;
        look.DrawDibImage(dc, scaled, &area);
        GlobalFree(scaled);
        return true;
    }
    // Without a colour panel the cell's own picture is drawn and the slots are passed over.
    // Neither handle is freed here.
    const HGLOBAL picture = ColourPanel() ? Picture(m_nPicture) : CustomPicture(cell, m_nPicture);
    // The answer false also makes CCustomStateOb::Draw leave out the centred legend.
    if (!picture) return false;
    if (GraphicPanel() && transparent && transparentColour != model::kNoColour)
        draw::DrawDibTransparent(dc->GetSafeHdc(), picture, R.left, R.top, R.right, R.bottom,
                                 static_cast<COLORREF>(transparentColour) & 0xFFFFFF);
    else
        look.DrawDibImage(dc, picture, &area);
    return true;
}

void CCustomStateOb::AttachData(CObDataChunk* chunk) {
    CBtnBaseOb::AttachData(chunk);
    const CTouchCellData* cell = TouchData();
    if (!cell) return;
    // The count limits both the slots built and the cycle in OnRButtonDown; outside lights it is
    // held to 1 to 4.
    m_nStates = IsLight() ? HeldStateCount(cell->GetStateCount()) : std::clamp(cell->GetStateCount(), 1, 4);
    Build(cell, m_nStates, {m_rect.Width(), m_rect.Height()}, true);
}

void CCustomStateOb::UpdateFromData() {
    CBtnBaseOb::UpdateFromData();
    AttachData(m_pChunk);
}

void CCustomStateOb::RectFromData() {
    CBtnBaseOb::RectFromData();
    // The slots are scaled to m_rect, so they are built again after the base has handled the
    // rectangle.
    if (TouchData()) Build(TouchData(), m_nStates, {m_rect.Width(), m_rect.Height()}, true);
}

void CCustomStateOb::SetState(int state) {
    CBtnBaseOb::SetState(state);
    m_nPicture = std::clamp(state, 0, 3);
}

BOOL CCustomStateOb::OnRButtonDown(UINT, int, int) {
    // Three states cycle 0, 1, 2, 0. m_nState stays as it is, so the legend's state colour does
    // not follow the picture.
    m_nPicture = m_nPicture + 1 >= m_nStates ? 0 : m_nPicture + 1;
    return TRUE;
}

void CCustomStateOb::Draw(CDC* dc, const model::Rect* target, int flags) {
    const CTouchCellData* cell = TouchData();
    if (!dc || !cell) return;
    RECT R = ToRECT(DrawRect(target));
    const Paint paint(dc->GetSafeHdc());
    const LONG transparent = TransparentColour();
    const bool seeThrough = IsTransparentObject() && transparent != model::kNoColour;
    // A see-through object leaves what lies beneath it untouched, except with flags set, when the
    // area is filled with the transparent colour.
    if (!seeThrough) paint.Fill(R, Background());
    else if (flags) paint.Fill(R, static_cast<DWORD>(transparent));
    if (m_nLegendWord & (kTopLegend | kFixedFontLegend)) {
        const model::Rect area{R.left, R.top, R.right, R.bottom};
        R.top += DrawLegend(dc, &area, flags);
    }
    // A legend as tall as the cell leaves no room for a picture.
    if (IsEmpty(R)) return;
    if (DrawPicture(*this, dc, R, flags, cell, IsTransparentObject(), transparent) && (m_nLegendWord & kCentreLegend)) {
        const model::Rect area{R.left, R.top, R.right, R.bottom};
        // Flags are passed as 0 whatever the caller gave, so the choices DrawLegend makes for set
        // flags do not apply to a legend over a picture.
        DrawLegend(dc, &area, 0);
    }
}

namespace {
bool FourStatesOn(int state, int count) { return state == 2 && count == 4; }
}  // namespace

BOOL CCustomBtnOb::OnLButtonDown(UINT, int, int) {
    // A four-state button resting at state 2 shows picture 3 while held and 2 again on release;
    // otherwise the pair is 1 and 0.
    m_nPicture = FourStatesOn(m_nState, m_nStates) ? 3 : 1;
    return TRUE;
}

BOOL CCustomBtnOb::OnLButtonUp(UINT, int, int) {
    m_nPicture = FourStatesOn(m_nState, m_nStates) ? 2 : 0;
    return TRUE;
}

int CCustomBtnOb::SetPressed(BOOL pressed) {
    m_bPressed = pressed;
    const bool lit = m_nState > 1 && m_nStates == 4;
    // Unlike the base, only the picture moves: with four states, m_nState 2 or 3 shows 3 pressed
    // and 2 released, and the state is returned unchanged.
    m_nPicture = pressed ? (lit ? 3 : 1) : (lit ? 2 : 0);
    return m_nState;
}

void CCustomIndBtnOb::AttachData(CObDataChunk* chunk) {
    CCustomBtnOb::AttachData(chunk);
    m_bIndicator = CellHasIndicator(TouchData());
}

BOOL CCustomIndBtnOb::OnRButtonDown(UINT, int, int) {
    // Four states step by two, 0 to 2 and back to 0, so the right button switches between the off
    // and on pairs. With another count the state returns to 0.
    m_nState = m_nStates == 4 ? m_nState + 2 : 0;
    if (m_nState > 3) m_nState = 0;
    m_nPicture = m_nState;
    return TRUE;
}

void CCustomSwitchOb::SetState(int state) {
    m_nState = state;
    // Only the picture index is clamped; m_nState keeps the value as given.
    m_nPicture = std::clamp(state, 0, 3);
}

void CCustomSwitchOb::AttachData(CObDataChunk* chunk) {
    CRectSwitchOb::AttachData(chunk);
    if (TouchData()) Build(TouchData(), m_nPositions, {m_rect.Width(), m_rect.Height()}, false);
}

void CCustomSwitchOb::UpdateFromData() { AttachData(m_pChunk); }

void CCustomSwitchOb::RectFromData() {
    CRectSwitchOb::RectFromData();
    if (TouchData()) Build(TouchData(), m_nPositions, {m_rect.Width(), m_rect.Height()}, false);
}

void CCustomSwitchOb::Draw(CDC* dc, const model::Rect* target, int flags) {
    const CTouchCellData* cell = TouchData();
    if (!dc || !cell) return;
    RECT R = ToRECT(DrawRect(target));
    // Each position gets an equal whole width: 100 pixels over 3 positions give 33, with one left
    // over. A negative width is held to 0 before the cast to an unsigned WORD.
    m_nZone = static_cast<WORD>(std::max<LONG>(0, (R.right - R.left) / m_nPositions));
    if (m_nLegendWord & (kTopLegend | kFixedFontLegend)) R.top += DrawLabels(dc->GetSafeHdc(), R, flags);
    if (IsEmpty(R)) return;
    DrawPicture(*this, dc, R, flags, cell, IsTransparentObject(), TransparentColour());
}

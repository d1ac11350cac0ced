// The square looks: buttons and lights with a flat or a raised 3-D body,
// and the square selector switch, a slide with a knob.
#include <algorithm>

#include "LookPaint.h"
#include "afxui/Gdi.h"
#include "drawcore/PanelColours.h"
#include "model/touch/TouchCellData.h"
#include "touchobjects/ButtonLooks.h"

using namespace touch;

// Style and depth are taken from the record only when there is one; without it m_b3D and m_nDepth
// keep their earlier values, while the pressed state is cleared either way.
void CRectBtnOb::AttachData(CObDataChunk* chunk) {
    CBtnBaseOb::AttachData(chunk);
    m_bPressed = FALSE;
    if (TouchData()) {
        m_b3D = Style() == kStyle3DRectangle;
        m_nDepth = ThreeDDepth();
    }
}

// Going through AttachData again picks up a changed style or depth from the chunk already
// attached, and also releases a pressed button.
void CRectBtnOb::UpdateFromData() {
    CBtnBaseOb::UpdateFromData();
    AttachData(m_pChunk);
}

// R is what the background and the top legend leave for the body. An empty R skips the body, but
// DrawCentreLegend is still called with it.
void CRectBtnOb::Draw(CDC* cdc, const model::Rect* target, int flags) {
    if (!cdc || !TouchData()) return;
    RECT R = DrawBackgroundAndTopLegend(cdc, ToRECT(DrawRect(target)), flags, m_b3D, false);
    SetBkMode(cdc->GetSafeHdc(), OPAQUE);
    if (!IsEmpty(R)) {
        if (m_b3D) Draw3DBody(cdc->GetSafeHdc(), R, false);
        else DrawSimpleBody(cdc->GetSafeHdc(), R, flags, false);
    }
    DrawCentreLegend(cdc, R, flags, false);
}

// Paints from back to front, so each later shape covers part of the earlier ones: base plate,
// ring, top and right sides, front face, then the lever. CRectSwitchOb::Draw passes knob as true,
// which drops the base plate, takes the depth from the record and adds the lever.
void CRectBtnOb::Draw3DBody(HDC dc, RECT R, bool knob) const {
    const Paint paint(dc);
    const bool colour = ColourPanel();
    const DWORD F = Rounded(StateColour()), B = Rounded(Background()), L = Rounded(LineColour());
    const DWORD black = draw::GetPanelBlack(), light = draw::GetPanelLightGray(), dark = draw::GetPanelDarkGray();
    const DWORD linePen = colour ? L : draw::GetContrastingMonoColor(F);
    const DWORD edgePen = colour ? black : draw::GetContrastingMonoColor(B);
    if (!knob) {
        R = RECT{R.left + 2, R.top, R.right, R.bottom - 2};
        paint.Rectangle(R, edgePen, B);
    }
    if (m_bRing) {
        paint.Line({R.left + 2, R.top + 1}, {R.right - 2, R.top + 1}, light);
        paint.Line({R.right - 2, R.top + 1}, {R.right - 2, R.bottom - 1}, dark);
        // Each part of the ring shrinks R, so what is left after the last Deflate is the area the
        // button itself may use.
        R.right -= 2, R.top += 2;
        paint.Rectangle(R, linePen, light);
        Deflate(R, m_nFrame);
        paint.Rectangle(R, edgePen, dark);
        Deflate(R, 1);
    }
    // A pressed body lies flat: it fills R unshifted and has no sides, so nothing below applies.
    if (m_bPressed) {
        paint.Rectangle(R, dark, F);
        return;
    }
    // S stays as the back outline while R moves left and down to become the front face. With depth
    // 5, {20,10,80,50} becomes {15,15,75,55}, and the polygons join the two along the top and the
    // right.
    const RECT S = R;
    const int depth = knob ? m_nDepth : 5;
    Offset(R, -depth, depth);
    const POINT top[] = {{R.left, R.top}, {S.left, S.top}, {S.right - 1, S.top}, {R.right - 1, R.top}};
    const POINT rightSide[] = {{R.right, R.top - 1}, {S.right - 1, S.top}, {S.right - 1, S.bottom - 1}, {R.right, R.bottom - 2}};
    if (m_bGreySides) {
        const DWORD sidePen = colour ? light : draw::GetContrastingMonoColor(light);
        paint.Polygon(top, 4, sidePen, light);
        paint.Polygon(rightSide, 4, colour ? dark : draw::GetContrastingMonoColor(light), dark);
    } else {
        paint.Polygon(top, 4, linePen, F);
        paint.Polygon(rightSide, 4, linePen, F);
    }
    paint.Line({R.left, R.top}, {S.left + 1, S.top - 1}, linePen);
    paint.Rectangle(R, linePen, F);
    if (!knob) return;
    // The switch knob's lever: a fifth of its width, centred, with its top face.
    const LONG w = R.right - R.left;
    LONG lever = w / 5;
    // An even remainder gives equal margins. For w = 43 the lever starts as 8 and leaves 35, so it
    // grows to 9 with 17 on each side; for w = 42 it stays 8, again with 17.
    if ((w - lever) % 2) ++lever;
    const LONG left = R.left + (w - lever) / 2, right = left + lever;
    const DWORD leverColour = colour && !IsZeroColour(Background()) ? black : draw::GetContrastingMonoColor(Background());
    paint.Rectangle(RECT{left, R.top + 1, right, R.bottom - 1}, leverColour, leverColour);
    const POINT face[] = {{left, R.top - 1}, {left + depth, R.top - depth - 1}, {right + depth - 1, R.top - depth - 1},
                          {right - 1, R.top - 1}};
    paint.Polygon(face, 4, leverColour, leverColour);
}

void CRectLightOb::AttachData(CObDataChunk* chunk) {
    CRectBtnOb::AttachData(chunk);
    ReadLightStates(TouchData(), m_colours);
}

// Only m_nState moves on; nothing is written to the record here.
BOOL CRectLightOb::OnRButtonDown(UINT, int, int) {
    m_nState = NextState(m_nState);
    return TRUE;
}

void CRectSwitchOb::AttachData(CObDataChunk* chunk) {
    CRectBtnOb::AttachData(chunk);
    ReadPositions(TouchData(), m_colours);
    // The record may now have fewer positions than the state shown: state 4 with three positions
    // becomes 2.
    m_nState = std::min(m_nState, m_nPositions - 1);
}

BOOL CRectSwitchOb::OnLButtonDown(UINT, int x, int) {
    SetState(StepFrom(m_nState, x));
    return TRUE;
}

// Returns the height the labels used, which Draw takes off the top of the slide, or 0 when none
// are drawn. With nonzero flags, a fixed font on a panel that is not graphic draws no labels.
int CRectSwitchOb::DrawLabels(HDC dc, const RECT& R, int flags) {
    const int language = m_nLanguage == -1 ? EditorLanguage() : m_nLanguage;
    if (!(flags == 0 || GraphicPanel() || !m_bFixedFont) || !HasPositionTexts(language)) return 0;
    // The flat look on a colour panel is drawn in the two mask colours when flags are set. Draw
    // picks the tick and track colours by the same test, so the two must stay in step.
    const bool mask = !m_b3D && ColourPanel() && flags;
    const DWORD text = mask ? kMaskWhite : Rounded(m_legendTextColour);
    const DWORD back = mask ? kMaskBlack : Rounded(m_legendBackColour);
    const TextSetup setup(dc, LegendFont(flags), m_bLegendTransparent, text, back);
    const int lh = setup.LineHeight(m_bFixedFont ? CharCell().cy : 0);
    setup.FillRows(RECT{R.left, R.top, R.right, R.top + lh});
    // Draw has already cut the width to a multiple of the positions, so for two or more the added
    // 1 is lost in the division: 99 wide with three positions gives 33.
    const LONG zone = (R.right - R.left + 1) / m_nPositions;
    for (int i = 0; i < m_nPositions; ++i) {
        const CString label = m_texts[static_cast<std::size_t>(i)].GetLanguage(language);
        RECT box{R.left + i * zone, R.top, R.left + (i + 1) * zone, R.top + lh};
        DrawText(dc, label, label.GetLength(), &box, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    return lh;
}

void CRectSwitchOb::Draw(CDC* cdc, const model::Rect* target, int flags) {
    if (!cdc || !TouchData()) return;
    const HDC dc = cdc->GetSafeHdc();
    const Paint paint(dc);
    RECT R = DrawBackgroundAndTopLegend(cdc, ToRECT(DrawRect(target)), flags, m_b3D, true);
    SetBkMode(dc, OPAQUE);
    Deflate(R, 1);
    const int positions = m_nPositions;
    // The width is rounded down to whole zones and the rest is split between both ends. At 101
    // wide with three positions d is 99, the zone is 33 and the slide starts 1 further right.
    const LONG d = positions * ((R.right - R.left) / positions);
    // A negative width must not reach the cast, where it would wrap to a large WORD.
    m_nZone = static_cast<WORD>(std::max<LONG>(0, d / positions));
    R.left += (R.right - R.left - d) / 2;
    R.right = R.left + d;
    R.top += DrawLabels(dc, R, flags);
    if (IsEmpty(R)) return;
    const int state = std::clamp(m_nState, 0, positions - 1);
    const bool colour = ColourPanel();
    // Draws one mark per position, a fifth of a zone wide and centred in it. For width 99 and
    // three positions a is 33 and c grows from 6 to 7, so the first mark covers 13 to 20 from the
    // left.
    const auto ticks = [&](LONG width, DWORD colourOfTicks) {
        const LONG h = R.bottom - R.top;
        const LONG a = width / positions;
        LONG c = a / 5;
        if ((a - c) % 2) ++c;
        for (int i = 0; i < positions; ++i) {
            const LONG x = R.left + (a - c) / 2 + i * a;
            paint.Rectangle(RECT{x, R.top + 1, x + c, R.top + h / 4 - 2}, colourOfTicks, colourOfTicks);
        }
    };
    if (!m_b3D) {
        const DWORD tick = colour && flags ? kMaskWhite : Rounded(m_legendTextColour);
        const LONG a = (R.right - R.left) / positions;
        // A slide of 16 pixels or less has no marks and keeps its full height for the track; a
        // taller one gives up its top quarter.
        if (R.bottom - R.top > 16) {
            ticks(R.right - R.left, tick);
            R.top += (R.bottom - R.top) / 4;
        }
        // The frame is drawn one pixel outside the slide; the Deflate by 1 below returns to the
        // inner area for the knob.
        Deflate(R, -1);
        const DWORD track = colour && flags ? kMaskBlack : Rounded(Background());
        paint.Rectangle(R, tick, track);
        const LONG fifth = (R.bottom - R.top) / 5;
        const LONG slotTop = R.top + 2 * fifth;
        paint.Rectangle(RECT{R.left, slotTop, R.right, slotTop + fifth}, tick, track);
        Deflate(R, 1);
        const RECT knob{R.left + a * state, R.top, std::min(R.left + a * state + a, R.right), R.bottom};
        paint.Rectangle(knob, tick, track);
        const LONG kw = knob.right - knob.left;
        LONG grip = kw / 5;
        if ((kw - grip) % 2) ++grip;
        const LONG gl = knob.left + (kw - grip) / 2;
        paint.Rectangle(RECT{gl, knob.top, gl + grip, knob.bottom}, tick, tick);
        return;
    }
    // Draw3DBody moves the knob's face left and down by m_nDepth, so the slide gives up depth - 1
    // pixels at the left and bottom to make room for it.
    R.bottom = R.bottom - m_nDepth + 1;
    R.left = R.left + m_nDepth - 1;
    // A depth that leaves the slide no room (a damaged record) draws none.
    if (IsEmpty(R)) return;
    if (R.bottom - R.top > 16) {
        ticks(R.right - R.left - 2, colour && !IsZeroColour(Background()) ? draw::GetPanelBlack()
                                                                         : draw::GetContrastingMonoColor(Background()));
        R.top += (R.bottom - R.top) / 4;
        R.bottom -= 1;
    }
    Deflate(R, -1);
    const DWORD black = draw::GetPanelBlack(), light = draw::GetPanelLightGray();
    paint.Rectangle(R, black, light);
    const LONG fifth = (R.bottom - R.top) / 5;
    const RECT slot{R.left, R.top + 2 * fifth, R.right, R.top + 3 * fifth};
    paint.Rectangle(slot, black, light);
    if (slot.bottom - slot.top > 2) {
        paint.Line({slot.left + 1, slot.top + 1}, {slot.right - 1, slot.top + 1}, draw::GetPanelDarkGray());
        paint.Line({slot.left + 1, slot.bottom - 2}, {slot.right - 1, slot.bottom - 2}, draw::GetPanelWhite());
    }
    Deflate(R, 1);
    // A step is one pixel less than a zone: 95 wide with three positions gives 30, so the knob
    // starts at 0, 30 or 60.
    const LONG step = (R.right - R.left) / positions - 1;
    const RECT knob{R.left + step * state, R.top, std::min(R.left + step * state + step, R.right), R.bottom};
    Draw3DBody(dc, knob, true);
}

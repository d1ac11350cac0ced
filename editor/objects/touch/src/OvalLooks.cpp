// The oval looks: buttons and lights with a flat or a shaded 3-D body, and
// the oval selector switch with its lever.
#include <algorithm>
#include <cmath>

#include "LookPaint.h"
#include "afxui/Gdi.h"
#include "drawcore/PanelColours.h"
#include "model/touch/LightTouchCellData.h"
#include "model/touch/SwitchTouchCellData.h"
#include "touchobjects/ButtonLooks.h"

using namespace touch;

namespace {

constexpr long double kPi = 3.1415926535L;
constexpr long double kHalfPi = 1.57079632675L;

// The pixel rows of the ellipse in the rectangle, as a region.
void EllipseRegion(const model::Rect& r, model::Region& out) {
    out.Clear();
    const long double a = (r.right - r.left) / 2.0L, b = (r.bottom - r.top) / 2.0L;
    if (a <= 0 || b <= 0) return;
    for (LONG y = r.top; y < r.bottom; ++y) {
        const long double dy = (y + 0.5L - (r.top + b)) / b;
        // The max keeps a rounding error from handing sqrt a negative number.
        const long double half = a * std::sqrt(std::max(0.0L, 1 - dy * dy));
        const LONG left = static_cast<LONG>(std::lround(r.left + a - half));
        const LONG right = static_cast<LONG>(std::lround(r.left + a + half));
        if (right > left) out.AddRect({left, y, right, y + 1});
    }
}

}  // namespace

long double touch::LeverAngle(int positions, int position, int width, int height) {
    const long double theta = width > 0 ? std::atan(static_cast<long double>(height) / width) : kHalfPi;
    const long double second = theta + (kHalfPi - theta) / 2;
    switch (positions) {
    case 3: return position == 0 ? theta : position == 1 ? kHalfPi : kPi - theta;
    case 4: return position == 0 ? theta : position == 1 ? second : position == 2 ? kPi - second : kPi - theta;
    default: return position == 0 ? theta : kPi - theta;
    }
}

void COvalBtnOb::AttachData(CObDataChunk* chunk) {
    CBtnBaseOb::AttachData(chunk);
    // Without touch data the flag and the depth keep their former values.
    if (TouchData()) {
        m_b3D = Style() == kStyle3DRound;
        m_nDepth = ThreeDDepth();
    }
}

void COvalBtnOb::UpdateFromData() { AttachData(m_pChunk); }

BOOL COvalBtnOb::GetOutlineRgn(CDC*, model::Region* out) const {
    if (!out) return FALSE;
    const model::Rect r = m_rect.Normalized();
    // The outline lies 2 units inside the object on each side; an object too small for that yields
    // an empty region and still TRUE.
    EllipseRegion({r.left + 2, r.top + 2, r.right - 2, r.bottom - 2}, *out);
    return TRUE;
}

void COvalBtnOb::Draw(CDC* dc, const model::Rect* target, int flags) {
    if (!dc || !TouchData()) return;
    RECT R = DrawBackgroundAndTopLegend(dc, ToRECT(DrawRect(target)), flags, m_b3D, false);
    if (!IsEmpty(R)) {
        // Draw3DBody takes R by reference and moves and shrinks it to the face, so the legend
        // drawn afterwards is placed on the face and not on the whole object.
        if (m_b3D) Draw3DBody(dc->GetSafeHdc(), R);
        else DrawSimpleBody(dc->GetSafeHdc(), R, flags, true);
    }
    DrawCentreLegend(dc, R, flags, true);
}

// One step of the shaded rim: the outline, the light upper right quarter,
// the dark lower right half and the dark left part.
void COvalBtnOb::RingStep(HDC dc, const RECT& R, int step, DWORD& brush) const {
    const Paint paint(dc);
    DWORD outline = draw::GetPanelWhite();
    // On a panel without colour a white outline would vanish against a white line colour, so it
    // turns black.
    if (!ColourPanel() && (outline & 0xFFFFFF) == (LineColour() & 0xFFFFFF)) outline = draw::GetPanelBlack();
    if (step != 0) paint.Ellipse(R, outline, brush);
    const LONG cx = (R.left + R.right) / 2, cy = (R.top + R.bottom) / 2;
    const DWORD light = draw::GetPanelLightGray(), dark = draw::GetPanelDarkGray();
    // GDI draws a pie anticlockwise from the first point to the second by default; swapping the
    // points would fill the rest of the ellipse instead.
    paint.Pie(R, {R.right, cy}, {cx, R.top}, light, light);
    paint.Pie(R, {R.left, R.bottom}, {R.right, R.top}, dark, dark);
    // Three quarters of the way from the left edge to the centre: for a width of 100, 3 * 50 / 4 =
    // 37.
    const LONG x = R.left + (3 * ((R.right - R.left) / 2)) / 4;
    paint.Pie(R, {x, R.top}, {x, R.bottom}, dark, dark);
    brush = dark;
}

void COvalBtnOb::Draw3DBody(HDC dc, RECT& R) {
    const Paint paint(dc);
    const DWORD black = draw::GetPanelBlack(), dark = draw::GetPanelDarkGray();
    const DWORD state = Rounded(StateColour());
    const DWORD line = ColourPanel() ? Rounded(LineColour()) : draw::GetContrastingMonoColor(StateColour());
    const int depth = m_nDepth;
    // Makes room for the rim: each step below moves the box 1 left and 1 down, so a depth of 8 is
    // used up after 8 steps and the face ends inside the object.
    R.left += depth, R.bottom -= depth;
    // A depth that leaves the body no room (a damaged record) draws no
    // body: its ring steps would run on outside the object.
    if (IsEmpty(R)) return;
    int n = m_bPressed ? depth / 4 : depth;
    paint.Ellipse(R, black, line);
    // Darkens the edge between the bottom and the right of the ellipse.
    paint.Chord(R, {(R.left + R.right) / 2, R.bottom}, {R.right, (R.top + R.bottom) / 2}, black, dark);
    DWORD brush = dark;
    Deflate(R, 1);
    if (m_bRing) {
        const int k = depth / 4;
        for (int i = 0; i < k; ++i) {
            RingStep(dc, R, i, brush);
            Offset(R, -1, 1);
        }
        // The ring's steps come out of the depth, so the face ends where it would without them
        // apart from the extra shrinking: a depth of 8 gives 2 ring steps and 6 more.
        n -= k;
        paint.Ellipse(R, line, line);
        Deflate(R, 1);
        paint.Ellipse(R, dark, dark);
        Deflate(R, 1);
        paint.Ellipse(R, black, black);
        Deflate(R, 1);
        brush = black;
    }
    if (m_bPressed) {
        // The face is moved to the right and up over a dark ellipse, so that a dark edge shows at
        // the left and bottom. The clip keeps it from spilling over the rim, and R stays moved,
        // which takes the legend along.
        paint.ClipEllipse(R);
        paint.Ellipse(R, dark, dark);
        R.left += 2, R.right -= 2;
        Offset(R, 2, -2);
        paint.Ellipse(R, state, state);
        paint.Unclip();
    } else {
        for (int i = 1; i <= n; ++i) {
            RingStep(dc, R, i, brush);
            Offset(R, -1, 1);
        }
        paint.Ellipse(R, line, state);
    }
}
// The counts of the record are held to the four slots the looks index and
// to at least two, since the switches divide by positions - 1.
WORD touch::HeldStateCount(int count) { return static_cast<WORD>(std::clamp(count, 2, 4)); }

void CLightStates::ReadLightStates(CTouchCellData* cell, std::array<DWORD, 6>& colours) {
    auto* light = dynamic_cast<CLightTouchCellData*>(cell);
    if (!light) return;
    const sLIGHTTOUCHREC& record = light->GetLightRecord();
    m_nStates = HeldStateCount(record.stateCount);
    // All four colours are read whatever the count, so each state that HeldStateCount allows has
    // one; the last two entries of the array are not touched.
    for (int i = 0; i < 4; ++i)
        colours[static_cast<std::size_t>(i)] = draw::GetDrawColor(record.colours[i], record.touch.head.paletteKind);
}

void COvalLightOb::AttachData(CObDataChunk* chunk) {
    // The base goes first, so that TouchData() answers for the new chunk and the light's colours
    // replace what the base left in the first four entries.
    COvalBtnOb::AttachData(chunk);
    ReadLightStates(TouchData(), m_colours);
}

BOOL COvalLightOb::OnRButtonDown(UINT, int, int) {
    m_nState = NextState(m_nState);
    return TRUE;
}

void COvalLightOb::Draw3DBody(HDC dc, RECT& R) {
    const Paint paint(dc);
    const bool colour = ColourPanel();
    const DWORD brush = Rounded(StateColour());
    const DWORD outer = colour ? draw::GetPanelBlack() : draw::GetContrastingMonoColor(Background());
    const DWORD inner = colour ? Rounded(LineColour()) : draw::GetContrastingMonoColor(StateColour());
    paint.Ellipse(R, outer, brush);
    Deflate(R, 1);
    for (int i = 0; i < 3 * m_nDepth; ++i) {
        paint.Ellipse(R, inner, brush);
        // The inset grows as 0, 1, 4, 9, so the rings lie close together at the rim and spread
        // towards the middle. The loop ends before an inset would take more than half of a side: a
        // width of 60 goes to 58, 50 and 32, then stops at i = 4 because 32 < 64.
        const int a = i * i;
        if (R.right - R.left < 4 * a || R.bottom - R.top < 4 * a) break;
        Deflate(R, a);
        Offset(R, -1, 1);
    }
}

// A cell that is not a switch leaves the count, texts and colours as they were.
void CSwitchPositions::ReadPositions(CTouchCellData* cell, std::array<DWORD, 6>& colours) {
    auto* switchCell = dynamic_cast<CSwitchTouchCellData*>(cell);
    if (!switchCell) return;
    const sSWITCHTOUCHREC& record = switchCell->GetSwitchRecord();
    m_nPositions = HeldStateCount(record.stateCount);
    for (int i = 0; i < 4; ++i) {
        m_texts[static_cast<std::size_t>(i)].SetNormalized(CString(switchCell->GetStateText(i).c_str()));
        colours[static_cast<std::size_t>(i)] = draw::GetDrawColor(record.colours[i], record.touch.head.paletteKind);
    }
}

bool CSwitchPositions::HasPositionTexts(int language) const {
    // Texts beyond the current number of positions do not count.
    for (int i = 0; i < m_nPositions; ++i)
        if (!m_texts[static_cast<std::size_t>(i)].GetLanguage(language).IsEmpty()) return true;
    return false;
}

// Steps towards the side of the current zone's middle that was clicked, and turns back at either
// end, so the position always changes. With 3 positions and zones of 30, position 1 has its middle
// at 45: x = 40 goes to 0 and x = 60 to 2. At position 0 a click at 5 gives 1, and at position 2 a
// click at 80 gives 1.
int CSwitchPositions::StepFrom(int s, int x) const {
    const int z = m_nZone;
    if (z * s + z / 2 >= x) return s == 0 ? 1 : s - 1;
    return s >= m_nPositions - 1 ? m_nPositions - 2 : s + 1;
}

void COvalSwitchOb::AttachData(CObDataChunk* chunk) {
    COvalBtnOb::AttachData(chunk);
    ReadPositions(TouchData(), m_colours);
}

BOOL COvalSwitchOb::GetOutlineRgn(CDC*, model::Region* out) const {
    if (!out) return FALSE;
    // The whole rectangle, not the button's ellipse, so that the labels above the oval belong to
    // the object too.
    out->SetRect(m_rect.Normalized());
    return TRUE;
}

BOOL COvalSwitchOb::OnLButtonDown(UINT, int x, int) {
    // StepFrom counts its zones from 0, so x has to be measured from the left edge; the zone width
    // is the one the last Draw stored.
    SetState(StepFrom(m_nState, x));
    return TRUE;
}

// Returns the height the labels took, by which Draw lowers the top of the oval; 0 when nothing is
// drawn.
int COvalSwitchOb::DrawLabels(HDC dc, const RECT& R, int flags) {
    const int language = m_nLanguage == -1 ? EditorLanguage() : m_nLanguage;
    if (!(flags == 0 || GraphicPanel() || !m_bFixedFont) || !HasPositionTexts(language)) return 0;
    const bool colour = ColourPanel();
    DWORD text, back;
    if (colour) text = !m_b3D && flags ? kMaskWhite : m_legendTextColour;
    else text = draw::GetContrastingMonoColor(m_bLegendTransparent ? Background() : m_legendBackColour);
    back = !m_b3D && colour && flags ? kMaskBlack : m_legendBackColour;
    // Only with flags at 0, so the mask colours chosen above are passed on without rounding.
    if (flags == 0) text = Rounded(text), back = Rounded(back);
    const TextSetup setup(dc, LegendFont(flags), m_bLegendTransparent, text, back);
    const int lh = setup.LineHeight(m_bFixedFont ? CharCell().cy : 0);
    // Two positions share one row. With three or four, the middle ones stand in the upper row and
    // the first and last in the lower one.
    const int rows = m_nPositions == 2 ? 1 : 2;
    const LONG W = R.right - R.left, mid = (R.left + R.right) / 2;
    // Filled before any label, since the labels themselves would only paint the background right
    // behind their text.
    setup.FillRows(RECT{R.left, R.top, R.right, R.top + rows * lh});
    const auto put = [&](int position, RECT box, UINT align) {
        const CString label = m_texts[static_cast<std::size_t>(position)].GetLanguage(language);
        DrawText(dc, label, label.GetLength(), &box, align | DT_SINGLELINE | DT_NOPREFIX);
    };
    const LONG row1 = R.top, row2 = R.top + (rows - 1) * lh;
    switch (m_nPositions) {
    case 3: put(1, {R.left, row1, R.right, row1 + lh}, DT_CENTER); break;
    case 4:
        put(1, {R.left + W / 4, row1, R.left + W / 2, row1 + lh}, DT_LEFT);
        put(2, {R.left + W / 2, row1, R.left + 3 * W / 4, row1 + lh}, DT_RIGHT);
        break;
    default: break;
    }
    put(0, {R.left, row2, mid, row2 + lh}, DT_LEFT);
    put(m_nPositions - 1, {mid, row2, R.right, row2 + lh}, DT_RIGHT);
    return rows * lh;
}

void COvalSwitchOb::Draw(CDC* cdc, const model::Rect* target, int flags) {
    if (!cdc || !TouchData()) return;
    const HDC dc = cdc->GetSafeHdc();
    const Paint paint(dc);
    RECT R = DrawBackgroundAndTopLegend(cdc, ToRECT(DrawRect(target)), flags, m_b3D, true);
    R.top += DrawLabels(dc, R, flags);
    // Taken from the full width, so it has to come before R is cut to a square.
    m_nZone = static_cast<WORD>(std::max<LONG>(0, (R.right - R.left) / m_nPositions));
    const LONG h = R.bottom - R.top, w = R.right - R.left;
    // Cuts the longer side to the shorter about the middle; halving drops an odd unit, so 100 x 51
    // becomes 50 x 51.
    if (h < w) {
        const LONG c = (R.left + R.right) / 2;
        R.left = c - h / 2, R.right = c + h / 2;
    } else if (w < h) {
        const LONG m = (R.top + R.bottom) / 2;
        R.top = m - w / 2, R.bottom = m + w / 2;
    }
    if (IsEmpty(R)) return;
    // The stored state may lie beyond the positions of the current record.
    const int state = std::clamp(m_nState, 0, m_nPositions - 1);
    const bool colour = ColourPanel();
    if (!m_b3D) {
        RECT inner = R;
        Deflate(inner, 2);
        const LONG dx = (inner.right - inner.left) / 10, dy = (inner.bottom - inner.top) / 10;
        const DWORD pen = colour ? (flags ? kMaskWhite : Rounded(m_legendTextColour))
                                 : draw::GetContrastingMonoColor(Background());
        paint.Ellipse(R, pen, kNone);
        Deflate(R, 1);
        // This ellipse is about a twentieth larger on each side and trims the ends of the thick
        // line, which runs to the corners of the box.
        paint.ClipEllipse(RECT{R.left - dx / 2, R.top - dy / 2, R.right + dx / 2, R.bottom + dy / 2});
        // The lever turns about the middle as its top end moves right and its bottom end left.
        // With a width of 100 and three positions a is 50: state 0 runs from top left to bottom
        // right, 1 is upright, 2 runs from top right to bottom left.
        const LONG a = (R.right - R.left) / (m_nPositions - 1);
        paint.Line({R.left + a * state, R.top}, {R.right - a * state, R.bottom}, pen, 5);
        paint.Unclip();
        return;
    }
    Draw3DBody(dc, R);
    if (IsEmpty(R)) return;
    // R is now the face that Draw3DBody left, so the angle follows its proportions.
    const long double alpha = LeverAngle(m_nPositions, state, R.right - R.left, R.bottom - R.top);
    Deflate(R, 2);
    const long double cx = (R.left + R.right) / 2, cy = (R.top + R.bottom) / 2;
    const long double r = (R.right - R.left) / 2;
    // A sign of -1 gives the upper end of the lever and 1 the lower, as y grows downwards; both
    // lie at nine tenths of the radius.
    const auto end = [&](long double sign, long double angle) {
        return POINT{static_cast<LONG>(cx + sign * 0.9L * r * std::cos(angle)),
                     static_cast<LONG>(cy + sign * 0.9L * r * std::sin(angle))};
    };
    // 0.09 radian, about 5 degrees, to either side of the angle gives the lever its width.
    const POINT aPlus = end(-1, alpha + 0.09L), aMinus = end(-1, alpha - 0.09L);
    const POINT bPlus = end(1, alpha + 0.09L), bMinus = end(1, alpha - 0.09L);
    // The lever's thickness: a quarter of a small radius, so 16 gives 4, and the body's depth from
    // 20 on.
    const LONG t = r < 20 ? static_cast<LONG>(r / 4) : m_nDepth;
    const auto moved = [t](POINT p) { return POINT{p.x - t, p.y + t}; };
    const DWORD outline = colour ? Rounded(m_legendTextColour) : draw::GetPanelBlack();
    const DWORD light = draw::GetPanelLightGray();
    const POINT endFace[] = {aPlus, aMinus, moved(aMinus), moved(aPlus), aPlus};
    const POINT sideFace[] = {aPlus, bMinus, moved(bMinus), moved(aPlus), aPlus};
    const POINT topFace[] = {moved(aPlus), moved(aMinus), moved(bPlus), moved(bMinus), moved(aPlus)};
    // The top face comes last, so that it covers the edges it shares with the end and side faces.
    paint.Polygon(endFace, 5, outline, light);
    paint.Polygon(sideFace, 5, outline, light);
    paint.Polygon(topFace, 5, outline, Rounded(m_legendTextColour));
}

/*
 * Paints a tool bar by hand when m_bFlat is set, and places combo boxes and check boxes on it
 * where buttons stood. WM_PAINT leads to paintFlat, which fills the bar, asks the parent window by
 * a custom-draw notice which further notices it wants, then draws separators, buttons and gripper.
 * Mouse moves and a timer keep m_nHotButton, which serves to invalidate the right buttons; the
 * drawing itself reads the cursor position afresh. Colours and picture offset are cached members,
 * so they must be refreshed when the system colours or the sizes change.
 */
#include "reportapp/ReportToolBar.h"

#include <algorithm>
#include <vector>

#include "win32ui/gdi.h"
#include "win32ui/window.h"

IMPLEMENT_DYNAMIC(CToolBarEx, CToolBar)

namespace {

template <class Handle>
HGDIOBJ gdi(Handle handle) {
    return reinterpret_cast<HGDIOBJ>(handle);
}

// Pattern where the mask is black, the destination elsewhere.
constexpr DWORD kPatternWhereMaskBlack = 0xE20746;
constexpr int kGripperGrowthHorizontal = 4;
constexpr int kGripperGrowthVertical = 6;
constexpr UINT kTextFormat = 261;  // centred, vertically centred, not clipped

// Draws a frame one pixel thick inside `rect`, whose right and bottom are exclusive. The top-right
// and bottom-left corner pixels get neither colour and keep what was there. A rectangle two pixels
// wide and ten high becomes a dark column in rows 0 to 8 beside a light one in rows 1 to 9, which
// is how drawSeparator gets its line.
void etched(HDC dc, const RECT& rect, COLORREF shadow, COLORREF highlight) {
    CRect r(rect);
    const HBRUSH dark = ::CreateSolidBrush(shadow);
    const HBRUSH light = ::CreateSolidBrush(highlight);
    ::FillRect(dc, CRect(r.left, r.top, r.right - 1, r.top + 1), dark);
    ::FillRect(dc, CRect(r.left, r.top, r.left + 1, r.bottom - 1), dark);
    ::FillRect(dc, CRect(r.left + 1, r.bottom - 1, r.right, r.bottom), light);
    ::FillRect(dc, CRect(r.right - 1, r.top + 1, r.right, r.bottom), light);
    ::DeleteObject(gdi(dark));
    ::DeleteObject(gdi(light));
}

// A frame with `topLeft` on the top and left edges and `bottomRight` on the others.
void frame3d(HDC dc, const RECT& rect, COLORREF topLeft, COLORREF bottomRight) { etched(dc, rect, topLeft, bottomRight); }

}  // namespace

CToolBarEx::CToolBarEx() {
    // Room for the gripper at the left of the bar.
    m_rectMargins.left += kGripperGrowthHorizontal;
    LoadColours();
    // Uses the sizes the base constructor has set; WindowProc repeats this after each accepted
    // size change.
    RecomputeImageOffset();
}

CToolBarEx::~CToolBarEx() {
    // The bar owns this font, so nobody else may delete it. The painting and the child controls
    // here use a stock font, which needs no deletion.
    if (m_hFont != nullptr) ::DeleteObject(gdi(m_hFont));
}

void CToolBarEx::LoadColours() {
    m_clrFace = ::GetSysColor(COLOR_BTNFACE);
    m_clrHighlight = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    m_clrShadow = ::GetSysColor(COLOR_BTNSHADOW);
    m_clrLight = ::GetSysColor(COLOR_3DLIGHT);
    // A light colour equal to the face would be invisible on the bar, so the highlight stands in
    // for it.
    if (m_clrLight == m_clrFace) m_clrLight = m_clrHighlight;
}

// The pictures sit in the middle of their buttons (the bar has no texts).
void CToolBarEx::RecomputeImageOffset() {
    // Whole-number division: a 16 by 15 picture on a 24 by 22 button gets the offset (4, 3).
    m_imageOffset = CPoint((m_sizeButton.cx - m_sizeImage.cx) / 2, (m_sizeButton.cy - m_sizeImage.cy) / 2);
}

bool CToolBarEx::isHorizontal() const { return (m_dwStyle & (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT)) == 0; }

// Puts a list where the button `id` stands. That button must already be on the bar; for an unknown
// command the answer is FALSE before anything has been changed.
BOOL CToolBarEx::CreateComboBox(DWORD style, CComboBox& combo, UINT id, int width, int dropHeight) {
    const int index = CommandToIndex(id);
    if (index < 0) return FALSE;
    // The button becomes a gap of the list's width. This has to come before GetItemRect, which
    // would otherwise give the old button's rectangle.
    SetButtonInfo(index, id, TBBS_SEPARATOR, width);
    // Created left of and above the client area, so the list cannot show up in a wrong place
    // before it is moved.
    if (!combo.Create("COMBOBOX", nullptr, style | WS_CHILD, CRect(-width, -dropHeight, -2, 0), this, id)) return FALSE;
    CRect item;
    GetItemRect(index, &item);
    // For width 160 the list is 158 wide and starts 2 pixels into the gap, so both end at the same
    // right edge. A combo box's height includes its dropped list, hence dropHeight.
    combo.SetWindowPos(nullptr, item.left + 2, item.top, width - 2, dropHeight, SWP_NOZORDER | SWP_NOACTIVATE);
    combo.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(::GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    SetButtonControl(id, &combo);
    combo.ShowWindow(SW_SHOW);
    return TRUE;
}

// Goes through the same steps as CreateComboBox, in the same order and for the same reasons, but
// `height` is the plain height of the control.
BOOL CToolBarEx::CreateCheckBox(LPCSTR text, DWORD style, CButton& button, UINT id, int width, int height) {
    const int index = CommandToIndex(id);
    if (index < 0) return FALSE;
    SetButtonInfo(index, id, TBBS_SEPARATOR, width);
    if (!button.Create("BUTTON", text, style | WS_CHILD, CRect(-width, -height, 0, 0), this, id)) return FALSE;
    CRect item;
    GetItemRect(index, &item);
    button.SetWindowPos(nullptr, item.left + 2, item.top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    button.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(::GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    SetButtonControl(id, &button);
    button.ShowWindow(SW_SHOW);
    return TRUE;
}

// The buttons whose state the update changed are drawn again.
void CToolBarEx::OnUpdateCmdUI(CWnd* target, BOOL disableIfNoHandler) {
    // The base call below changes the states in place, so they have to be copied first to find the
    // differences afterwards.
    m_buttonStates.assign(m_Buttons.size(), 0);
    for (std::size_t i = 0; i < m_Buttons.size(); ++i) m_buttonStates[i] = m_Buttons[i].fsState;
    CToolBar::OnUpdateCmdUI(target, disableIfNoHandler);
    // The second bound keeps the comparison inside the copy should an update handler add buttons.
    for (std::size_t i = 0; i < m_Buttons.size() && i < m_buttonStates.size(); ++i)
        if (m_buttonStates[i] != m_Buttons[i].fsState) invalidateButton(static_cast<int>(i));
}

void CToolBarEx::invalidateButton(int index) {
    // Callers pass m_nHotButton as it is, so -1 (no hot button) has to be accepted, as has an
    // index without a rectangle.
    if (m_hWnd == nullptr || index < 0 || static_cast<std::size_t>(index) >= m_Rects.size()) return;
    InvalidateRect(&m_Rects[static_cast<std::size_t>(index)]);
}

void CToolBarEx::onMouseMove(CPoint point) {
    if (!m_bFlat) return;
    int hot = -1;
    for (std::size_t i = 0; i < m_Buttons.size() && i < m_Rects.size(); ++i) {
        const TBBUTTON& button = m_Buttons[i];
        if ((button.fsStyle & TBSTYLE_SEP) != 0 || (button.fsState & TBSTATE_ENABLED) == 0) continue;
        if (::PtInRect(&m_Rects[i], point)) hot = static_cast<int>(i);
    }
    // Redraws on a change only, and both buttons: the old one to lose its frame, the new one to
    // gain it. Either may be -1.
    if (hot != m_nHotButton) {
        invalidateButton(m_nHotButton);
        invalidateButton(hot);
        m_nHotButton = hot;
    }
    // Each move starts the delay again, so the timer first fires kHotDelay after the last move
    // over the bar.
    if (m_nHotTimer != 0) ::KillTimer(m_hWnd, m_nHotTimer);
    m_nHotTimer = ::SetTimer(m_hWnd, kHotTimer, kHotDelay, nullptr);
}

// The hot frame goes once the cursor has left the bar.
void CToolBarEx::onHotTimer() {
    POINT cursor{};
    ::GetCursorPos(&cursor);
    CRect window;
    GetWindowRect(&window);
    // The timer is left running here, so the cursor is looked for again after the next interval.
    if (window.PtInRect(cursor)) return;
    // Must precede the reset, which forgets which button has to be redrawn.
    invalidateButton(m_nHotButton);
    m_nHotButton = -1;
    if (m_nHotTimer != 0) ::KillTimer(m_hWnd, m_nHotTimer);
    m_nHotTimer = 0;
}

// Sends one custom-draw notice to the parent and returns its CDRF_ answer; without a parent the
// answer is the default drawing. SendMessage waits for the receiver, so the structure may live on
// the stack, but the receiver must not keep its address.
LRESULT CToolBarEx::notifyOwner(HDC dc, DWORD stage, const RECT& rect, UINT command, UINT state) {
    CWnd* owner = GetParent();
    if (owner == nullptr || m_hWnd == nullptr) return CDRF_DODEFAULT;
    NMCUSTOMDRAW draw{};
    draw.hdr.hwndFrom = m_hWnd;
    draw.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    draw.hdr.code = static_cast<UINT>(NM_CUSTOMDRAW);
    draw.dwDrawStage = stage;
    draw.hdc = dc;
    draw.rc = rect;
    draw.dwItemSpec = command;
    draw.uItemState = state;
    return owner->SendMessage(WM_NOTIFY, draw.hdr.idFrom, reinterpret_cast<LPARAM>(&draw));
}

void CToolBarEx::drawSeparator(HDC dc, const RECT& rect) const {
    // Wide separators are the places of lists and check boxes and get no line.
    if (!DrawsSeparator(rect.right - rect.left)) return;
    if (isHorizontal()) {
        // For a separator from 40 to 48 the shadow falls on column 43 and the highlight on column
        // 44.
        const int middle = (rect.left + rect.right) / 2 - 1;
        etched(dc, CRect(middle, rect.top, middle + 2, rect.bottom), m_clrShadow, m_clrHighlight);
    } else {
        etched(dc, CRect(rect.left, rect.bottom + 3, rect.left + m_sizeButton.cx, rect.bottom + 5), m_clrShadow,
               m_clrHighlight);
    }
}

// The button's picture as a mask (what is neither face nor highlight) drawn
// twice: in the highlight colour one pixel down and right, then in the
// shadow colour in place; the rest is face. This is what the pattern blit
// where the mask is black (raster operation 0xE20746) gives, done point by
// point because the window layer's blits do not offer that operation.
void CToolBarEx::drawEmbossed(HDC dc, const RECT& rect, int image) {
    (void)image;
    (void)kPatternWhereMaskBlack;
    const CRect r(rect);
    // The lower limit of 0 keeps a negative product from turning into a huge unsigned size.
    std::vector<bool> ink(static_cast<std::size_t>(std::max(0, r.Width() * r.Height())));
    for (int y = 0; y < r.Height(); ++y)
        for (int x = 0; x < r.Width(); ++x) {
            // Reads back what drawButton has just painted, so the picture must already be on `dc`.
            const COLORREF colour = ::GetPixel(dc, r.left + x, r.top + y);
            ink[static_cast<std::size_t>(y * r.Width() + x)] = colour != m_clrFace && colour != m_clrHighlight;
        }
    // Wipes the picture, so it may happen only after the whole mask has been read.
    const HBRUSH face = ::CreateSolidBrush(m_clrFace);
    ::FillRect(dc, &r, face);
    ::DeleteObject(gdi(face));
    // The highlight comes first so that the shadow covers it where the two overlap. For ink in
    // columns 4 to 11, the highlight stays visible in column 12 only. Shifted points beyond the
    // rectangle are dropped.
    for (const auto& [offset, colour] : {std::pair{1, m_clrHighlight}, std::pair{0, m_clrShadow}})
        for (int y = 0; y < r.Height(); ++y)
            for (int x = 0; x < r.Width(); ++x)
                if (ink[static_cast<std::size_t>(y * r.Width() + x)] && x + offset < r.Width() && y + offset < r.Height())
                    ::SetPixel(dc, r.left + x + offset, r.top + y + offset, colour);
}

void CToolBarEx::drawButton(HDC dc, int index, const RECT& rect, LRESULT ownerAnswer) {
    const TBBUTTON& button = m_Buttons[static_cast<std::size_t>(index)];
    const bool pressed = (button.fsState & (TBSTATE_CHECKED | TBSTATE_PRESSED)) != 0;
    const bool enabled = (button.fsState & TBSTATE_ENABLED) != 0;
    POINT cursor{};
    ::GetCursorPos(&cursor);
    ScreenToClient(&cursor);
    const bool hot = ::PtInRect(&rect, cursor) != 0;
    // The notices carry 4 for a disabled button and 8 for a pressed or checked one, so 12 for both
    // together.
    const UINT state = (enabled ? 0u : 4u) | (pressed ? 8u : 0u);
    const bool itemNotices = (ownerAnswer & CDRF_NOTIFYITEMDRAW) != 0;
    // An owner that skips the default drawing has done the whole button; its post-paint notice is
    // not sent either.
    if (itemNotices &&
        (notifyOwner(dc, CDDS_ITEMPREPAINT, rect, static_cast<UINT>(button.idCommand), state) & CDRF_SKIPDEFAULT) != 0)
        return;
    const HBRUSH background = ::CreateSolidBrush(ButtonBackground(pressed, hot));
    ::FillRect(dc, &rect, background);
    ::DeleteObject(gdi(background));
    if (pressed) {
        frame3d(dc, rect, m_clrShadow, m_clrHighlight);
        if (!hot) {
            CRect outside(rect);
            outside.InflateRect(1, 1);
            frame3d(dc, outside, m_clrFace, m_clrFace);
        }
    } else if (hot && enabled) {
        frame3d(dc, rect, m_clrHighlight, m_clrShadow);
    } else if (enabled) {
        frame3d(dc, rect, m_clrFace, m_clrFace);
    }
    // A pressed button's picture moves one pixel down and right.
    const int p = pressed ? 1 : 0;
    if (m_Bitmap.GetSafeHandle() != nullptr) {
        // The pictures lie side by side in one bitmap: picture 2 of width 16 starts at x 32. The
        // old bitmap is selected back before the DC goes, because m_Bitmap stays in use.
        const HDC strip = ::CreateCompatibleDC(dc);
        const HGDIOBJ old = ::SelectObject(strip, gdi(m_Bitmap.GetSafeHandle()));
        ::BitBlt(dc, rect.left + m_imageOffset.x + p, rect.top + m_imageOffset.y + p, m_sizeImage.cx, m_sizeImage.cy, strip,
                 button.iBitmap * m_sizeImage.cx, 0, SRCCOPY);
        ::SelectObject(strip, old);
        ::DeleteDC(strip);
    }
    // Has to follow the blit, since the embossing is made from the pixels on `dc`.
    if (!enabled) drawEmbossed(dc, rect, button.iBitmap);
    if (itemNotices && (ownerAnswer & CDRF_NOTIFYPOSTPAINT) != 0)
        notifyOwner(dc, CDDS_ITEMPOSTPAINT, rect, static_cast<UINT>(button.idCommand), state);
}

void CToolBarEx::paintFlat(HDC dc, const RECT& update) {
    CRect client;
    GetClientRect(&client);
    const HBRUSH face = ::CreateSolidBrush(m_clrFace);
    ::FillRect(dc, &client, face);
    ::DeleteObject(gdi(face));
    const HGDIOBJ oldFont = ::SelectObject(dc, ::GetStockObject(DEFAULT_GUI_FONT));
    // This one answer governs the rest of the painting: whether items send notices and whether a
    // closing one follows.
    const LRESULT answer = notifyOwner(dc, CDDS_PREPAINT, client, 0, 0);
    for (std::size_t i = 0; i < m_Buttons.size() && i < m_Rects.size(); ++i) {
        const TBBUTTON& button = m_Buttons[i];
        if ((button.fsState & TBSTATE_HIDDEN) != 0) continue;
        const RECT& rect = m_Rects[i];
        if ((button.fsStyle & TBSTYLE_SEP) != 0) {
            // In a floating bar a separator with the wrap state ends a row, so no line is drawn
            // for it.
            if (!(IsFloating() && (button.fsState & TBSTATE_WRAP) != 0)) drawSeparator(dc, rect);
            continue;
        }
        RECT common{};
        if (::IntersectRect(&common, &rect, &update)) drawButton(dc, static_cast<int>(i), rect, answer);
    }
    ::SelectObject(dc, oldFont);
    if ((answer & CDRF_NOTIFYPOSTPAINT) != 0) notifyOwner(dc, CDDS_POSTPAINT, client, 0, 0);
    drawGripper(dc);
}

// Two raised bars, at the left of a horizontal bar or the top of a vertical one.
void CToolBarEx::drawGripper(HDC dc) const {
    if (!m_bFlat || IsFloating()) return;
    if (isHorizontal()) {
        for (int x : {0, 3}) frame3d(dc, CRect(x, 1, x + 3, m_sizeButton.cy + 2), m_clrHighlight, m_clrShadow);
    } else {
        for (int y : {0, 3}) frame3d(dc, CRect(1, y, m_sizeButton.cx + 2, y + 3), m_clrHighlight, m_clrShadow);
    }
}

LRESULT CToolBarEx::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: {
        if (!m_bFlat) break;
        PAINTSTRUCT paint{};
        const HDC dc = ::BeginPaint(m_hWnd, &paint);
        // BeginPaint and EndPaint are called even for an empty area, because they are what marks
        // the window as painted.
        if (!::IsRectEmpty(&paint.rcPaint)) paintFlat(dc, paint.rcPaint);
        ::EndPaint(m_hWnd, &paint);
        return 0;
    }
    case WM_MOUSEMOVE:
        // Client coordinates can be negative, while LOWORD and HIWORD are unsigned: -5 arrives as
        // 65531 and the cast to short restores it.
        onMouseMove(CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))));
        break;
    case WM_TIMER:
        if (wParam == kHotTimer) {
            onHotTimer();
            return 0;
        }
        break;
    case WM_SYSCOLORCHANGE: {
        const LRESULT result = CToolBar::WindowProc(message, wParam, lParam);
        LoadColours();
        return result;
    }
    case TB_SETBUTTONSIZE:
    case TB_SETBITMAPSIZE: {
        // The base has to store the new size first, since the offset is computed from it. A zero
        // result means refusal and leaves the offset alone.
        const LRESULT result = CToolBar::WindowProc(message, wParam, lParam);
        if (result != 0) RecomputeImageOffset();
        return result;
    }
    default: break;
    }
    return CToolBar::WindowProc(message, wParam, lParam);
}

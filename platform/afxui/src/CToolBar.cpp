/*
 * Runs a bar of command buttons, with painting, hit testing, tooltips and clicks done here.
 * m_Buttons, m_Rects and m_Flags run in parallel by index; Layout rebuilds m_Rects from the
 * buttons, and painting, hit tests and control placement read it, so a change to the button list
 * or to a hidden state has to end in Layout. WindowProc offers a message to OnToolbarMessage
 * first, then turns pointer moves into tips and prompts and presses into WM_COMMAND for
 * NotifyWindow. OnUpdateCmdUI brings the enabled and checked states up to date from the command
 * handlers.
 */
#include "afxui/CToolBar.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "afxui/CCmdUI.h"
#include "afxui/CFrameWnd.h"
#include "afxui/CResourceException.h"
#include "afxui/ResourceChain.h"
#include "afxui/CommandIds.h"
#include "win32ui/application.h"
#include "win32ui/messages.h"

IMPLEMENT_DYNAMIC(CControlBar, CWnd)
IMPLEMENT_DYNAMIC(CToolBar, CControlBar)

namespace {

constexpr const char* kClassName = "AfxToolBar";
constexpr int kDefaultSeparatorWidth = 8;
// While the pointer is over a button the bar looks every so often whether it
// left, to put the frame's idle prompt back.
constexpr UINT_PTR kPointerCheckTimer = 0xE000;
constexpr UINT kPointerCheckInterval = 200;

void registerClass() {
    WNDCLASS windowClass{};
    if (GetClassInfo(nullptr, kClassName, &windowClass)) return;
    windowClass.lpfnWndProc = &::DefWindowProc;
    windowClass.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
    windowClass.lpszClassName = kClassName;
    RegisterClass(&windowClass);
}

// In a separator iBitmap is not an image number but the width in pixels, and idCommand may name
// the control standing on it.
bool isSeparator(const TBBUTTON& button) { return (button.fsStyle & TBSTYLE_SEP) != 0; }
bool isHidden(const TBBUTTON& button) { return (button.fsState & TBSTATE_HIDDEN) != 0; }

// The update of one button: what the handlers set is applied to its state.
class CToolCmdUI : public CCmdUI {};

}  // namespace

CSize CControlBar::CalcDynamicLayout(int, DWORD) {
    CRect window;
    if (m_hWnd) GetWindowRect(&window);
    return window.Size();
}

CToolBar::CToolBar() { registerClass(); }

BOOL CToolBar::Create(CWnd* parent, DWORD style, UINT id) {
    m_dwStyle = style;
    if (!CreateEx(0, kClassName, nullptr, style | WS_CHILD, CRect(0, 0, 0, 0), parent, id)) return FALSE;
    // Commands and tooltip requests go to the parent until TB_SETPARENT names another window.
    m_hWndNotify = parent ? parent->m_hWnd : nullptr;
    return TRUE;
}

BOOL CToolBar::LoadBitmap(UINT id) {
    m_Bitmap.DeleteObject();
    return m_Bitmap.LoadBitmap(id);
}

// The bar takes the strip over: the handle attached here is deleted by the next SetBitmap or
// LoadBitmap, so the caller must not delete it. Null leaves the bar without images.
void CToolBar::SetBitmap(HBITMAP strip) {
    m_Bitmap.DeleteObject();
    if (strip != nullptr) m_Bitmap.Attach(reinterpret_cast<HGDIOBJ>(strip));
    if (m_hWnd) Invalidate();
}

void CToolBar::SetSizes(CSize button, CSize image) {
    m_sizeButton = button;
    m_sizeImage = image;
    Layout();
    if (m_hWnd) Invalidate();
}

// Starts afresh: earlier states and flags are dropped. An id of 0 makes a separator, and a null
// array makes all count entries separators; a negative count changes nothing.
BOOL CToolBar::SetButtons(const UINT* ids, int count) {
    if (count < 0) return FALSE;
    m_Buttons.assign(static_cast<std::size_t>(count), TBBUTTON{});
    m_Flags.assign(static_cast<std::size_t>(count), 0);
    for (int i = 0; i < count; ++i) {
        TBBUTTON& button = m_Buttons[static_cast<std::size_t>(i)];
        button.fsState = TBSTATE_ENABLED;
        if (ids && ids[i]) {
            button.idCommand = static_cast<int>(ids[i]);
            button.iBitmap = i;
        } else {
            button.fsStyle = TBSTYLE_SEP;
            button.iBitmap = kDefaultSeparatorWidth;
        }
    }
    Layout();
    return TRUE;
}

// For a separator, image is its width: SetButtonInfo(2, id, TBBS_SEPARATOR, 120) reserves 120
// pixels for the control that SetButtonControl gives to the same id. The state stays, so a hidden
// button remains hidden.
void CToolBar::SetButtonInfo(int index, UINT id, UINT style, int image) {
    if (index < 0 || index >= GetCount()) return;
    TBBUTTON& button = m_Buttons[static_cast<std::size_t>(index)];
    button.idCommand = static_cast<int>(id);
    button.fsStyle = (style & TBBS_SEPARATOR) ? TBSTYLE_SEP : static_cast<BYTE>(style & ~TBBS_SEPARATOR);
    button.iBitmap = image;
    Layout();
}

void CToolBar::GetButtonInfo(int index, UINT& id, UINT& style, int& image) const {
    id = 0, style = 0, image = 0;
    if (index < 0 || index >= GetCount()) return;
    const TBBUTTON& button = m_Buttons[static_cast<std::size_t>(index)];
    id = static_cast<UINT>(button.idCommand);
    style = isSeparator(button) ? TBBS_SEPARATOR : button.fsStyle;
    image = button.iBitmap;
}

UINT CToolBar::GetItemID(int index) const {
    if (index < 0 || index >= GetCount()) return 0;
    return static_cast<UINT>(m_Buttons[static_cast<std::size_t>(index)].idCommand);
}

void CToolBar::GetItemRect(int index, LPRECT rect) const {
    if (!rect) return;
    *rect = index >= 0 && index < static_cast<int>(m_Rects.size()) ? m_Rects[static_cast<std::size_t>(index)]
                                                                   : RECT{0, 0, 0, 0};
}

// Separators that hold a control keep its command, so they are found too.
int CToolBar::CommandToIndex(UINT id) const {
    // The first match wins. Plain separators carry the command 0, so looking for 0 finds one of
    // them.
    for (int i = 0; i < GetCount(); ++i)
        if (m_Buttons[static_cast<std::size_t>(i)].idCommand == static_cast<int>(id)) return i;
    return -1;
}

// Buttons run left to right and wrap so that the bar has the rows asked for:
// each row holds the count divided by the rows, rounded up.
void CToolBar::Layout() {
    // Works without a window too, so buttons can be set up before Create; only the final resize
    // needs one.
    m_Rects.assign(m_Buttons.size(), RECT{0, 0, 0, 0});
    const int count = GetCount();
    const int rows = std::max(1, m_nRows);
    // Seven buttons in two rows give (7 + 2 - 1) / 2 = 4, so rows of 4 and 3.
    const int perRow = std::max(1, (count + rows - 1) / rows);
    int x = m_rectMargins.left, y = m_rectMargins.top;
    for (int i = 0; i < count; ++i) {
        if (i > 0 && i % perRow == 0) {
            x = m_rectMargins.left;
            y += m_sizeButton.cy;
        }
        const TBBUTTON& button = m_Buttons[static_cast<std::size_t>(i)];
        if (isHidden(button)) {
            // A hidden button gets an empty rectangle at the current spot and moves nothing on,
            // though it still counts towards its row. PtInRect finds no point in it, and
            // placeControls hides a control there.
            m_Rects[static_cast<std::size_t>(i)] = RECT{x, y, x, y};
            continue;
        }
        const int width = isSeparator(button) ? std::max(button.iBitmap, 0) : m_sizeButton.cx;
        if (m_bVertical) {
            // A control needs its width across; a plain separator is a gap.
            const bool gap = isSeparator(button) && GetButtonControl(static_cast<UINT>(button.idCommand)) == nullptr;
            const int height = gap ? kDefaultSeparatorWidth : m_sizeButton.cy;
            m_Rects[static_cast<std::size_t>(i)] = RECT{x, y, x + (gap ? m_sizeButton.cx : width), y + height};
            y += height;
            continue;
        }
        m_Rects[static_cast<std::size_t>(i)] = RECT{x, y, x + width, y + m_sizeButton.cy};
        x += width;
    }
    placeControls();
    if (!m_hWnd) return;
    // The window takes the size of its buttons.
    const CSize size = CToolBar::CalcDynamicLayout(0, 0);
    SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Invalidate();
}

// The left and top margins are already in the rectangles. Two 24 pixel buttons after a left margin
// of 6, with a right margin of 6, give 6 + 48 + 6 = 60. A bar without buttons has size 0.
CSize CToolBar::CalcDynamicLayout(int, DWORD) {
    CSize size(0, 0);
    for (const RECT& rect : m_Rects) {
        size.cx = std::max<LONG>(size.cx, rect.right + m_rectMargins.right);
        size.cy = std::max<LONG>(size.cy, rect.bottom + m_rectMargins.bottom);
    }
    return size;
}

CSize CToolBar::CalcFixedLayout(BOOL, BOOL horizontal) {
    // An unchanged direction skips Layout, which would resize and repaint the window each time the
    // size is asked for.
    if (m_bVertical == !horizontal && !m_Rects.empty()) return CToolBar::CalcDynamicLayout(0, 0);
    m_bVertical = !horizontal;
    Layout();
    return CToolBar::CalcDynamicLayout(0, 0);
}

void CToolBar::OnUpdateCmdUI(CWnd* target, BOOL disableIfNoHandler) {
    for (int i = 0; i < GetCount(); ++i) {
        TBBUTTON& button = m_Buttons[static_cast<std::size_t>(i)];
        if (isHidden(button) || button.idCommand == 0) continue;
        if (isSeparator(button)) {
            updateControl(target, static_cast<UINT>(button.idCommand));
            continue;
        }
        CToolCmdUI ui;
        ui.m_nID = static_cast<UINT>(button.idCommand);
        ui.m_nIndex = static_cast<UINT>(i);
        ui.m_pOther = this;
        // The bar's own handlers first, then the target's.
        if (!ui.DoUpdate(this, FALSE)) ui.DoUpdate(target, disableIfNoHandler);
        const BYTE before = button.fsState;
        if (ui.m_bEnableChanged)
            button.fsState = ui.m_bEnabled ? (button.fsState | TBSTATE_ENABLED) : (button.fsState & ~TBSTATE_ENABLED);
        if (ui.m_bCheckChanged)
            button.fsState = ui.m_nCheck ? (button.fsState | TBSTATE_CHECKED) : (button.fsState & ~TBSTATE_CHECKED);
        if (before != button.fsState && m_hWnd) InvalidateRect(&m_Rects[static_cast<std::size_t>(i)]);
    }
}

// A control standing in the bar is enabled and disabled as its command's
// update handler says; a command without one leaves it as it is.
void CToolBar::updateControl(CWnd* target, UINT command) {
    CWnd* control = GetButtonControl(command);
    if (control == nullptr || control->m_hWnd == nullptr) return;
    CCmdUI ui;
    ui.m_nID = command;
    ui.m_pOther = control;
    if (!ui.DoUpdate(this, FALSE)) ui.DoUpdate(target, FALSE);
    // Both sides are reduced to true or false first, since a BOOL may hold another non-zero value;
    // EnableWindow is called only on a real change.
    if (ui.m_bEnableChanged && (::IsWindowEnabled(control->m_hWnd) != FALSE) != (ui.m_bEnabled != FALSE))
        control->EnableWindow(ui.m_bEnabled);
}

HWND CToolBar::NotifyWindow() const { return m_hWndNotify ? m_hWndNotify : ::GetParent(m_hWnd); }

// Asks the notify window with TTN_NEEDTEXT, as a tooltip control would. With byWindow, idOrWindow
// is a window handle and TTF_IDISHWND says so. The answer can come in szText or through lpszText,
// which starts out pointing at szText.
CString CToolBar::RequestToolTip(UINT_PTR idOrWindow, BOOL byWindow, BOOL wide) {
    const HWND notify = NotifyWindow();
    if (!notify) return CString();
    const UINT flags = byWindow ? TTF_IDISHWND : 0;
    if (wide) {
        NMTTDISPINFOW info{};
        info.hdr = NMHDR{m_hWnd, idOrWindow, TTN_NEEDTEXTW};
        info.uFlags = flags;
        info.lpszText = info.szText;
        ::SendMessage(notify, WM_NOTIFY, GetDlgCtrlID(), reinterpret_cast<LPARAM>(&info));
        CString text;
        for (const WCHAR* c = info.lpszText; c && *c && c < info.szText + 80; ++c)
            text += static_cast<char>(*c < 0x80 ? *c : '?');
        return text;
    }
    NMTTDISPINFOA info{};
    info.hdr = NMHDR{m_hWnd, idOrWindow, TTN_NEEDTEXTA};
    info.uFlags = flags;
    info.lpszText = info.szText;
    ::SendMessage(notify, WM_NOTIFY, GetDlgCtrlID(), reinterpret_cast<LPARAM>(&info));
    // The buffer may be full without a terminator, hence the limit of 80.
    if (info.lpszText == info.szText) return CString(info.szText, static_cast<int>(strnlen(info.szText, 80)));
    // A string resource id in place of a pointer is not loaded and gives an empty text, so
    // GetButtonTip goes on to the command string.
    return CString(info.lpszText && !IS_INTRESOURCE(info.lpszText) ? info.lpszText : "");
}

CString CToolBar::GetButtonTip(UINT id) {
    CString tip = RequestToolTip(id, FALSE, FALSE);
    if (!tip.IsEmpty()) return tip;
    // Command strings live in the modules of the resource chain.
    char text[512] = {};
    if (!AfxLoadString(id, text, sizeof text)) return CString();
    const CString full(text);
    // Command strings can hold a prompt and a tip: "Open a file\nOpen" gives "Open"; a string
    // without a line break is used whole.
    const int lineBreak = full.Find('\n');
    return lineBreak >= 0 ? full.Mid(lineBreak + 1) : full;
}

void CToolBar::onPointerOver(CPoint point) {
    const int index = HitTest(point);
    const UINT id = index >= 0 ? static_cast<UINT>(m_Buttons[static_cast<std::size_t>(index)].idCommand) : 0;
    // Going on only at a change of button keeps each mouse move from sending the prompt again; 0
    // means no button.
    if (id == m_nIdPointed) return;
    m_nIdPointed = id;
    if (m_dwStyle & CBRS_TOOLTIPS) win32::setWindowToolTip(m_hWnd, id ? GetButtonTip(id).GetString() : "");
    if (!(m_dwStyle & CBRS_FLYBY)) return;
    CWnd* frame = m_pDockSite ? m_pDockSite : GetTopLevelParent();
    if (frame && frame->m_hWnd) frame->SendMessage(WM_SETMESSAGESTRING, id ? id : AFX_IDS_IDLEMESSAGE, 0);
    // No WM_MOUSEMOVE arrives once the pointer is outside, so the timer has to notice it; it stops
    // when no button is pointed at.
    if (id) ::SetTimer(m_hWnd, kPointerCheckTimer, kPointerCheckInterval, nullptr);
    else ::KillTimer(m_hWnd, kPointerCheckTimer);
}

// Runs at each timer tick, whether or not the pointer has left. Over the bar's own window the
// position is tested again; a control standing on the bar is another window and counts as outside.
void CToolBar::onPointerLeft() {
    POINT cursor{};
    ::GetCursorPos(&cursor);
    if (::WindowFromPoint(cursor) == m_hWnd) {
        ::ScreenToClient(m_hWnd, &cursor);
        onPointerOver(CPoint(cursor.x, cursor.y));
        return;
    }
    onPointerOver(CPoint(-1, -1));
}

// FALSE lets ClickButton go on to send WM_COMMAND; TRUE would end the click there.
BOOL CToolBar::OnButtonClicked(UINT, int) { return FALSE; }

// An unknown or disabled command returns FALSE and sends nothing. The WM_COMMAND looks like that
// of a push button: BN_CLICKED with the bar's window in lParam.
BOOL CToolBar::ClickButton(UINT id) {
    const int index = CommandToIndex(id);
    if (index < 0 || !(m_Buttons[static_cast<std::size_t>(index)].fsState & TBSTATE_ENABLED)) return FALSE;
    if (OnButtonClicked(id, index)) return TRUE;
    ::SendMessage(NotifyWindow(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(m_hWnd));
    return TRUE;
}

int CToolBar::HitTest(CPoint point) const {
    for (std::size_t i = 0; i < m_Rects.size(); ++i)
        if (!isSeparator(m_Buttons[i]) && ::PtInRect(&m_Rects[i], point)) return static_cast<int>(i);
    return -1;
}

namespace {

// Light pixels (the strip's grey background, white) belong to the button's face.
bool isLight(COLORREF colour) {
    // Weighted brightness out of 255: grey 192, 192, 192 gives 192 and is light, while pure green
    // gives 255 * 59 / 100 = 150 and is dark.
    return (GetRValue(colour) * 30 + GetGValue(colour) * 59 + GetBValue(colour) * 11) / 100 >= 0xC0;
}

// The usual look of a disabled button: the dark shapes of the image etched
// into the face, in the shadow colour over a highlight one pixel down and to
// the right; the image's own colours are not shown.
void drawDisabledImage(HDC dc, int x, int y, HDC strip, int fromX, SIZE size) {
    const COLORREF highlight = ::GetSysColor(COLOR_BTNHIGHLIGHT), shadow = ::GetSysColor(COLOR_BTNSHADOW);
    // The shapes are read once into a mask, which both passes below use.
    std::vector<bool> dark(static_cast<std::size_t>(size.cx) * static_cast<std::size_t>(size.cy));
    for (int row = 0; row < size.cy; ++row)
        for (int column = 0; column < size.cx; ++column)
            dark[static_cast<std::size_t>(row) * size.cx + column] = !isLight(::GetPixel(strip, fromX + column, row));
    // The highlight, one pixel off, is drawn first so that the shadow covers it where they
    // overlap.
    for (const auto& [dx, colour] : {std::pair{1, highlight}, std::pair{0, shadow}})
        for (int row = 0; row < size.cy; ++row)
            for (int column = 0; column < size.cx; ++column)
                if (dark[static_cast<std::size_t>(row) * size.cx + column])
                    ::SetPixel(dc, x + column + dx, y + row + dx, colour);
}

}  // namespace

void CToolBar::OnPaint() {
    PAINTSTRUCT paint{};
    const HDC dc = ::BeginPaint(m_hWnd, &paint);
    CRect client;
    GetClientRect(&client);
    ::FillRect(dc, &client, ::GetSysColorBrush(COLOR_BTNFACE));
    const HDC strip = m_Bitmap.GetSafeHandle() ? ::CreateCompatibleDC(dc) : nullptr;
    const HGDIOBJ old = strip ? ::SelectObject(strip, m_Bitmap.GetSafeHandle()) : nullptr;
    for (std::size_t i = 0; i < m_Buttons.size(); ++i) {
        const TBBUTTON& button = m_Buttons[i];
        if (isSeparator(button) || isHidden(button)) continue;
        const RECT& r = m_Rects[i];
        if (button.fsState & TBSTATE_CHECKED) ::DrawEdge(dc, const_cast<RECT*>(&r), BDR_SUNKENOUTER, BF_RECT);
        if (!strip) continue;
        // A 16 pixel image in a 24 pixel button starts 4 pixels in; image 3 is read from 3 * 16 =
        // 48 in the strip.
        const int x = r.left + (m_sizeButton.cx - m_sizeImage.cx) / 2;
        const int y = r.top + (m_sizeButton.cy - m_sizeImage.cy) / 2;
        if (button.fsState & TBSTATE_ENABLED)
            ::BitBlt(dc, x, y, m_sizeImage.cx, m_sizeImage.cy, strip, button.iBitmap * m_sizeImage.cx, 0, SRCCOPY);
        else
            drawDisabledImage(dc, x, y, strip, button.iBitmap * m_sizeImage.cx, m_sizeImage);
    }
    // The bitmap has to leave the context before that is deleted; a bitmap still selected could be
    // neither deleted nor selected elsewhere.
    if (strip) {
        ::SelectObject(strip, old);
        ::DeleteDC(strip);
    }
    ::EndPaint(m_hWnd, &paint);
}

LRESULT CToolBar::OnToolbarMessage(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled) {
    handled = TRUE;
    // Looked up for whatever message comes, but meaningful only where wParam is a command.
    // TB_GETITEMRECT and TB_DELETEBUTTON take a position in wParam instead.
    const int index = CommandToIndex(static_cast<UINT>(wParam));
    auto state = [&]() -> BYTE& { return m_Buttons[static_cast<std::size_t>(index)].fsState; };
    switch (message) {
    case TB_SETROWS:
        m_nRows = std::max(1, static_cast<int>(LOWORD(wParam)));
        Layout();
        if (lParam) {
            const CSize size = CalcDynamicLayout(0, 0);
            *reinterpret_cast<RECT*>(lParam) = RECT{0, 0, size.cx, size.cy};
        }
        return 0;
    case TB_GETROWS: return m_nRows;
    case TB_SETPARENT: {
        const HWND previous = m_hWndNotify;
        m_hWndNotify = reinterpret_cast<HWND>(wParam);
        return reinterpret_cast<LRESULT>(previous);
    }
    case TB_BUTTONCOUNT: return GetCount();
    case TB_COMMANDTOINDEX: return index;
    case TB_GETITEMRECT:
        if (wParam >= m_Rects.size() || !lParam) return FALSE;
        *reinterpret_cast<RECT*>(lParam) = m_Rects[wParam];
        return TRUE;
    case TB_DELETEBUTTON:
        if (wParam >= m_Buttons.size()) return FALSE;
        m_Buttons.erase(m_Buttons.begin() + static_cast<std::ptrdiff_t>(wParam));
        // Flags go with their button, so those after it keep matching.
        if (wParam < m_Flags.size()) m_Flags.erase(m_Flags.begin() + static_cast<std::ptrdiff_t>(wParam));
        Layout();
        return TRUE;
    case TB_ENABLEBUTTON:
    case TB_CHECKBUTTON: {
        if (index < 0) return FALSE;
        const BYTE bit = message == TB_ENABLEBUTTON ? TBSTATE_ENABLED : TBSTATE_CHECKED;
        state() = LOWORD(lParam) ? (state() | bit) : (state() & ~bit);
        if (m_hWnd) Invalidate();
        return TRUE;
    }
    case TB_HIDEBUTTON: return HideButton(static_cast<UINT>(wParam), LOWORD(lParam));
    case TB_ISBUTTONHIDDEN: return IsButtonHidden(static_cast<UINT>(wParam));
    case TB_ISBUTTONENABLED: return index >= 0 && (state() & TBSTATE_ENABLED);
    case TB_ISBUTTONCHECKED: return index >= 0 && (state() & TBSTATE_CHECKED);
    case TB_GETSTATE: return index >= 0 ? state() : -1;
    default: handled = FALSE; return 0;
    }
}

LRESULT CToolBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    BOOL handled = FALSE;
    const LRESULT result = OnToolbarMessage(message, wParam, lParam, handled);
    if (handled) return result;
    switch (message) {
    case WM_PAINT: OnPaint(); return 0;
    case WM_MOUSEMOVE:
        // Handlers of derived bars still hear of the move.
        onPointerOver(CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))));
        break;
    case WM_TIMER:
        if (wParam != kPointerCheckTimer) break;
        onPointerLeft();
        return 0;
    case WM_COMMAND:
        // A control on the bar (a list, a box) tells the bar; what the bar
        // does not answer itself goes where its buttons' commands go, so the
        // frame hears a choice in a list on the bar as it hears a button.
        if (lParam != 0 && reinterpret_cast<HWND>(lParam) != m_hWnd) {
            LRESULT answer = 0;
            if (OnWndMsg(message, wParam, lParam, &answer)) return answer;
            const HWND notify = NotifyWindow();
            // Sending to the bar itself would bring the message back here without end.
            if (notify != nullptr && notify != m_hWnd) return ::SendMessage(notify, message, wParam, lParam);
        }
        break;
    // The command goes out at the press, not at the release, and the message does not reach the
    // base class.
    case WM_LBUTTONDOWN: {
        const int index = HitTest(CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))));
        if (index >= 0) ClickButton(static_cast<UINT>(m_Buttons[static_cast<std::size_t>(index)].idCommand));
        return 0;
    }
    default: break;
    }
    return CControlBar::WindowProc(message, wParam, lParam);
}

BOOL CToolBar::HideButton(UINT id, BOOL hide) {
    BOOL found = FALSE;
    for (TBBUTTON& button : m_Buttons) {
        // Command 0 is shared by the plain separators and would hide them all at once. The search
        // goes on after a match, so buttons with the same command hide together.
        if (button.idCommand != static_cast<int>(id) || id == 0) continue;
        button.fsState = hide ? (button.fsState | TBSTATE_HIDDEN) : (button.fsState & ~TBSTATE_HIDDEN);
        found = TRUE;
    }
    if (found) Layout();
    return found;
}

BOOL CToolBar::IsButtonHidden(UINT id) const {
    const int index = CommandToIndex(id);
    return index >= 0 && isHidden(m_Buttons[static_cast<std::size_t>(index)]);
}

// The flags are only kept for GetButtonFlags; layout and painting do not read them.
void CToolBar::SetButtonFlags(int index, DWORD flags) {
    if (index < 0 || index >= GetCount()) return;
    m_Flags.resize(m_Buttons.size(), 0);
    m_Flags[static_cast<std::size_t>(index)] = flags;
}

DWORD CToolBar::GetButtonFlags(int index) const {
    if (index < 0 || index >= static_cast<int>(m_Flags.size())) return 0;
    return m_Flags[static_cast<std::size_t>(index)];
}

// A command has one control at most: a new one replaces the old, and null removes it. The bar
// holds only the pointer, so the control must be taken out here before its object is deleted.
void CToolBar::SetButtonControl(UINT id, CWnd* control) {
    std::erase_if(m_Controls, [id](const auto& entry) { return entry.first == id; });
    if (control != nullptr) m_Controls.emplace_back(id, control);
    placeControls();
}

CWnd* CToolBar::GetButtonControl(UINT id) const {
    for (const auto& [command, control] : m_Controls)
        if (command == id) return control;
    return nullptr;
}

// A control sits on the separator of its command, and hides with it.
void CToolBar::placeControls() {
    for (const auto& [command, control] : m_Controls) {
        const int index = CommandToIndex(command);
        // A control without a window, or without a button of its command, stays in the list and
        // can be placed by a later Layout.
        if (control == nullptr || control->m_hWnd == nullptr || index < 0) continue;
        const RECT& place = m_Rects[static_cast<std::size_t>(index)];
        const bool shown = place.right > place.left;
        control->SetWindowPos(nullptr, place.left, place.top, place.right - place.left, m_sizeButton.cy,
                              SWP_NOZORDER | SWP_NOACTIVATE);
        control->ShowWindow(shown ? SW_SHOW : SW_HIDE);
    }
}

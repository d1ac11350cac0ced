/*
 * Hosts a view in a child window above a bottom row that holds a record beam, which is a number
 * between four arrows, and an optional horizontal scroll bar. Create makes the window, the bar,
 * the beam and the view in that order, and RecalcLayout places them then and on every WM_SIZE. A
 * click on an arrow becomes a command that the beam hands to its parent window, which passes it to
 * the view; scrolling of the bar is passed on the same way. The beam itself moves no record, it
 * shows what SetRecordInfo last gave it.
 */
#include "grid/CGXRecordWnd.h"

#include <algorithm>
#include <string>

#include "afxui/CDocument.h"
#include "afxui/SharedScrollBars.h"
#include "win32ui/gdi.h"

IMPLEMENT_DYNCREATE(CGXRecordInfoBeam, CWnd)
IMPLEMENT_DYNAMIC(CGXRecordWnd, CWnd)

namespace {

constexpr const char* kRecordClass = "GXRecordWnd";
constexpr int kArrowWidth = 16;
constexpr int kNumberWidth = 56;

// Looks the class up first, so both Create methods can call this each time and only the first call
// registers.
void registerRecordClass() {
    WNDCLASS windowClass{};
    if (GetClassInfo(nullptr, kRecordClass, &windowClass)) return;
    windowClass.lpfnWndProc = &DefWindowProc;
    windowClass.lpszClassName = kRecordClass;
    windowClass.style = CS_GLOBALCLASS;
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<ULONG_PTR>(COLOR_BTNFACE + 1));
    RegisterClass(&windowClass);
}

// The arrows from the left: first and previous before the number, next and
// last after it.
struct Arrow {
    UINT command;
    int left;
    bool pointsLeft;
    bool toEnd;  // a bar at the tip: first or last record
};
// With the widths above the arrows start at 0, 16, 88 and 104, the number field covers 32 to 87,
// and the beam is 120 wide. Painting and hit testing both read this table, so they cannot drift
// apart.
const Arrow kArrows[] = {{ID_RECORD_FIRST, 0, true, true},
                         {ID_RECORD_PREV, kArrowWidth, true, false},
                         {ID_RECORD_NEXT, 2 * kArrowWidth + kNumberWidth, false, false},
                         {ID_RECORD_LAST, 3 * kArrowWidth + kNumberWidth, false, true}};

// Fills the triangle with the brush the caller has selected. For the first arrow the tip is at x
// 4, the back at 11 and the bar at 2. FillRect leaves out the bottom edge, hence middle + 5 to
// reach as low as the triangle.
void drawArrow(HDC dc, const Arrow& arrow, int height) {
    const int middle = height / 2;
    const int tip = arrow.pointsLeft ? arrow.left + 4 : arrow.left + kArrowWidth - 5;
    const int back = arrow.pointsLeft ? arrow.left + kArrowWidth - 5 : arrow.left + 4;
    const POINT triangle[] = {{tip, middle}, {back, middle - 4}, {back, middle + 4}};
    ::Polygon(dc, triangle, 3);
    if (arrow.toEnd) {
        const int bar = arrow.pointsLeft ? tip - 2 : tip + 1;
        RECT line{bar, middle - 4, bar + 1, middle + 5};
        ::FillRect(dc, &line, reinterpret_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    }
}

}  // namespace

// ------------------------------------------------------ CGXRecordInfoBeam

BOOL CGXRecordInfoBeam::Create(CGXRecordWnd* parent, const RECT& rect) {
    registerRecordClass();
    m_pRecordWnd = parent;
    return CreateEx(0, kRecordClass, nullptr, WS_CHILD | WS_VISIBLE, rect, parent, 0);
}

int CGXRecordInfoBeam::GetBeamWidth() { return 4 * kArrowWidth + kNumberWidth; }

// A negative count becomes 0, and a current record outside 1 to count becomes 0, which GetText
// turns into an empty field: (4, 3) shows no number.
void CGXRecordInfoBeam::SetRecordInfo(long current, long count) {
    m_nCount = std::max(count, 0L);
    m_nCurrent = current >= 1 && current <= m_nCount ? current : 0;
    // The values may be set before the window exists; the first paint then picks them up.
    if (m_hWnd != nullptr) Invalidate(TRUE);
}

CString CGXRecordInfoBeam::GetText() const {
    return m_nCurrent > 0 ? CString(std::to_string(m_nCurrent).c_str()) : CString();
}

// Tests x alone, with the right edge excluded: 15 is the first arrow, 16 the previous one, and 40,
// in the number field, gives 0.
UINT CGXRecordInfoBeam::CommandAt(CPoint point) const {
    for (const Arrow& arrow : kArrows)
        if (point.x >= arrow.left && point.x < arrow.left + kArrowWidth) return arrow.command;
    return 0;
}

void CGXRecordInfoBeam::paint() {
    PAINTSTRUCT state{};
    HDC dc = ::BeginPaint(m_hWnd, &state);
    CRect client;
    GetClientRect(&client);
    ::FillRect(dc, &client, ::GetSysColorBrush(COLOR_BTNFACE));
    HGDIOBJ oldBrush = ::SelectObject(dc, ::GetStockObject(BLACK_BRUSH));
    for (const Arrow& arrow : kArrows) drawArrow(dc, arrow, client.Height());
    ::SelectObject(dc, oldBrush);
    RECT number{2 * kArrowWidth, 1, 2 * kArrowWidth + kNumberWidth, client.bottom - 1};
    ::FillRect(dc, &number, reinterpret_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    ::DrawEdge(dc, &number, BDR_SUNKENOUTER, BF_RECT);
    HGDIOBJ oldFont = ::SelectObject(dc, ::GetStockObject(DEFAULT_GUI_FONT));
    ::SetBkMode(dc, TRANSPARENT);
    const CString text = GetText();
    ::DrawText(dc, text.GetString(), text.GetLength(), &number, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    ::SelectObject(dc, oldFont);
    ::EndPaint(m_hWnd, &state);
}

LRESULT CGXRecordInfoBeam::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        paint();
        return 0;
    }
    // paint fills the whole client area, so a separate erase would only add flicker.
    if (message == WM_ERASEBKGND) return TRUE;
    if (message == WM_LBUTTONUP) {
        // The casts to short keep the sign: a release left of the window gives -1, not 65535.
        const UINT command = CommandAt(CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))));
        if (command != 0 && m_pRecordWnd != nullptr) m_pRecordWnd->OnBeamCommand(command);
        return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

// ----------------------------------------------------------- CGXRecordWnd

CGXRecordWnd::~CGXRecordWnd() {
    // Deletes what PostNcDestroy has not; it nulls both pointers, so nothing is deleted twice.
    delete m_pView;
    delete m_pBeam;
}

// Needs a beam class and a context with a view class. When a step after the window's own creation
// fails, FALSE is returned with the window still there, and the parts made so far stay in the
// members.
BOOL CGXRecordWnd::Create(DWORD style, const RECT& rect, CFrameWnd* parent, UINT id, CCreateContext* context,
                          CRuntimeClass* beamClass) {
    if (parent == nullptr || m_hWnd != nullptr) return FALSE;
    registerRecordClass();
    m_pFrame = parent;
    // The window's own bar would lie below the beam, a second bar under the
    // view's: the scroll bar is a control in the beam's row instead.
    if (!CreateEx(0, kRecordClass, nullptr, (style | WS_CHILD) & ~WS_HSCROLL, rect, parent, id)) return FALSE;
    if (style & WS_HSCROLL)
        m_hScrollBar = ::CreateWindowEx(0, "ScrollBar", "", WS_CHILD | WS_VISIBLE | SBS_HORZ, 0, 0, 0, 0, m_hWnd,
                                        reinterpret_cast<HMENU>(static_cast<UINT_PTR>(AFX_IDW_HSCROLL_FIRST)), nullptr,
                                        nullptr);
    CObject* beam = beamClass != nullptr ? beamClass->CreateObject() : nullptr;
    m_pBeam = dynamic_cast<CGXRecordInfoBeam*>(beam);
    // An object of the wrong type is not kept in the member, so it must be deleted here.
    if (m_pBeam == nullptr) delete beam;
    if (m_pBeam == nullptr || !m_pBeam->Create(this, CRect(0, 0, 0, 0))) return FALSE;
    if (context == nullptr || context->m_pNewViewClass == nullptr) return FALSE;
    CObject* made = context->m_pNewViewClass->CreateObject();
    m_pView = dynamic_cast<CView*>(made);
    if (m_pView == nullptr) {
        delete made;
        return FALSE;
    }
    // The view joins its document before its window is created, so it has the document during
    // creation.
    if (context->m_pCurrentDoc != nullptr) context->m_pCurrentDoc->AddView(m_pView);
    if (!m_pView->CreateChild(this, m_pFrame, CRect(0, 0, 0, 0), AFX_IDW_PANE_FIRST)) return FALSE;
    m_pFrame->SetActiveView(m_pView);
    // The children were created with zero size, after any WM_SIZE from the window's own creation.
    RecalcLayout();
    return TRUE;
}

void CGXRecordWnd::RecalcLayout() {
    if (m_hWnd == nullptr) return;
    CRect client;
    GetClientRect(&client);
    // The limits keep sizes from going negative in a small window. With a scroll bar height of 17,
    // a 300 by 200 client gives a 19 high row, a 181 high view, a 120 wide beam and a 180 wide
    // bar.
    const int beamHeight = std::min(::GetSystemMetrics(SM_CYHSCROLL) + 2, static_cast<int>(client.Height()));
    if (m_pView != nullptr && m_pView->m_hWnd != nullptr)
        m_pView->SetWindowPos(nullptr, 0, 0, client.Width(), client.Height() - beamHeight, SWP_NOZORDER | SWP_NOACTIVATE);
    const int beamWidth = std::min(CGXRecordInfoBeam::GetBeamWidth(), static_cast<int>(client.Width()));
    if (m_pBeam != nullptr && m_pBeam->m_hWnd != nullptr)
        m_pBeam->SetWindowPos(nullptr, 0, client.Height() - beamHeight, beamWidth, beamHeight,
                              SWP_NOZORDER | SWP_NOACTIVATE);
    if (m_hScrollBar != nullptr)
        ::MoveWindow(m_hScrollBar, beamWidth, client.Height() - beamHeight, std::max(0, client.Width() - beamWidth),
                     beamHeight, TRUE);
}

// The keys go on to the view after the click (to the pane inside it, a
// view's grid, when it has one): the beam takes none.
void CGXRecordWnd::OnBeamCommand(UINT command) {
    if (m_pView == nullptr || m_pView->m_hWnd == nullptr) return;
    const HWND pane = ::GetWindow(m_pView->m_hWnd, GW_CHILD);
    ::SetFocus(pane != nullptr ? pane : m_pView->m_hWnd);
    // Sent after the focus change, so that is already handled when the command runs. The zero
    // lParam makes it look like a menu command, not a control's notification.
    m_pView->SendMessage(WM_COMMAND, command, 0);
}

LRESULT CGXRecordWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The bar beside the beam is the view's: its scrolling goes there.
    if (message == WM_HSCROLL && m_hScrollBar != nullptr && reinterpret_cast<HWND>(lParam) == m_hScrollBar) {
        if (m_pView != nullptr && m_pView->m_hWnd != nullptr) m_pView->SendMessage(message, wParam, lParam);
        return 0;
    }
    const LRESULT result = CWnd::WindowProc(message, wParam, lParam);
    // Follows the base handling, so the children are laid out last.
    if (message == WM_SIZE) RecalcLayout();
    return result;
}

// The view and the beam go with the window.
void CGXRecordWnd::PostNcDestroy() {
    // The bar is a child window that the system destroys with its parent, so just the handle is
    // dropped.
    m_hScrollBar = nullptr;
    // Must come before the delete, or the frame would keep a pointer to a deleted view.
    if (m_pFrame != nullptr && m_pFrame->GetActiveView() == m_pView) m_pFrame->SetActiveView(nullptr);
    delete m_pView;
    m_pView = nullptr;
    delete m_pBeam;
    m_pBeam = nullptr;
}

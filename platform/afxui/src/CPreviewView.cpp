#include "afxui/CPreviewView.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "afxui/CommandIds.h"
#include "afxui/MessageMap.h"
#include "win32ui/gdi_dib.h"

IMPLEMENT_DYNCREATE(CPreviewView, CView)

BEGIN_MESSAGE_MAP(CPreviewView, CView)
    ON_COMMAND(AFX_ID_PREVIEW_CLOSE, OnPreviewClose)
    ON_COMMAND(AFX_ID_PREVIEW_PRINT, OnPreviewPrint)
    ON_COMMAND(AFX_ID_PREVIEW_NEXT, OnNextPage)
    ON_COMMAND(AFX_ID_PREVIEW_PREV, OnPrevPage)
    ON_COMMAND(AFX_ID_PREVIEW_NUMPAGE, OnNumPageChange)
    ON_COMMAND(AFX_ID_PREVIEW_ZOOMIN, OnZoomIn)
    ON_COMMAND(AFX_ID_PREVIEW_ZOOMOUT, OnZoomOut)
    ON_MESSAGE(WM_PAINT, OnPaintMessage)
    ON_MESSAGE(WM_TIMER, OnTimerMessage)
    ON_MESSAGE(WM_VSCROLL, OnVScrollMessage)
    ON_MESSAGE(WM_HSCROLL, OnHScrollMessage)
    ON_MESSAGE(WM_MOUSEWHEEL, OnMouseWheelMessage)
    ON_WM_SIZE()
END_MESSAGE_MAP()

namespace {

constexpr int kBarHeight = 30;
constexpr int kButtonWidth = 84, kButtonHeight = 24, kButtonGap = 4;
constexpr int kPageGap = 8;  // around the pages and between two
constexpr UINT_PTR kFocusTimer = 1;
constexpr int kScrollLine = 32;  // pixels an arrow or a wheel notch moves a zoomed page
constexpr int kWheelNotch = 120;  // the wheel delta of one notch

struct BarButton {
    UINT id;
    const char* caption;
};
// The bar's buttons, left to right; the page button's caption names the
// other way of showing pages.
constexpr std::array<BarButton, 7> kButtons{{
    {AFX_ID_PREVIEW_PRINT, "&Print..."},
    {AFX_ID_PREVIEW_NEXT, "&Next Page"},
    {AFX_ID_PREVIEW_PREV, "Pr&ev Page"},
    {AFX_ID_PREVIEW_NUMPAGE, "&Two Page"},
    {AFX_ID_PREVIEW_ZOOMIN, "Zoom &In"},
    {AFX_ID_PREVIEW_ZOOMOUT, "Zoom &Out"},
    {AFX_ID_PREVIEW_CLOSE, "&Close"},
}};

// The keys that work the preview as its buttons do.
UINT commandOfKey(WPARAM key) {
    switch (key) {
    case VK_ESCAPE: return AFX_ID_PREVIEW_CLOSE;
    case VK_NEXT: return AFX_ID_PREVIEW_NEXT;
    case VK_PRIOR: return AFX_ID_PREVIEW_PREV;
    default: return 0;
    }
}

// A page drawn by the view into a screen-compatible bitmap of the printer's size.
struct RenderedPage {
    HDC memory = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ previous = nullptr;
    ~RenderedPage() {
        if (memory != nullptr) ::SelectObject(memory, previous);
        if (bitmap != nullptr) ::DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap));
        if (memory != nullptr) ::DeleteDC(memory);
    }
};

BITMAPINFO topDownInfo(SIZE size) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = size.cx;
    info.bmiHeader.biHeight = -size.cy;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

}  // namespace

CPreviewView::CPreviewView() = default;

CPreviewView::~CPreviewView() {
    // The print information owns the printer DC.
    m_printerDC.Detach();
}

BOOL CPreviewView::StartPreview(CView* printView, UINT toolBarId) {
    CFrameWnd* frame = printView != nullptr ? printView->GetParentFrame() : nullptr;
    if (frame == nullptr) return FALSE;
    m_pPrintView = printView;
    m_pPreviewInfo = std::make_unique<CPrintInfo>();
    m_pPreviewInfo->m_bPreview = TRUE;
    if (!printView->OnPreparePrinting(m_pPreviewInfo.get()) || m_pPreviewInfo->m_pPD->m_pd.hDC == nullptr) {
        m_pPreviewInfo.reset();
        return FALSE;
    }
    m_printerDC.Attach(m_pPreviewInfo->m_pPD->m_pd.hDC);
    m_printerDC.m_bPrinting = TRUE;
    printView->OnBeginPrinting(&m_printerDC, m_pPreviewInfo.get());
    m_nCurrentPage = m_pPreviewInfo->GetMinPage();
    CRect client;
    frame->GetClientRect(&client);
    if (!CreateChild(frame, frame, client, kPaneId)) {
        printView->OnEndPrinting(&m_printerDC, m_pPreviewInfo.get());
        m_printerDC.Detach();
        m_pPreviewInfo.reset();
        return FALSE;
    }
    // Over the frame's bars and views, which it hides while it shows.
    ::SetWindowPos(m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    createBar(toolBarId);
    printView->ShowWindow(SW_HIDE);
    showChange();
    // Escape and the paging keys reach the preview from the start, also when
    // it starts under a dialog that gives the focus back to its owner only
    // as it closes.
    SetFocus();
    ::SetTimer(m_hWnd, kFocusTimer, 50, nullptr);
    return TRUE;
}

// Once the frame is active again, the keys come to the preview.
LRESULT CPreviewView::OnTimerMessage(WPARAM timer, LPARAM) {
    if (timer != kFocusTimer) return 0;
    HWND frame = m_hWnd;
    while ((::GetWindowLong(frame, GWL_STYLE) & WS_CHILD) && ::GetParent(frame) != nullptr) frame = ::GetParent(frame);
    if (::GetActiveWindow() != frame) return 0;
    ::KillTimer(m_hWnd, kFocusTimer);
    const HWND focus = ::GetFocus();
    if (focus != m_hWnd && !::IsChild(m_hWnd, focus)) SetFocus();
    return 0;
}

void CPreviewView::createBar(UINT toolBarId) {
    CRect client;
    GetClientRect(&client);
    m_hBar = ::CreateWindowEx(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, client.Width(), kBarHeight, m_hWnd,
                              reinterpret_cast<HMENU>(static_cast<UINT_PTR>(toolBarId)), nullptr, nullptr);
    int x = kButtonGap;
    for (const BarButton& button : kButtons) {
        ::CreateWindowEx(0, "BUTTON", button.caption, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, x,
                         (kBarHeight - kButtonHeight) / 2, kButtonWidth, kButtonHeight, m_hWnd,
                         reinterpret_cast<HMENU>(static_cast<UINT_PTR>(button.id)), nullptr, nullptr);
        x += kButtonWidth + kButtonGap;
    }
}

HWND CPreviewView::GetButton(UINT id) const {
    const bool known = std::any_of(kButtons.begin(), kButtons.end(), [id](const BarButton& b) { return b.id == id; });
    return known && m_hWnd != nullptr ? ::GetDlgItem(m_hWnd, static_cast<int>(id)) : nullptr;
}

BOOL CPreviewView::PressButton(UINT id) {
    const HWND button = GetButton(id);
    if (button == nullptr || !::IsWindowEnabled(button)) return FALSE;
    ::SendMessage(button, BM_CLICK, 0, 0);
    return TRUE;
}

UINT CPreviewView::GetPageCount() const {
    if (!m_pPreviewInfo) return 0;
    const UINT first = m_pPreviewInfo->GetMinPage(), last = m_pPreviewInfo->GetMaxPage();
    return last >= first ? last - first + 1 : 0;
}

bool CPreviewView::RenderPage(UINT page, std::vector<DWORD>& pixels, SIZE& size) {
    if (!m_pPreviewInfo || m_pPrintView == nullptr || page < m_pPreviewInfo->GetMinPage() ||
        page > m_pPreviewInfo->GetMaxPage())
        return false;
    size = SIZE{m_printerDC.GetDeviceCaps(HORZRES), m_printerDC.GetDeviceCaps(VERTRES)};
    if (size.cx <= 0 || size.cy <= 0) return false;
    RenderedPage rendered;
    rendered.memory = ::CreateCompatibleDC(nullptr);
    rendered.bitmap = ::CreateCompatibleBitmap(m_printerDC, size.cx, size.cy);
    rendered.previous = ::SelectObject(rendered.memory, reinterpret_cast<HGDIOBJ>(rendered.bitmap));
    ::PatBlt(rendered.memory, 0, 0, size.cx, size.cy, WHITENESS);
    CDC dc;
    dc.Attach(rendered.memory);
    dc.m_bPrinting = TRUE;
    m_pPreviewInfo->m_nCurPage = page;
    m_pPreviewInfo->m_rectDraw.SetRect(0, 0, size.cx, size.cy);
    const int saved = ::SaveDC(rendered.memory);
    m_pPrintView->OnPrepareDC(&dc, m_pPreviewInfo.get());
    m_pPrintView->OnPrint(&dc, m_pPreviewInfo.get());
    ::RestoreDC(rendered.memory, saved);
    dc.Detach();
    ::SelectObject(rendered.memory, rendered.previous);
    rendered.previous = reinterpret_cast<HGDIOBJ>(rendered.bitmap);
    BITMAPINFO info = topDownInfo(size);
    info.bmiHeader.biHeight = size.cy;  // bottom row first, turned below
    const std::size_t width = static_cast<std::size_t>(size.cx), height = static_cast<std::size_t>(size.cy);
    std::vector<DWORD> bottomUp(width * height, 0);
    if (::GetDIBits(rendered.memory, rendered.bitmap, 0, static_cast<UINT>(size.cy), bottomUp.data(), &info, DIB_RGB_COLORS) == 0)
        return false;
    pixels.resize(width * height);
    for (std::size_t y = 0; y < height; ++y)
        for (std::size_t x = 0; x < width; ++x) pixels[y * width + x] = bottomUp[(height - 1 - y) * width + x] & 0x00FFFFFF;
    return true;
}

LRESULT CPreviewView::OnPaintMessage(WPARAM, LPARAM) {
    PAINTSTRUCT paint{};
    const HDC dc = ::BeginPaint(m_hWnd, &paint);
    CDC drawing;
    drawing.Attach(dc);
    OnDraw(&drawing);
    drawing.Detach();
    ::EndPaint(m_hWnd, &paint);
    return 0;
}

// The pages shown on the grey below the bar: the whole page (or two side by
// side) in the window at zoom 0, larger at each step up to the printer's
// pixels one to one, which are the screen's; a zoomed page shows from its top.
void CPreviewView::OnDraw(CDC* dc) {
    if (dc == nullptr) return;
    CRect client;
    GetClientRect(&client);
    client.top += kBarHeight;
    ::FillRect(dc->m_hDC, &client, ::GetSysColorBrush(COLOR_APPWORKSPACE));
    const CRect room = pageRoom();
    if (room.Width() <= 0 || room.Height() <= 0) return;
    // A zoomed page scrolled up stays below the bar.
    const int saved = ::SaveDC(dc->m_hDC);
    ::IntersectClipRect(dc->m_hDC, client.left, client.top, client.right, client.bottom);
    const UINT shown = m_nZoom == 0 ? m_nPagesShown : 1;
    const int across = (room.Width() - kPageGap * static_cast<int>(shown - 1)) / static_cast<int>(shown);
    for (UINT i = 0; i < shown; ++i) {
        const int left = room.left + static_cast<int>(i) * (across + kPageGap);
        drawPage(*dc, m_nCurrentPage + i, CRect(left, room.top, left + across, room.bottom));
    }
    ::RestoreDC(dc->m_hDC, saved);
}

CRect CPreviewView::pageRoom() const {
    CRect room;
    ::GetClientRect(m_hWnd, &room);
    room.top += kBarHeight;
    room.DeflateRect(kPageGap, kPageGap);
    return room;
}

SIZE CPreviewView::shownPageSize(const CRect& room) const {
    CDC& printer = const_cast<CDC&>(m_printerDC);
    const SIZE size{printer.GetDeviceCaps(HORZRES), printer.GetDeviceCaps(VERTRES)};
    if (size.cx <= 0 || size.cy <= 0 || room.Width() <= 0 || room.Height() <= 0) return SIZE{0, 0};
    const double fit = std::min(static_cast<double>(room.Width()) / size.cx, static_cast<double>(room.Height()) / size.cy);
    const double full = std::max(fit, 1.0);
    const double scale = fit + (full - fit) * m_nZoom / kMaxZoom;
    return SIZE{static_cast<int>(size.cx * scale), static_cast<int>(size.cy * scale)};
}

void CPreviewView::drawPage(CDC& dc, UINT page, const CRect& room) {
    std::vector<DWORD> pixels;
    SIZE size{};
    if (!RenderPage(page, pixels, size)) return;
    const SIZE shown = shownPageSize(room);
    const int left = room.left + std::max(0, static_cast<int>((room.Width() - shown.cx) / 2)) - m_scroll.x;
    const int top = room.top - m_scroll.y;
    const BITMAPINFO info = topDownInfo(size);
    ::StretchDIBits(dc.m_hDC, left, top, shown.cx, shown.cy, 0, 0, size.cx, size.cy, pixels.data(), &info,
                    DIB_RGB_COLORS, SRCCOPY);
    // The sheet's edge, as paper lies on a desk.
    ::SelectObject(dc.m_hDC, ::GetStockObject(NULL_BRUSH));
    ::SelectObject(dc.m_hDC, ::GetStockObject(BLACK_PEN));
    ::Rectangle(dc.m_hDC, left - 1, top - 1, left + shown.cx + 1, top + shown.cy + 1);
}

// Only a zoomed page (one shows then) can be larger than the room. A bar
// that comes or goes narrows or widens the room (and sizes the window
// again), so the bars are set until the room stays.
void CPreviewView::updateScrollBars() {
    if (m_hWnd == nullptr || m_bSettingBars) return;
    m_bSettingBars = true;
    for (int pass = 0; pass < 3; ++pass) {
        const CRect room = pageRoom();
        const SIZE shown = m_nZoom == 0 ? SIZE{0, 0} : shownPageSize(room);
        setScrollBar(SB_HORZ, shown.cx, room.Width(), m_scroll.x);
        setScrollBar(SB_VERT, shown.cy, room.Height(), m_scroll.y);
        if (pageRoom() == room) break;
    }
    m_bSettingBars = false;
}

void CPreviewView::setScrollBar(int bar, LONG page, LONG room, LONG& position) {
    const LONG space = std::max<LONG>(room, 0);
    const bool scrolls = page > space;
    position = scrolls ? std::clamp<LONG>(position, 0, page - space) : 0;
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMax = scrolls ? page - 1 : 0;
    info.nPage = scrolls ? static_cast<UINT>(space) : 0;
    info.nPos = position;
    ::SetScrollInfo(m_hWnd, bar, &info, TRUE);
}

void CPreviewView::scrollBy(int bar, int request, int trackPosition) {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    if (!::GetScrollInfo(m_hWnd, bar, &info) || info.nPage == 0) return;
    LONG& position = bar == SB_VERT ? m_scroll.y : m_scroll.x;
    const int page = static_cast<int>(info.nPage);
    switch (request) {
    case SB_LINEUP: position -= kScrollLine; break;
    case SB_LINEDOWN: position += kScrollLine; break;
    case SB_PAGEUP: position -= page; break;
    case SB_PAGEDOWN: position += page; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: position = trackPosition; break;
    case SB_TOP: position = 0; break;
    case SB_BOTTOM: position = info.nMax; break;
    default: return;
    }
    updateScrollBars();
    Invalidate();
}

LRESULT CPreviewView::OnVScrollMessage(WPARAM request, LPARAM) {
    scrollBy(SB_VERT, LOWORD(request), static_cast<short>(HIWORD(request)));
    return 0;
}

LRESULT CPreviewView::OnHScrollMessage(WPARAM request, LPARAM) {
    scrollBy(SB_HORZ, LOWORD(request), static_cast<short>(HIWORD(request)));
    return 0;
}

// Three lines a notch, as a wheel scrolls a document.
LRESULT CPreviewView::OnMouseWheelMessage(WPARAM wheel, LPARAM) {
    const int delta = static_cast<short>(HIWORD(wheel));
    const int lines = std::max(delta != 0 ? 1 : 0, 3 * std::abs(delta) / kWheelNotch);
    for (int i = 0; i < lines; ++i) scrollBy(SB_VERT, delta > 0 ? SB_LINEUP : SB_LINEDOWN, 0);
    return 0;
}

void CPreviewView::OnSize(UINT, int cx, int) {
    if (m_hBar != nullptr) ::MoveWindow(m_hBar, 0, 0, cx, kBarHeight, TRUE);
    updateScrollBars();
    Invalidate();
}

BOOL CPreviewView::pressMnemonic(char letter) {
    const char wanted = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    for (const BarButton& button : kButtons) {
        const HWND control = GetButton(button.id);
        char caption[32] = {};
        if (control == nullptr || ::GetWindowText(control, caption, sizeof caption) <= 0) continue;
        const char* mark = std::strchr(caption, '&');
        if (mark != nullptr && std::tolower(static_cast<unsigned char>(mark[1])) == wanted) return PressButton(button.id);
    }
    return FALSE;
}

BOOL CPreviewView::PreTranslateMessage(MSG* message) {
    // Alt with a letter presses the bar's button that underlines it.
    if (message->message == WM_SYSCHAR && pressMnemonic(static_cast<char>(message->wParam))) return TRUE;
    if (message->message != WM_KEYDOWN) return CView::PreTranslateMessage(message);
    const UINT command = commandOfKey(message->wParam);
    if (command == 0) return CView::PreTranslateMessage(message);
    // Through the message map, so that a derived preview's own handler runs.
    SendMessage(WM_COMMAND, command, 0);
    return TRUE;
}

void CPreviewView::showChange() {
    if (!m_pPreviewInfo || m_hWnd == nullptr) return;
    // A disabled button hands the focus on, maybe out of the preview.
    const HWND focus = ::GetFocus();
    const bool keysHere = focus == m_hWnd || ::IsChild(m_hWnd, focus);
    const UINT shown = m_nZoom == 0 ? m_nPagesShown : 1;
    const UINT last = m_pPreviewInfo->GetMaxPage();
    ::EnableWindow(GetButton(AFX_ID_PREVIEW_NEXT), m_nCurrentPage + shown <= last);
    ::EnableWindow(GetButton(AFX_ID_PREVIEW_PREV), m_nCurrentPage > m_pPreviewInfo->GetMinPage());
    ::EnableWindow(GetButton(AFX_ID_PREVIEW_NUMPAGE), m_nZoom == 0 && GetPageCount() > 1);
    ::SetWindowText(GetButton(AFX_ID_PREVIEW_NUMPAGE), m_nPagesShown == 2 ? "&One Page" : "&Two Page");
    ::EnableWindow(GetButton(AFX_ID_PREVIEW_ZOOMIN), m_nZoom < kMaxZoom);
    ::EnableWindow(GetButton(AFX_ID_PREVIEW_ZOOMOUT), m_nZoom > 0);
    updateScrollBars();
    Invalidate();
    // A pressed button gives the keys back to the preview.
    if (keysHere && ::GetFocus() != m_hWnd) SetFocus();
}

void CPreviewView::OnNextPage() {
    const UINT shown = m_nZoom == 0 ? m_nPagesShown : 1;
    if (m_pPreviewInfo && m_nCurrentPage + shown <= m_pPreviewInfo->GetMaxPage()) ++m_nCurrentPage;
    m_scroll = POINT{0, 0};
    showChange();
}

void CPreviewView::OnPrevPage() {
    if (m_pPreviewInfo && m_nCurrentPage > m_pPreviewInfo->GetMinPage()) --m_nCurrentPage;
    m_scroll = POINT{0, 0};
    showChange();
}

// Two pages from the current one; at the end the pair is the last two.
void CPreviewView::OnNumPageChange() {
    m_nPagesShown = m_nPagesShown == 1 && GetPageCount() > 1 ? 2 : 1;
    if (m_pPreviewInfo && m_nPagesShown == 2 && m_nCurrentPage + 1 > m_pPreviewInfo->GetMaxPage()) --m_nCurrentPage;
    showChange();
}

void CPreviewView::OnZoomIn() {
    m_nZoom = std::min(m_nZoom + 1, kMaxZoom);
    showChange();
}

void CPreviewView::OnZoomOut() {
    m_nZoom = std::max(m_nZoom - 1, 0);
    showChange();
}

// The view ends its printing and gets its window back; the preview goes.
void CPreviewView::OnPreviewClose() {
    if (m_bEnded || m_pPrintView == nullptr) return;
    m_bEnded = true;
    m_pPrintView->OnEndPrintPreview(&m_printerDC, m_pPreviewInfo.get(), POINT{0, 0}, this);
}

// The preview closes, then the view prints for real.
void CPreviewView::OnPreviewPrint() {
    CView* view = m_pPrintView;
    OnPreviewClose();
    if (view != nullptr && view->m_hWnd != nullptr) view->SendMessage(WM_COMMAND, ID_FILE_PRINT, 0);
}

void CPreviewView::closePreview() {
    if (m_pPrintView != nullptr && m_pPrintView->m_hWnd != nullptr) {
        // A press in the preview made it the frame's active view; the view
        // it stood for takes the frame's commands again.
        if (CFrameWnd* frame = m_pPrintView->GetParentFrame(); frame != nullptr && frame->GetActiveView() == this)
            frame->SetActiveView(m_pPrintView);
        m_pPrintView->ShowWindow(SW_SHOW);
        m_pPrintView->SetFocus();
    }
    if (m_hWnd != nullptr) DestroyWindow();
    else delete this;
}

void CPreviewView::PostNcDestroy() { delete this; }

#include "afxui/CPreviewView.h"

#include <algorithm>

#include "afxui/CommandIds.h"
#include "afxui/MessageMap.h"
#include "win32ui/gdi_dib.h"

IMPLEMENT_DYNCREATE(CPreviewView, CView)

BEGIN_MESSAGE_MAP(CPreviewView, CView)
    ON_COMMAND(AFX_ID_PREVIEW_CLOSE, OnPreviewClose)
    ON_COMMAND(AFX_ID_PREVIEW_PRINT, OnPreviewPrint)
    ON_COMMAND(AFX_ID_PREVIEW_NEXT, OnNextPage)
    ON_COMMAND(AFX_ID_PREVIEW_PREV, OnPrevPage)
END_MESSAGE_MAP()

namespace {

constexpr int kToolBarHeight = 28;
constexpr UINT kPreviewPane = AFX_IDW_PANE_FIRST + 0x20;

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
    if (!CreateChild(frame, frame, client, kPreviewPane)) {
        printView->OnEndPrinting(&m_printerDC, m_pPreviewInfo.get());
        m_printerDC.Detach();
        m_pPreviewInfo.reset();
        return FALSE;
    }
    const UINT buttons[] = {AFX_ID_PREVIEW_PRINT, AFX_ID_PREVIEW_NEXT, AFX_ID_PREVIEW_PREV, AFX_ID_PREVIEW_CLOSE};
    m_toolBar.Create(this, WS_VISIBLE, toolBarId);
    m_toolBar.SetButtons(buttons, static_cast<int>(std::size(buttons)));
    m_toolBar.MoveWindow(0, 0, client.Width(), kToolBarHeight);
    printView->ShowWindow(SW_HIDE);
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
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = size.cx;
    info.bmiHeader.biHeight = size.cy;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    const std::size_t width = static_cast<std::size_t>(size.cx), height = static_cast<std::size_t>(size.cy);
    std::vector<DWORD> bottomUp(width * height, 0);
    if (::GetDIBits(rendered.memory, rendered.bitmap, 0, static_cast<UINT>(size.cy), bottomUp.data(), &info, DIB_RGB_COLORS) == 0)
        return false;
    pixels.resize(width * height);
    for (std::size_t y = 0; y < height; ++y)
        for (std::size_t x = 0; x < width; ++x) pixels[y * width + x] = bottomUp[(height - 1 - y) * width + x] & 0x00FFFFFF;
    return true;
}

// The current page, as large as the window below the tool bar holds it.
void CPreviewView::OnDraw(CDC* dc) {
    std::vector<DWORD> pixels;
    SIZE size{};
    if (dc == nullptr || !RenderPage(m_nCurrentPage, pixels, size)) return;
    CRect client;
    GetClientRect(&client);
    client.top += kToolBarHeight;
    const double scale = std::min(static_cast<double>(client.Width()) / size.cx, static_cast<double>(client.Height()) / size.cy);
    const int width = static_cast<int>(size.cx * scale), height = static_cast<int>(size.cy * scale);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = size.cx;
    info.bmiHeader.biHeight = -size.cy;  // the rows as RenderPage gives them, top first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    ::StretchDIBits(dc->m_hDC, client.left + (client.Width() - width) / 2, client.top, width, height, 0, 0, size.cx, size.cy,
                    pixels.data(), &info, DIB_RGB_COLORS, SRCCOPY);
}

void CPreviewView::OnNextPage() {
    if (m_pPreviewInfo && m_nCurrentPage < m_pPreviewInfo->GetMaxPage()) ++m_nCurrentPage;
    Invalidate();
}

void CPreviewView::OnPrevPage() {
    if (m_pPreviewInfo && m_nCurrentPage > m_pPreviewInfo->GetMinPage()) --m_nCurrentPage;
    Invalidate();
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
    if (m_pPrintView != nullptr && m_pPrintView->m_hWnd != nullptr) m_pPrintView->ShowWindow(SW_SHOW);
    if (m_hWnd != nullptr) DestroyWindow();
    else delete this;
}

void CPreviewView::PostNcDestroy() { delete this; }

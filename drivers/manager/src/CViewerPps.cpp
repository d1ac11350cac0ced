#include "mec/CViewerPps.h"

#include <algorithm>
#include <cstring>

#include "MECModule.h"
#include "mec/CViewerWnd.h"
#include "mec/ViewerIds.h"
#include "win32/resources.h"

IMPLEMENT_DYNAMIC(CViewerPps, CPropertySheetExt)

namespace {

// The size of a dialog template of the driver manager in pixels; 0, 0 when
// it is missing or damaged.
CSize templateSizeInPixels(UINT id) {
    const HINSTANCE module = mec::ownModule();
    HRSRC found = FindResource(module, MAKEINTRESOURCE(id), RT_DIALOG);
    const auto* bytes = static_cast<const BYTE*>(LockResource(LoadResource(module, found)));
    const DWORD size = SizeofResource(module, found);
    if (!bytes) return {0, 0};
    const bool extended = size >= 4 && bytes[0] == 1 && bytes[1] == 0 && bytes[2] == 0xFF && bytes[3] == 0xFF;
    const std::size_t at = extended ? 22 : 14;
    if (size < at + 4) return {0, 0};
    short cx, cy;
    std::memcpy(&cx, bytes + at, 2);
    std::memcpy(&cy, bytes + at + 2, 2);
    const LONG units = GetDialogBaseUnits();
    return {MulDiv(cx, LOWORD(units), 4), MulDiv(cy, HIWORD(units), 8)};
}

}  // namespace

BEGIN_MESSAGE_MAP(CViewerPps, CPropertySheetExt)
    ON_MESSAGE(WM_SIZE, OnSize)
    ON_MESSAGE(WM_CLOSE, OnClose)
    ON_MESSAGE(WM_CONTEXTMENU, OnContextMenu)
END_MESSAGE_MAP()

CViewerPps::CViewerPps(const CStringArray* colorNames, UINT captionId, CWnd* parent, UINT firstPage)
    : CPropertySheetExt(captionId, parent, firstPage), m_pColorNames(colorNames) {
    Init();
}

CViewerPps::CViewerPps(const CStringArray* colorNames, LPCSTR caption, CWnd* parent, UINT firstPage)
    : CPropertySheetExt(caption, parent, firstPage), m_pColorNames(colorNames) {
    Init();
}

CViewerPps::~CViewerPps() {
    RemoveAllPages();
    if (m_hWnd) DestroyWindow();
    delete m_pBlankPage;
}

void CViewerPps::Init() {
    const CSize size = templateSizeInPixels(IDD_MEC_VIEWER_BLANK_PAGE);
    m_pageSize = CSize(size.cx + 2, size.cy + 2);
    m_bSizeToPage = FALSE;
    AddBlankPage();
}

void CViewerPps::AddBlankPage() {
    if (!m_pBlankPage) m_pBlankPage = new CPropertyPage(IDD_MEC_VIEWER_BLANK_PAGE);
    AddPage(m_pBlankPage);
}

void CViewerPps::RemoveBlankPage() {
    if (GetPageCount() > 0 && GetPage(0) == m_pBlankPage) RemovePage(0);
}

void CViewerPps::RemoveAllPages() {
    for (int i = GetPageCount() - 1; i >= 0; --i) RemovePage(i);
}

CSize CViewerPps::GetDefaultSize() const {
    const bool popup = m_hWnd && (GetStyle() & WS_POPUP);
    return {m_pageSize.cx + 28, m_pageSize.cy + (popup ? 66 : 48)};
}

void CViewerPps::SizePages(int width, int height) {
    if (!m_hWnd) return;
    CTabCtrl* tabs = GetTabControl();
    if (!tabs || !tabs->m_hWnd) return;
    tabs->SetWindowPos(nullptr, 0, 0, width + 8, height + 26, SWP_NOMOVE | SWP_NOZORDER);
    for (int i = 0; i < GetPageCount(); ++i)
        if (CPropertyPage* page = GetPage(i); page && page->m_hWnd)
            page->SetWindowPos(nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER);
}

void CViewerPps::SetCurViewer(CViewerWnd* viewer) {
    if (viewer && viewer->HasPropertyPages()) {
        RemoveAllPages();
        viewer->AddPropertyPages(this);
        SizePages(m_pageSize.cx, m_pageSize.cy);
    } else if (GetPageCount() == 0) {
        AddBlankPage();
    }
}

void CViewerPps::OnOpenViewer(CViewerWnd* viewer) {
    RemoveAllPages();
    if (viewer && viewer->HasPropertyPages()) {
        viewer->AddPropertyPages(this);
        SetActivePage(0);
    } else {
        AddBlankPage();
    }
    if (m_bSizeToPage) SizePages(m_pageSize.cx, m_pageSize.cy);
}

void CViewerPps::OnCloseViewer(CViewerWnd*) {
    RemoveAllPages();
    AddBlankPage();
    if (m_bSizeToPage) SizePages(m_pageSize.cx, m_pageSize.cy);
}

BOOL CViewerPps::OnInitDialog() {
    const BOOL result = CPropertySheetExt::OnInitDialog();
    if (m_bSizeToPage) {
        const CSize size = GetDefaultSize();
        SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER);
        SizePages(m_pageSize.cx, m_pageSize.cy);
    }
    return result;
}

LRESULT CViewerPps::OnSize(WPARAM, LPARAM lParam) {
    Default();
    if (m_bSizeToPage) {
        const int width = std::min<int>(LOWORD(lParam), m_pageSize.cx);
        const int height = std::min<int>(HIWORD(lParam), m_pageSize.cy);
        if (width > 0 && height > 0) SizePages(width, height);
    }
    return 0;
}

// Closing hides the sheet; its owner keeps it.
LRESULT CViewerPps::OnClose(WPARAM, LPARAM) {
    ShowWindow(SW_HIDE);
    return 0;
}

LRESULT CViewerPps::OnContextMenu(WPARAM wParam, LPARAM lParam) {
    if (HWND parent = ::GetParent(m_hWnd)) return ::SendMessage(parent, WM_CONTEXTMENU, wParam, lParam);
    return 0;
}

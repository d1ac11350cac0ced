#include "mec/CMainViewerWnd.h"

#include <cctype>
#include <string>

#include "win32/path.h"

IMPLEMENT_DYNAMIC(CMainViewerWnd, CWnd)

UINT CMainViewerWnd::m_nChildId = 1000;

namespace {

constexpr const char* kHostClass = "MECViewerHost";

void registerHostClass() {
    WNDCLASS windowClass{};
    if (GetClassInfo(nullptr, kHostClass, &windowClass)) return;
    windowClass.lpfnWndProc = &DefWindowProc;
    windowClass.lpszClassName = kHostClass;
    windowClass.style = CS_GLOBALCLASS | CS_DBLCLKS;
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<ULONG_PTR>(COLOR_WINDOW + 1));
    RegisterClass(&windowClass);
}

std::string upper(std::string text) {
    for (char& c : text) c = char(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

BEGIN_MESSAGE_MAP(CMainViewerWnd, CWnd)
    ON_MESSAGE(WM_SIZE, OnSize)
    ON_MESSAGE(WM_CONTEXTMENU, OnContextMenu)
END_MESSAGE_MAP()

CMainViewerWnd::~CMainViewerWnd() {
    Reset();
    if (m_hWnd) DestroyWindow();
}

BOOL CMainViewerWnd::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id, void*) {
    registerHostClass();
    if (!CreateEx(0, kHostClass, nullptr, style | WS_CHILD | WS_CLIPCHILDREN, rect, parent, id)) return FALSE;
    CWndSocket::Attach(this);
    return TRUE;
}

void CMainViewerWnd::AddViewerList(const CViewerList& list) {
    for (POSITION position = list.GetHeadPosition(); position;) m_viewers.AddTail(list.GetNext(position));
}

void CMainViewerWnd::InsertViewer(CViewerWnd* viewer) {
    if (viewer) m_viewers.AddTail(viewer);
}

void CMainViewerWnd::Reset() {
    m_viewers.RemoveAll();
    m_pCurViewer = nullptr;
}

BOOL CMainViewerWnd::ensureWindow(CViewerWnd* viewer) {
    if (viewer->m_hWnd) return TRUE;
    if (!m_hWnd) return FALSE;
    CRect client;
    GetClientRect(&client);
    if (!viewer->Create(WS_CHILD | WS_VISIBLE, client, this, m_nChildId)) return FALSE;
    ++m_nChildId;
    return TRUE;
}

CViewerWnd* CMainViewerWnd::GetViewer(DWORD type) {
    for (POSITION position = m_viewers.GetHeadPosition(); position;) {
        CViewerWnd* viewer = m_viewers.GetNext(position);
        if (viewer->GetType() == type) return ensureWindow(viewer) ? viewer : nullptr;
    }
    return nullptr;
}

// The extension is matched as a plain substring of the patterns, so "JP"
// finds "*.JPG" and a path without extension takes the first viewer.
CViewerWnd* CMainViewerWnd::FindViewer(LPCSTR path) {
    const std::string extension = upper(win32::extensionOf(path ? path : ""));
    for (POSITION position = m_viewers.GetHeadPosition(); position;) {
        CViewerWnd* viewer = m_viewers.GetNext(position);
        if (upper(viewer->GetExt()).find(extension) != std::string::npos) return viewer;
    }
    return nullptr;
}

// The viewer's own load result: a viewer found for a file it could not load
// answers FALSE, so the caller does not take the file as shown.
BOOL CMainViewerWnd::LoadFile(LPCSTR path) {
    CViewerWnd* viewer = FindViewer(path);
    if (!viewer || !ensureWindow(viewer)) return FALSE;
    const BOOL loaded = viewer->LoadFile(path);
    SetViewer(viewer);
    return loaded;
}

void CMainViewerWnd::notify(UINT code, CViewerWnd* viewer) {
    NMVIEWER record{};
    record.hdr.hwndFrom = m_hWnd;
    record.hdr.idFrom = UINT_PTR(GetDlgCtrlID());
    record.hdr.code = code;
    record.viewer = viewer;
    Notify(&record.hdr);
}

BOOL CMainViewerWnd::SetViewer(CViewerWnd* viewer) {
    BOOL changed = FALSE;
    if (viewer != m_pCurViewer) {
        changed = TRUE;
        CViewerWnd* previous = m_pCurViewer;
        if (previous && previous->m_hWnd) previous->ShowWindow(SW_HIDE);
        if (viewer && viewer->m_hWnd) {
            CRect client;
            GetClientRect(&client);
            viewer->MoveWindow(&client);
            viewer->ShowWindow(SW_SHOW);
        }
        if (previous) notify(VIEWER_NOTIFY_CLOSED, previous);
        m_pCurViewer = viewer;
        if (viewer) {
            viewer->SetColorInfo(m_nPanelColorBits, m_pPalette16, m_pPalette256, m_pAltPalette, m_pPalette8);
            if (m_targetSize.cx && m_targetSize.cy) viewer->SetImageSize(m_targetSize);
            notify(VIEWER_NOTIFY_OPENED, viewer);
        }
    }
    if (m_pCurViewer) m_pCurViewer->Refresh();
    return changed;
}

BOOL CMainViewerWnd::GetCurFileName(CString& name) const {
    if (!m_pCurViewer) return FALSE;
    name = m_pCurViewer->GetFileName();
    return TRUE;
}

BOOL CMainViewerWnd::GetImageSize(CSize& size) const {
    if (!m_pCurViewer) return FALSE;
    size = m_pCurViewer->GetImageSize();
    return TRUE;
}

BOOL CMainViewerWnd::IsModified() const { return m_pCurViewer ? m_pCurViewer->IsModified() : FALSE; }

HGLOBAL CMainViewerWnd::GetPanelImage() { return m_pCurViewer ? m_pCurViewer->GetPanelImage() : 0; }

HGLOBAL CMainViewerWnd::GetOriginalImage() { return m_pCurViewer ? m_pCurViewer->GetOriginalImage() : 0; }

BOOL CMainViewerWnd::SetImage(HGLOBAL dib) {
    if (!m_pCurViewer) return FALSE;
    const BOOL taken = m_pCurViewer->SetImage(dib);
    m_pCurViewer->Refresh();
    return taken;
}

void CMainViewerWnd::Refresh() {
    if (m_pCurViewer) m_pCurViewer->Refresh();
}

void CMainViewerWnd::SetColorInfo(int bits, const COLORREF* palette16, const COLORREF* palette256,
                                  const COLORREF* alternative, const COLORREF* palette8) {
    m_nPanelColorBits = bits;
    m_pPalette16 = palette16;
    m_pPalette256 = palette256;
    m_pAltPalette = alternative;
    m_pPalette8 = palette8;
    if (m_pCurViewer) m_pCurViewer->SetColorInfo(bits, palette16, palette256, alternative, palette8);
}

void CMainViewerWnd::SetImageSize(CSize size) {
    m_targetSize = size;
    if (m_pCurViewer) m_pCurViewer->SetImageSize(size);
}

BOOL CMainViewerWnd::HasFocus(CWnd* window) const {
    const HWND focus = ::GetFocus();
    if (!focus) return FALSE;
    auto within = [focus](HWND candidate) { return focus == candidate || ::IsChild(candidate, focus); };
    if (!window) return within(m_hWnd);
    for (HWND at = window->m_hWnd; at; at = ::GetWindow(at, GW_HWNDNEXT))
        if (within(at)) return TRUE;
    return FALSE;
}

BOOL CMainViewerWnd::CacheData(COleDataSource* source, LPCSTR path) {
    if (!m_pCurViewer || !path) return FALSE;
    if (win32::equalsIgnoringCase(m_pCurViewer->GetFileName(), path)) return m_pCurViewer->CacheData(source);
    CViewerWnd* viewer = FindViewer(path);
    if (!viewer || !ensureWindow(viewer) || !viewer->LoadFile(path)) return FALSE;
    return viewer->CacheData(source);
}

LRESULT CMainViewerWnd::OnSize(WPARAM, LPARAM lParam) {
    Default();
    if (m_pCurViewer && m_pCurViewer->m_hWnd)
        m_pCurViewer->SetWindowPos(nullptr, 0, 0, LOWORD(lParam) - 1, HIWORD(lParam) - 1, SWP_NOMOVE | SWP_NOZORDER);
    return 0;
}

LRESULT CMainViewerWnd::OnContextMenu(WPARAM, LPARAM lParam) {
    if (!m_pCurViewer) return Default();
    NMVIEWERPOINT record{};
    record.hdr.hwndFrom = m_hWnd;
    record.hdr.idFrom = UINT_PTR(GetDlgCtrlID());
    record.hdr.code = VIEWER_NOTIFY_CONTEXT_MENU;
    record.point = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    Notify(&record.hdr);
    return 0;
}

// The host is a member or owned by its window's object.
void CMainViewerWnd::PostNcDestroy() {}

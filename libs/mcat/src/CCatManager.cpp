/*
 * Holds an owned list of catalogues with one active index, and keeps the catalogue window showing
 * the active one. New and opened catalogues are appended and then activated; closing the active
 * one passes its place to a neighbour. The window and the undo state hold plain pointers into the
 * list, so both are cleared before a catalogue is deleted. A change runs in the order
 * PrepareForUndo, the change itself, Save, and Undo when the save fails.
 */
#include "mcat/CCatManager.h"

#include "mcat/CCatWnd.h"
#include "win32ui/gdi.h"

namespace {

constexpr const char* kManagerClass = "PavCatManager";

void registerManagerClass() {
    WNDCLASS windowClass{};
    if (GetClassInfo(nullptr, kManagerClass, &windowClass)) return;
    windowClass.lpfnWndProc = &DefWindowProc;
    windowClass.lpszClassName = kManagerClass;
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<ULONG_PTR>(COLOR_BTNFACE + 1));
    RegisterClass(&windowClass);
}

}  // namespace

CCatManager::CCatManager() = default;

CCatManager::~CCatManager() {
    // The catalogues go first, because DeleteAllCatalogues still calls the window to detach it.
    DeleteAllCatalogues();
    delete m_pCatWnd;
}

BOOL CCatManager::Create(LPCSTR title, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    registerManagerClass();
    if (!CreateEx(0, kManagerClass, title, style | WS_CLIPCHILDREN, rect, parent, id)) return FALSE;
    RECT client{};
    GetClientRect(&client);
    // OnCreate gives the catalogue window only a placeholder rectangle, so the layout is run here
    // with the real client size.
    OnSize(SIZE_RESTORED, client.right, client.bottom);
    return TRUE;
}

void CCatManager::UpdateUI(UINT id, CCmdUI* cmdUI) {
    CCatalogue* active = GetActiveCatalogue();
    switch (id) {
    case ID_CAT_NEW: cmdUI->Enable(!m_bNoNewCatalogues); break;
    case ID_CAT_OPEN: cmdUI->Enable(TRUE); break;
    case ID_CAT_CLOSE: cmdUI->Enable(active != nullptr); break;
    default: break;
    }
}

BOOL CCatManager::Activate(int index) {
    CCatalogue* catalogue = GetCatalogue(index);
    if (!catalogue) return FALSE;
    m_nActive = index;
    // The remembered objects last for one activation: activating the same index again drops them
    // too.
    m_undo = UndoState{};
    if (m_pCatWnd) m_pCatWnd->AttachCatalogue(catalogue);
    return TRUE;
}

BOOL CCatManager::NewCatalogue() {
    if (m_bNoNewCatalogues) return FALSE;
    AppendCatalogue(new CCatalogue);
    return Activate(GetCatCount() - 1);
}

BOOL CCatManager::OpenCatalogue(LPCSTR path) {
    // The menu command arrives with an empty path, so it opens nothing unless a subclass overrides
    // this method.
    if (!path || !*path) return FALSE;
    auto* catalogue = new CCatalogue;
    catalogue->m_strPath = path;
    AppendCatalogue(catalogue);
    return Activate(GetCatCount() - 1);
}

// The active index follows its catalogue: with three catalogues and 2 active, closing 0 makes the
// index 1. Closing the active one activates whatever moved into its place, or the new last one:
// closing 2 of three gives min(2, 1) = 1.
BOOL CCatManager::Close(int index) {
    if (!GetCatalogue(index)) return FALSE;
    const bool wasActive = index == m_nActive;
    RemoveCatalogueAt(index);
    if (m_nActive > index) --m_nActive;
    if (wasActive) {
        m_nActive = -1;
        if (m_pCatWnd) m_pCatWnd->AttachCatalogue(nullptr);
        if (GetCatCount() > 0) Activate(std::min(index, GetCatCount() - 1));
    }
    return TRUE;
}

BOOL CCatManager::IsNew(int index) const {
    const CCatalogue* catalogue = GetCatalogue(index);
    return catalogue ? catalogue->IsNew() : FALSE;
}

CString CCatManager::GetCatTitle(int index) const {
    const CCatalogue* catalogue = GetCatalogue(index);
    if (!catalogue) return CString();
    return catalogue->m_strTitle.IsEmpty() ? CString("(new)") : catalogue->m_strTitle;
}

void CCatManager::PrepareForUndo() {
    CCatalogue* active = GetActiveCatalogue();
    m_undo = UndoState{};
    if (!active) return;
    m_undo.valid = true;
    m_undo.catalogue = active;
    m_undo.objects = active->CopyObjects();
}

// Returns 0 or -1. With no active catalogue a negative index looks up -1, finds null and fails
// like a bad index.
int CCatManager::Save(int index) {
    CCatalogue* catalogue = GetCatalogue(index < 0 ? m_nActive : index);
    if (!catalogue || catalogue->m_bReadOnly || catalogue->m_bLocked) return -1;
    return catalogue->Save() ? 0 : -1;
}

// Works once per PrepareForUndo and only in memory; the file is not written. The current objects
// are destroyed, so pointers to them must not be used afterwards, and attaching again clears the
// window's selection and scroll position.
BOOL CCatManager::Undo() {
    if (!m_undo.valid || m_undo.catalogue != GetActiveCatalogue()) return FALSE;
    m_undo.catalogue->SetObjects(std::move(m_undo.objects));
    m_undo = UndoState{};
    if (m_pCatWnd) m_pCatWnd->AttachCatalogue(GetActiveCatalogue());
    return TRUE;
}

CCatalogue* CCatManager::GetCatalogue(int index) const {
    return (index >= 0 && index < GetCatCount()) ? m_catalogues[static_cast<std::size_t>(index)] : nullptr;
}

void CCatManager::AppendCatalogue(CCatalogue* catalogue) { m_catalogues.push_back(catalogue); }

// Leaves m_nActive alone, so the caller must correct it, as Close does.
void CCatManager::RemoveCatalogueAt(int index) {
    CCatalogue* catalogue = GetCatalogue(index);
    if (!catalogue) return;
    if (m_undo.catalogue == catalogue) m_undo = UndoState{};
    if (m_pCatWnd && m_pCatWnd->GetCatalogue() == catalogue) m_pCatWnd->AttachCatalogue(nullptr);
    m_catalogues.erase(m_catalogues.begin() + index);
    delete catalogue;
}

void CCatManager::DeleteAllCatalogues() {
    if (m_pCatWnd) m_pCatWnd->AttachCatalogue(nullptr);
    for (CCatalogue* catalogue : m_catalogues) delete catalogue;
    m_catalogues.clear();
    m_nActive = -1;
    m_undo = UndoState{};
}

int CCatManager::OnCreate(LPCREATESTRUCT) {
    if (!m_pCatWnd) m_pCatWnd = new CCatWnd;
    RECT rect{0, m_nHeaderHeight, 10, 10};
    // A result of -1 for WM_CREATE makes Windows give up creating the manager's window.
    return m_pCatWnd->Create(this, rect, IDC_CAT_WINDOW) ? 0 : -1;
}

// Places the window below the header: a client height of 300 with a header of 22 leaves 278, and a
// height of 15 leaves 0 instead of a negative one.
void CCatManager::OnSize(UINT, int cx, int cy) {
    if (m_pCatWnd && m_pCatWnd->m_hWnd)
        m_pCatWnd->MoveWindow(0, m_nHeaderHeight, cx, std::max(0, cy - m_nHeaderHeight));
}

void CCatManager::OnPaint() {
    PAINTSTRUCT paint{};
    const HDC dc = ::BeginPaint(m_hWnd, &paint);
    RECT header{};
    ::GetClientRect(m_hWnd, &header);
    header.bottom = m_nHeaderHeight;
    ::FillRect(dc, &header, ::GetSysColorBrush(COLOR_BTNFACE));
    ::EndPaint(m_hWnd, &paint);
}

BOOL CCatManager::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    if (nCode == static_cast<int>(CN_UPDATE_COMMAND_UI) && pExtra) {
        if (nID == ID_CAT_NEW || nID == ID_CAT_OPEN || nID == ID_CAT_CLOSE) {
            // UpdateUI is virtual, so a subclass decides the state of these three commands too.
            UpdateUI(nID, static_cast<CCmdUI*>(pExtra));
            return TRUE;
        }
    } else if (nCode == CN_COMMAND) {
        switch (nID) {
        case ID_CAT_NEW: NewCatalogue(); return TRUE;
        case ID_CAT_OPEN: OpenCatalogue(""); return TRUE;
        case ID_CAT_CLOSE: Close(m_nActive); return TRUE;
        default: break;
        }
    }
    return CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

LRESULT CCatManager::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SIZE:
        CWnd::WindowProc(message, wParam, lParam);
        OnSize(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
        return 0;
    case WM_CREATE: return OnCreate(reinterpret_cast<LPCREATESTRUCT>(lParam));
    case WM_PAINT: OnPaint(); return 0;
    default: return CWnd::WindowProc(message, wParam, lParam);
    }
}

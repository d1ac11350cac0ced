#include "afxui/CMDIFrameWnd.h"

#include <algorithm>

#include "afxui/CDocument.h"
#include "afxui/CWinApp.h"

IMPLEMENT_DYNCREATE(CMDIFrameWnd, CFrameWnd)
IMPLEMENT_DYNCREATE(CMDIChildWnd, CFrameWnd)

namespace {

constexpr const char* kClientClass = "AfxMDIClient";
constexpr const char* kChildClass = "AfxMDIChild";

void registerChildClass() {
    WNDCLASS windowClass{};
    if (GetClassInfo(nullptr, kChildClass, &windowClass)) return;
    windowClass.lpfnWndProc = &DefWindowProc;
    windowClass.lpszClassName = kChildClass;
    windowClass.style = CS_DBLCLKS | CS_GLOBALCLASS;
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<ULONG_PTR>(COLOR_WINDOW + 1));
    RegisterClass(&windowClass);
}

void registerClientClass() {
    WNDCLASS windowClass{};
    if (GetClassInfo(nullptr, kClientClass, &windowClass)) return;
    windowClass.lpfnWndProc = &DefWindowProc;
    windowClass.lpszClassName = kClientClass;
    windowClass.style = CS_GLOBALCLASS;
    // The empty client area is drawn dark grey, as application workspaces are.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<ULONG_PTR>(COLOR_APPWORKSPACE + 1));
    RegisterClass(&windowClass);
}

}  // namespace

// ---- CMDIFrameWnd ----

BOOL CMDIFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext*) {
    registerClientClass();
    CRect client;
    GetClientRect(&client);
    if (!m_client.CreateEx(0, kClientClass, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, client, this,
                           AFX_IDW_PANE_FIRST))
        return FALSE;
    m_hWndMDIClient = m_client.m_hWnd;
    return TRUE;
}

void CMDIFrameWnd::RecalcLayout(BOOL) {
    if (m_client.m_hWnd == nullptr) return;
    const CRect client = layOutBars();
    m_client.SetWindowPos(nullptr, 0, 0, client.Width(), client.Height(), SWP_NOZORDER);
    for (CMDIChildWnd* child : m_children)
        if (child->IsMaximized()) child->MDIMaximize();
}

CMDIChildWnd* CMDIFrameWnd::MDIGetActive(BOOL* maximized) const {
    if (maximized != nullptr) *maximized = m_pActiveChild != nullptr && m_pActiveChild->IsMaximized();
    return m_pActiveChild;
}

// The view of the child that gives way hears of it first, then the view of
// the child that becomes active.
void CMDIFrameWnd::MDIActivate(CMDIChildWnd* child) {
    if (child == nullptr || std::find(m_children.begin(), m_children.end(), child) == m_children.end()) return;
    CMDIChildWnd* previous = m_pActiveChild;
    m_pActiveChild = child;
    if (previous != child) {
        CView* before = previous != nullptr ? previous->GetActiveView() : nullptr;
        CView* after = child->GetActiveView();
        if (before != nullptr) before->OnActivateView(FALSE, after, before);
        if (after != nullptr) after->OnActivateView(TRUE, after, before);
    }
    child->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);  // on top of its siblings
    OnUpdateFrameTitle(TRUE);
    OnUpdateFrameMenu();
}

void CMDIFrameWnd::OnUpdateFrameMenu() {
    if (m_hWnd == nullptr) return;
    const HMENU shared = m_pActiveChild != nullptr ? m_pActiveChild->m_hMenuShared : nullptr;
    const HMENU wanted = shared != nullptr ? shared : m_hMenuDefault;
    const HMENU shown = ::GetMenu(m_hWnd);
    if (wanted != nullptr && shown != wanted) {
        refreshWindowMenu(shown, false);  // the menu going keeps no stale list
        ::SetMenu(m_hWnd, wanted);
    }
    refreshWindowMenu(::GetMenu(m_hWnd));
    ::DrawMenuBar(m_hWnd);
}

namespace {

// The pop-up of the bar that holds a window command.
HMENU windowPopupOf(HMENU bar) {
    for (int index = 0; index < ::GetMenuItemCount(bar); ++index) {
        const HMENU popup = ::GetSubMenu(bar, index);
        for (int item = 0; popup != nullptr && item < ::GetMenuItemCount(popup); ++item) {
            const UINT id = ::GetMenuItemID(popup, item);
            if (id >= AFX_IDM_WINDOW_FIRST && id <= AFX_IDM_WINDOW_LAST) return popup;
        }
    }
    return nullptr;
}

bool isChildItem(HMENU popup, int index) {
    const UINT id = ::GetMenuItemID(popup, index);
    return id >= AFX_IDM_FIRST_MDICHILD && id != static_cast<UINT>(-1);
}

}  // namespace

// The list is a separator and up to nine children, numbered as their
// mnemonics; an earlier list, in whichever menu, is taken off first.
void CMDIFrameWnd::refreshWindowMenu(HMENU menu, bool listChildren) {
    const HMENU popup = windowPopupOf(menu);
    if (popup == nullptr) return;
    int first = ::GetMenuItemCount(popup);
    while (first > 0 && isChildItem(popup, first - 1)) --first;
    if (first < ::GetMenuItemCount(popup) && first > 0 &&
        (::GetMenuState(popup, static_cast<UINT>(first - 1), MF_BYPOSITION) & MF_SEPARATOR) != 0)
        --first;
    while (::GetMenuItemCount(popup) > first) ::DeleteMenu(popup, static_cast<UINT>(first), MF_BYPOSITION);
    if (!listChildren || m_children.empty()) return;
    ::AppendMenu(popup, MF_SEPARATOR, 0, nullptr);
    for (std::size_t number = 0; number < m_children.size() && number < 9; ++number) {
        CString title;
        m_children[number]->GetWindowText(title);
        CString text;
        text.Format("&%d %s", static_cast<int>(number + 1), title.GetString());
        const UINT checked = m_children[number] == m_pActiveChild ? MF_CHECKED : MF_UNCHECKED;
        ::AppendMenu(popup, MF_STRING | checked, AFX_IDM_FIRST_MDICHILD + number, text.GetString());
    }
}

CDocument* CMDIFrameWnd::GetActiveDocument() {
    return m_pActiveChild != nullptr ? m_pActiveChild->GetActiveDocument() : nullptr;
}

BOOL CMDIFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    // The children listed in the Window pop-up.
    if (nID >= AFX_IDM_FIRST_MDICHILD && nID - AFX_IDM_FIRST_MDICHILD < m_children.size()) {
        if (static_cast<UINT>(nCode) == CN_COMMAND && pHandlerInfo == nullptr) {
            CMDIChildWnd* child = m_children[nID - AFX_IDM_FIRST_MDICHILD];
            child->ActivateFrame();
        }
        return TRUE;
    }
    if (m_pActiveChild != nullptr && m_pActiveChild->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CMDIFrameWnd::OnUpdateFrameTitle(BOOL addToTitle) {
    CString caption = m_strTitle;
    CDocument* doc = GetActiveDocument();
    if (addToTitle && (m_dwFrameStyle & FWS_ADDTOTITLE) != 0 && doc != nullptr) {
        caption += " - ";
        caption += doc->GetTitle();
    }
    SetWindowText(caption.GetString());
    if (m_hWnd != nullptr) refreshWindowMenu(::GetMenu(m_hWnd));  // the children's titles may have changed
}

void CMDIFrameWnd::addChild(CMDIChildWnd* child) { m_children.push_back(child); }

void CMDIFrameWnd::removeChild(CMDIChildWnd* child) {
    m_children.erase(std::remove(m_children.begin(), m_children.end(), child), m_children.end());
    if (m_pActiveChild == child) {
        m_pActiveChild = m_children.empty() ? nullptr : m_children.back();
        if (m_hWnd != nullptr) OnUpdateFrameTitle(TRUE);
    }
    if (m_hWnd != nullptr) OnUpdateFrameMenu();
}

// ---- CMDIChildWnd ----

CMDIChildWnd::~CMDIChildWnd() {
    if (m_pMDIFrame != nullptr) m_pMDIFrame->removeChild(this);
}

BOOL CMDIChildWnd::LoadFrame(UINT resourceId, DWORD style, CWnd* parent, CCreateContext* context) {
    CWinApp* app = AfxGetApp();
    m_pMDIFrame = dynamic_cast<CMDIFrameWnd*>(parent != nullptr ? parent : (app ? app->m_pMainWnd : nullptr));
    if (m_pMDIFrame == nullptr || m_pMDIFrame->m_hWndMDIClient == nullptr) return FALSE;
    m_nIDResource = resourceId;
    CREATESTRUCT cs{};
    cs.style = static_cast<LONG>((style | WS_CHILD | WS_CLIPSIBLINGS) & ~WS_VISIBLE);
    if (!PreCreateWindow(cs)) return FALSE;
    CRect client;
    m_pMDIFrame->GetClientWindow()->GetClientRect(&client);
    registerChildClass();
    if (auto* multi = context != nullptr ? dynamic_cast<CMultiDocTemplate*>(context->m_pNewDocTemplate) : nullptr) {
        multi->LoadTemplate();
        m_hMenuShared = multi->m_hMenuShared;
    }
    // The frame knows its place among the children before OnCreate runs on
    // its WM_CREATE.
    CMDIFrameWnd* const frame = m_pMDIFrame;
    frame->addChild(this);
    m_dwFrameStyle = static_cast<DWORD>(cs.style);
    if (CreateEx(0, kChildClass, nullptr, static_cast<DWORD>(cs.style) & ~FWS_ADDTOTITLE & ~FWS_PREFIXTITLE, client,
                 frame->GetClientWindow(), 0, context))
        return TRUE;
    // Refused, the child may be gone with its window: only its address is used.
    frame->removeChild(this);
    return FALSE;
}

void CMDIChildWnd::fitToClient() {
    CRect client;
    m_pMDIFrame->GetClientWindow()->GetClientRect(&client);
    SetWindowPos(nullptr, 0, 0, client.Width(), client.Height(), SWP_NOZORDER);
}

void CMDIChildWnd::MDIActivate() {
    if (m_pMDIFrame != nullptr) m_pMDIFrame->MDIActivate(this);
}

void CMDIChildWnd::MDIMaximize() {
    m_bMaximized = TRUE;
    if (m_pMDIFrame != nullptr) fitToClient();
}

void CMDIChildWnd::MDIRestore() { m_bMaximized = FALSE; }

void CMDIChildWnd::ActivateFrame(int showCommand) {
    if (showCommand == -1) showCommand = IsWindowVisible() ? SW_SHOW : SW_SHOWNORMAL;
    if (showCommand == SW_SHOWMAXIMIZED) MDIMaximize();
    ShowWindow(showCommand == SW_SHOWMAXIMIZED ? SW_SHOW : showCommand);
    MDIActivate();
}

void CMDIChildWnd::InitialUpdateFrame(BOOL makeVisible) {
    if (m_pViewActive != nullptr) m_pViewActive->OnInitialUpdate();
    if (makeVisible) ActivateFrame();
    RecalcLayout();
}

void CMDIChildWnd::OnUpdateFrameTitle(BOOL addToTitle) {
    CDocument* doc = GetActiveDocument();
    if (addToTitle && doc != nullptr) SetWindowText(doc->GetTitle().GetString());
    if (m_pMDIFrame != nullptr && m_pMDIFrame->MDIGetActive() == this) m_pMDIFrame->OnUpdateFrameTitle(TRUE);
}

void CMDIChildWnd::PostNcDestroy() {
    if (m_pMDIFrame != nullptr) m_pMDIFrame->removeChild(this);
    m_pMDIFrame = nullptr;
    CFrameWnd::PostNcDestroy();
}

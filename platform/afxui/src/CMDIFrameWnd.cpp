/*
 * Runs a multiple document interface in which a window of the program's own class plays the MDI
 * client: ClientProc answers the WM_MDI messages that the frame, its menu commands and its
 * children send. The frame keeps the children in m_children, in the order they were added, and the
 * current one in m_pActiveChild. A child joins the list in LoadFrame, before its window exists,
 * and leaves through removeChild, which also picks a successor. Other changes of the active child
 * go through CMDIFrameWnd::MDIActivate, which tells the views, raises the child and brings the
 * title, menu bar and Window list up to date.
 */
#include "afxui/CMDIFrameWnd.h"

#include <algorithm>

#include "afxui/CCmdUI.h"
#include "afxui/CDocument.h"
#include "afxui/CWinApp.h"
#include "afxui/CommandIds.h"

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
    // A class brush may be a system colour index plus one, which needs no brush object to be
    // created or freed.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<ULONG_PTR>(COLOR_WINDOW + 1));
    RegisterClass(&windowClass);
}

void registerClientClass(WNDPROC procedure) {
    WNDCLASS windowClass{};
    if (GetClassInfo(nullptr, kClientClass, &windowClass)) return;
    windowClass.lpfnWndProc = procedure;
    windowClass.lpszClassName = kClientClass;
    windowClass.style = CS_GLOBALCLASS;
    // The empty client area is drawn dark grey, as application workspaces are.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<ULONG_PTR>(COLOR_APPWORKSPACE + 1));
    RegisterClass(&windowClass);
}

CMDIFrameWnd* frameOfClient(HWND client) {
    // The result is null if the parent is not a CMDIFrameWnd object, so callers test it.
    return dynamic_cast<CMDIFrameWnd*>(CWnd::FromHandlePermanent(::GetParent(client)));
}

// The Window menu's arrangements and what they send to the client.
struct Arrangement {
    UINT command;
    UINT message;
    // Passed as wParam: the tiling direction for WM_MDITILE, zero for the others.
    WPARAM how;
};
constexpr Arrangement kArrangements[] = {
    {ID_WINDOW_CASCADE, WM_MDICASCADE, 0},
    {ID_WINDOW_TILE_HORZ, WM_MDITILE, MDITILE_HORIZONTAL},
    {ID_WINDOW_TILE_VERT, WM_MDITILE, MDITILE_VERTICAL},
    {ID_WINDOW_ARRANGE, WM_MDIICONARRANGE, 0},
};

}  // namespace

// ---- CMDIFrameWnd ----

// The client window does what Windows' MDI client does with the frame's
// requests; the frame keeps the list of children and the active one.
LRESULT CALLBACK CMDIFrameWnd::ClientProc(HWND client, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    // With no rectangle and no list of windows, cascading and tiling use the client's whole area
    // and consider all its child windows.
    case WM_MDICASCADE: return ::CascadeWindows(client, static_cast<UINT>(wParam), nullptr, 0, nullptr);
    case WM_MDITILE: return ::TileWindows(client, static_cast<UINT>(wParam), nullptr, 0, nullptr);
    case WM_MDIICONARRANGE: return ::ArrangeIconicWindows(client);
    case WM_MDIGETACTIVE: {
        CMDIFrameWnd* frame = frameOfClient(client);
        CMDIChildWnd* active = frame != nullptr ? frame->MDIGetActive() : nullptr;
        // The caller may pass the address of a BOOL in lParam to learn whether the active child is
        // maximised; zero means it does not ask.
        if (lParam != 0) *reinterpret_cast<BOOL*>(lParam) = active != nullptr && active->IsMaximized();
        return reinterpret_cast<LRESULT>(active != nullptr ? active->m_hWnd : nullptr);
    }
    case WM_MDIACTIVATE:
        // A handle that does not belong to a CMDIChildWnd object is ignored.
        if (auto* child = dynamic_cast<CMDIChildWnd*>(CWnd::FromHandlePermanent(reinterpret_cast<HWND>(wParam))))
            child->MDIActivate();
        return 0;
    case WM_MDINEXT:
        // The step starts from the active child, whatever window wParam names; a nonzero lParam
        // goes backwards.
        if (CMDIFrameWnd* frame = frameOfClient(client)) frame->MDINext(lParam != 0);
        return 0;
    case WM_MDIDESTROY: {
        const auto child = reinterpret_cast<HWND>(wParam);
        // The qualified call bypasses the virtual CMDIChildWnd::DestroyWindow. That override sends
        // WM_MDIDESTROY to this very procedure, so a virtual call would recurse without end.
        if (CWnd* object = CWnd::FromHandlePermanent(child)) return object->CWnd::DestroyWindow();
        return ::DestroyWindow(child);
    }
    default: return ::DefWindowProc(client, message, wParam, lParam);
    }
}

BOOL CMDIFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext*) {
    registerClientClass(&ClientProc);
    CRect client;
    GetClientRect(&client);
    if (!m_client.CreateEx(0, kClientClass, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, client, this,
                           AFX_IDW_PANE_FIRST))
        return FALSE;
    // LoadFrame refuses to make children until this handle is set.
    m_hWndMDIClient = m_client.m_hWnd;
    return TRUE;
}

void CMDIFrameWnd::RecalcLayout(BOOL) {
    if (m_client.m_hWnd == nullptr) return;
    const CRect client = layOutBars();
    m_client.SetWindowPos(nullptr, 0, 0, client.Width(), client.Height(), SWP_NOZORDER);
    // A maximised child was sized for the old client area, so it is asked to fill the new one.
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
    // The pointer is compared with the list before it is used, so a child that removeChild has
    // already taken out is ignored.
    if (child == nullptr || std::find(m_children.begin(), m_children.end(), child) == m_children.end()) return;
    CMDIChildWnd* previous = m_pActiveChild;
    // Set before any message is sent or view called: code they run sees the new child as active,
    // and a nested call for the same child skips the hand-over below.
    m_pActiveChild = child;
    if (previous != child) {
        // A maximised child hands its state on: the user keeps seeing one
        // document at a time.
        const bool maximized = previous != nullptr && previous->m_hWnd != nullptr && previous->IsMaximized();
        if (previous != nullptr && previous->m_hWnd != nullptr) previous->SendMessage(WM_NCACTIVATE, FALSE, 0);
        // The new child is maximised before the old one is restored, so the old one does not
        // appear at its normal size in between.
        if (maximized && !child->IsMaximized()) {
            child->MDIMaximize();
            previous->MDIRestore();
        }
        CView* before = previous != nullptr ? previous->GetActiveView() : nullptr;
        CView* after = child->GetActiveView();
        if (before != nullptr) before->OnActivateView(FALSE, after, before);
        if (after != nullptr) after->OnActivateView(TRUE, after, before);
    }
    // This and the steps after it also run for a child that is already active, so activating it
    // again still raises it and refreshes the title.
    child->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);  // on top of its siblings
    child->SendMessage(WM_NCACTIVATE, TRUE, 0);
    OnUpdateFrameTitle(TRUE);
    OnUpdateFrameMenu();
}

void CMDIFrameWnd::OnUpdateFrameMenu() {
    if (m_hWnd == nullptr) return;
    // The active child's own menu wins; without a child, or if it has none, the frame's default is
    // used. If both are null the present bar stays.
    const HMENU shared = m_pActiveChild != nullptr ? m_pActiveChild->m_hMenuShared : nullptr;
    const HMENU wanted = shared != nullptr ? shared : m_hMenuDefault;
    const HMENU shown = ::GetMenu(m_hWnd);
    if (wanted != nullptr && shown != wanted) {
        refreshWindowMenu(shown, false);  // the menu going keeps no stale list
        ::SetMenu(m_hWnd, wanted);
    }
    // The bar is read again because it may just have been replaced; the list belongs in the one
    // now shown.
    refreshWindowMenu(::GetMenu(m_hWnd));
    ::DrawMenuBar(m_hWnd);
}

namespace {

// The pop-up of the bar that holds a window command.
HMENU windowPopupOf(HMENU bar) {
    // For a null bar GetMenuItemCount returns -1, so the loop does not run and the result is null.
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
    // GetMenuItemID returns -1 for an item that opens a submenu. As an unsigned number that would
    // pass the first test, so it is ruled out by name.
    const UINT id = ::GetMenuItemID(popup, index);
    return id >= AFX_IDM_FIRST_MDICHILD && id != static_cast<UINT>(-1);
}

}  // namespace

// The list is a separator and up to nine children, numbered as their
// mnemonics; an earlier list, in whichever menu, is taken off first.
void CMDIFrameWnd::refreshWindowMenu(HMENU menu, bool listChildren) {
    const HMENU popup = windowPopupOf(menu);
    if (popup == nullptr) return;
    // Walks back from the end over the child items, then over the separator before them. With
    // Cascade, Tile, a separator and two children, first goes from 5 to 3 and then to 2, and the
    // items from 2 on are deleted. Where no child items are found, a separator at the end is left
    // alone, since it is not part of a list.
    int first = ::GetMenuItemCount(popup);
    while (first > 0 && isChildItem(popup, first - 1)) --first;
    if (first < ::GetMenuItemCount(popup) && first > 0 &&
        (::GetMenuState(popup, static_cast<UINT>(first - 1), MF_BYPOSITION) & MF_SEPARATOR) != 0)
        --first;
    while (::GetMenuItemCount(popup) > first) ::DeleteMenu(popup, static_cast<UINT>(first), MF_BYPOSITION);
    // A caller that passes false wants the old list removed and no new one added.
    if (!listChildren || m_children.empty()) return;
    ::AppendMenu(popup, MF_SEPARATOR, 0, nullptr);
    // The first child becomes "&1 title" with the identifier AFX_IDM_FIRST_MDICHILD, the second
    // gets the next one, and so on. OnCmdMsg subtracts the same base to find the child, so both
    // must use the order of m_children.
    for (std::size_t number = 0; number < m_children.size() && number < 9; ++number) {
        CString title;
        m_children[number]->GetWindowText(title);
        CString text;
        text.Format("&%d %s", static_cast<int>(number + 1), title.GetString());
        const UINT checked = m_children[number] == m_pActiveChild ? MF_CHECKED : MF_UNCHECKED;
        ::AppendMenu(popup, MF_STRING | checked, AFX_IDM_FIRST_MDICHILD + number, text.GetString());
    }
}

void CMDIFrameWnd::MDINext(BOOL previous) {
    if (m_children.size() < 2 || m_pActiveChild == nullptr) return;
    const auto at = std::find(m_children.begin(), m_children.end(), m_pActiveChild);
    const std::size_t index = static_cast<std::size_t>(at - m_children.begin());
    const std::size_t count = m_children.size();
    // Adding count - 1 steps back without taking an unsigned index below zero. With three
    // children, going back from index 0 gives (0 + 2) % 3 = 2, and going forward from 2 gives (2 +
    // 1) % 3 = 0.
    MDIActivate(m_children[(index + (previous ? count - 1 : 1)) % count]);
}

// These three send to the client window, so a direct call and the menu command end in the same
// case of ClientProc.
void CMDIFrameWnd::MDICascade() { ::SendMessage(m_hWndMDIClient, WM_MDICASCADE, 0, 0); }
void CMDIFrameWnd::MDITile(int how) { ::SendMessage(m_hWndMDIClient, WM_MDITILE, static_cast<WPARAM>(how), 0); }
void CMDIFrameWnd::MDIIconArrange() { ::SendMessage(m_hWndMDIClient, WM_MDIICONARRANGE, 0, 0); }

BOOL CMDIFrameWnd::PreTranslateMessage(MSG* message) {
    // The system's MDI keys, such as Ctrl+F4 and Ctrl+F6, are tried before the base class sees the
    // message.
    if (m_hWndMDIClient != nullptr && ::TranslateMDISysAccel(m_hWndMDIClient, message)) return TRUE;
    return CFrameWnd::PreTranslateMessage(message);
}

CDocument* CMDIFrameWnd::GetActiveDocument() {
    return m_pActiveChild != nullptr ? m_pActiveChild->GetActiveDocument() : nullptr;
}

BOOL CMDIFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    // The children listed in the Window pop-up.
    if (nID >= AFX_IDM_FIRST_MDICHILD && nID - AFX_IDM_FIRST_MDICHILD < m_children.size()) {
        // Requests for the item's state or for its handler just learn that the command is taken;
        // the child comes forward for a real command alone.
        if (static_cast<UINT>(nCode) == CN_COMMAND && pHandlerInfo == nullptr) {
            CMDIChildWnd* child = m_children[nID - AFX_IDM_FIRST_MDICHILD];
            child->ActivateFrame();
        }
        return TRUE;
    }
    // The active child is asked before the frame, so it can answer the arrangement commands and
    // New Window itself. The arrangements come next, then the base class, and the built-in New
    // Window last.
    if (m_pActiveChild != nullptr && m_pActiveChild->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    for (const Arrangement& arrangement : kArrangements) {
        if (arrangement.command != nID) continue;
        if (static_cast<UINT>(nCode) == CN_UPDATE_COMMAND_UI && pExtra != nullptr) {
            // There is nothing to arrange without an active child, so the items are greyed.
            static_cast<CCmdUI*>(pExtra)->Enable(m_pActiveChild != nullptr);
        } else if (static_cast<UINT>(nCode) == CN_COMMAND && pHandlerInfo == nullptr && m_hWndMDIClient != nullptr) {
            ::SendMessage(m_hWndMDIClient, arrangement.message, arrangement.how, 0);
        }
        return TRUE;
    }
    if (CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    // New Window is the framework's unless the program answers it itself.
    if (nID != ID_WINDOW_NEW) return FALSE;
    CDocument* doc = m_pActiveChild != nullptr ? m_pActiveChild->GetActiveDocument() : nullptr;
    if (static_cast<UINT>(nCode) == CN_UPDATE_COMMAND_UI && pExtra != nullptr)
        static_cast<CCmdUI*>(pExtra)->Enable(doc != nullptr && doc->GetDocTemplate() != nullptr);
    else if (static_cast<UINT>(nCode) == CN_COMMAND && pHandlerInfo == nullptr)
        OpenAnotherWindow(doc);
    return TRUE;
}

// Window > New Window: one more window onto the active document, made by
// the document's own template.
void CMDIFrameWnd::OpenAnotherWindow(CDocument* doc) {
    CDocTemplate* docTemplate = doc != nullptr ? doc->GetDocTemplate() : nullptr;
    // A document without a template cannot be given a second window this way, so the command does
    // nothing.
    if (docTemplate == nullptr) return;
    if (CFrameWnd* frame = docTemplate->CreateNewFrame(doc, m_pActiveChild)) docTemplate->InitialUpdateFrame(frame, doc);
}

void CMDIFrameWnd::OnUpdateFrameTitle(BOOL addToTitle) {
    CString caption = m_strTitle;
    CDocument* doc = GetActiveDocument();
    // With the title "Editor" and the document "notes.txt" the caption is "Editor - notes.txt".
    // Without a document, the style bit or addToTitle it stays "Editor".
    if (addToTitle && (m_dwFrameStyle & FWS_ADDTOTITLE) != 0 && doc != nullptr) {
        caption += " - ";
        caption += doc->GetTitle();
    }
    SetWindowText(caption.GetString());
    if (m_hWnd != nullptr) refreshWindowMenu(::GetMenu(m_hWnd));  // the children's titles may have changed
}

// The order of adding sets the numbers in the Window list, the path of MDINext and the successor
// in removeChild. The child is not made active here.
void CMDIFrameWnd::addChild(CMDIChildWnd* child) { m_children.push_back(child); }

// The child that goes leaves the last one active, maximised if it was.
void CMDIFrameWnd::removeChild(CMDIChildWnd* child) {
    // One child can be passed here more than once, from PostNcDestroy, the destructor or a failed
    // LoadFrame. A later call finds nothing and returns having compared just the address, so the
    // object need not exist any more.
    const auto at = std::find(m_children.begin(), m_children.end(), child);
    if (at == m_children.end()) return;
    m_children.erase(at);
    if (m_pActiveChild == child) {
        // The child is already out of the list, so it cannot be chosen as its own successor.
        m_pActiveChild = m_children.empty() ? nullptr : m_children.back();
        if (m_pActiveChild != nullptr && m_pActiveChild->m_hWnd != nullptr) {
            // The departing window may already be destroyed and can't be asked, so the state that
            // WindowProc saved on WM_DESTROY is used.
            if (child->m_bMaximized && !m_pActiveChild->IsMaximized()) m_pActiveChild->MDIMaximize();
            m_pActiveChild->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
            m_pActiveChild->SendMessage(WM_NCACTIVATE, TRUE, 0);
            if (CView* view = m_pActiveChild->GetActiveView()) view->OnActivateView(TRUE, view, nullptr);
        }
        if (m_hWnd != nullptr) OnUpdateFrameTitle(TRUE);
    }
    // Also needed when an inactive child goes, because the children after it move up a number in
    // the list.
    if (m_hWnd != nullptr) OnUpdateFrameMenu();
}

// ---- CMDIChildWnd ----

CMDIChildWnd::~CMDIChildWnd() {
    // Covers a child deleted without PostNcDestroy having run, which would have cleared
    // m_pMDIFrame. The frame would otherwise keep a dangling pointer in its list.
    if (m_pMDIFrame != nullptr) m_pMDIFrame->removeChild(this);
}

BOOL CMDIChildWnd::LoadFrame(UINT resourceId, DWORD style, CWnd* parent, CCreateContext* context) {
    CWinApp* app = AfxGetApp();
    // A parent that is given but is not an MDI frame makes the call fail; the main window is tried
    // only when parent is null.
    m_pMDIFrame = dynamic_cast<CMDIFrameWnd*>(parent != nullptr ? parent : (app ? app->m_pMainWnd : nullptr));
    if (m_pMDIFrame == nullptr || m_pMDIFrame->m_hWndMDIClient == nullptr) return FALSE;
    m_nIDResource = resourceId;
    CREATESTRUCT cs{};
    // The window is created hidden, because ActivateFrame decides between maximised and normal
    // from whether it is visible yet.
    cs.style = static_cast<LONG>((style | WS_CHILD | WS_CLIPSIBLINGS) & ~WS_VISIBLE);
    // PreCreateWindow may change the style; the other fields of cs are not read afterwards.
    if (!PreCreateWindow(cs)) return FALSE;
    // A child is made as large as the client window: views that lay out
    // their columns once, on creation, get the room a maximised child has.
    CRect client;
    m_pMDIFrame->GetClientWindow()->GetClientRect(&client);
    registerChildClass();
    // The template must load its menu before the handle is copied. OnUpdateFrameMenu later shows
    // this menu while the child is active.
    if (auto* multi = context != nullptr ? dynamic_cast<CMultiDocTemplate*>(context->m_pNewDocTemplate) : nullptr) {
        multi->LoadTemplate();
        m_hMenuShared = multi->m_hMenuShared;
    }
    // The frame knows its place among the children before OnCreate runs on
    // its WM_CREATE.
    CMDIFrameWnd* const frame = m_pMDIFrame;
    frame->addChild(this);
    m_dwFrameStyle = static_cast<DWORD>(cs.style);
    // The two FWS bits are framework flags kept in the window style. They stay in m_dwFrameStyle
    // but are masked out of the style the real window gets.
    if (CreateEx(WS_EX_MDICHILD, kChildClass, nullptr, static_cast<DWORD>(cs.style) & ~FWS_ADDTOTITLE & ~FWS_PREFIXTITLE, client,
                 frame->GetClientWindow(), 0, context))
        return TRUE;
    // Refused, the child may be gone with its window: only its address is used.
    frame->removeChild(this);
    return FALSE;
}

void CMDIChildWnd::MDIActivate() {
    if (m_pMDIFrame != nullptr) m_pMDIFrame->MDIActivate(this);
}

// Without a window the answer is the state saved when it was destroyed.
BOOL CMDIChildWnd::IsMaximized() const { return m_hWnd != nullptr ? ::IsZoomed(m_hWnd) : m_bMaximized; }

// Maximised, the child fills the client window; asked again, it fits it anew.
void CMDIChildWnd::MDIMaximize() {
    if (m_hWnd != nullptr) ::ShowWindow(m_hWnd, SW_SHOWMAXIMIZED);
}

void CMDIChildWnd::MDIRestore() {
    // SW_RESTORE also shows a hidden window, so a child that is neither maximised nor minimised is
    // left alone.
    if (m_hWnd != nullptr && (::IsZoomed(m_hWnd) || ::IsIconic(m_hWnd))) ::ShowWindow(m_hWnd, SW_RESTORE);
}

BOOL CMDIChildWnd::DestroyWindow() {
    if (m_hWnd == nullptr) return FALSE;
    // With a frame and client in place the request travels as WM_MDIDESTROY and ends in
    // CWnd::DestroyWindow; otherwise the base class destroys the window directly.
    if (m_pMDIFrame == nullptr || m_pMDIFrame->m_hWndMDIClient == nullptr) return CFrameWnd::DestroyWindow();
    return static_cast<BOOL>(::SendMessage(m_pMDIFrame->m_hWndMDIClient, WM_MDIDESTROY, reinterpret_cast<WPARAM>(m_hWnd), 0));
}

// A child that opens while the active one is maximised, and the first one,
// open maximised; the others open where they were made.
void CMDIChildWnd::ActivateFrame(int showCommand) {
    if (showCommand == -1) {
        BOOL maximized = FALSE;
        CMDIChildWnd* active = m_pMDIFrame != nullptr ? m_pMDIFrame->MDIGetActive(&maximized) : nullptr;
        const bool alone = active == nullptr || active == this;
        // A first child, hidden and not maximised, gets SW_SHOWMAXIMIZED. A second one opened
        // beside a normal active child gets SW_SHOWNORMAL, beside a maximised one
        // SW_SHOWMAXIMIZED. A child already visible keeps its state through SW_SHOW, unless it
        // takes over from a maximised one.
        if (!IsWindowVisible()) showCommand = (alone && !IsMaximized()) || (!alone && maximized) ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
        else showCommand = !alone && maximized ? SW_SHOWMAXIMIZED : SW_SHOW;
    }
    ShowWindow(showCommand);
    MDIActivate();
}

LRESULT CMDIChildWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CHILDACTIVATE: MDIActivate(); return 0;
    // Read while the window still exists; IsMaximized and removeChild rely on the saved value
    // afterwards.
    case WM_DESTROY: m_bMaximized = IsMaximized(); break;
    case WM_SYSCOMMAND:
        // The system uses the low four bits of wParam itself, so they are masked off before
        // comparing: 0xF032 still counts as SC_MAXIMIZE, 0xF030.
        switch (wParam & 0xFFF0) {
        case SC_MAXIMIZE:
            MDIMaximize();
            MDIActivate();
            return 0;
        case SC_RESTORE:
            MDIRestore();
            MDIActivate();
            return 0;
        case SC_NEXTWINDOW:
        case SC_PREVWINDOW:
            if (m_pMDIFrame != nullptr) m_pMDIFrame->MDINext((wParam & 0xFFF0) == SC_PREVWINDOW);
            return 0;
        case SC_MINIMIZE: {
            ::ShowWindow(m_hWnd, SW_MINIMIZE);
            // The next child takes over; a minimised one alone stays active.
            if (m_pMDIFrame != nullptr && m_pMDIFrame->MDIGetActive() == this) m_pMDIFrame->MDINext();
            return 0;
        }
        default: break;
        }
        break;
    default: break;
    }
    return CFrameWnd::WindowProc(message, wParam, lParam);
}

void CMDIChildWnd::InitialUpdateFrame(BOOL makeVisible) {
    // The view gets its first update before the window is shown, so it does not appear without its
    // content.
    if (m_pViewActive != nullptr) m_pViewActive->OnInitialUpdate();
    if (makeVisible) ActivateFrame();
    RecalcLayout();
}

void CMDIChildWnd::OnUpdateFrameTitle(BOOL addToTitle) {
    CDocument* doc = GetActiveDocument();
    if (addToTitle && doc != nullptr) SetWindowText(doc->GetTitle().GetString());
    // The frame's caption names the active document, so a change in another child leaves it alone.
    if (m_pMDIFrame != nullptr && m_pMDIFrame->MDIGetActive() == this) m_pMDIFrame->OnUpdateFrameTitle(TRUE);
}

void CMDIChildWnd::PostNcDestroy() {
    // Leaving the list and clearing the pointer come before the base call, which may delete the
    // object. The cleared pointer also keeps the destructor from removing the child a second time.
    if (m_pMDIFrame != nullptr) m_pMDIFrame->removeChild(this);
    m_pMDIFrame = nullptr;
    CFrameWnd::PostNcDestroy();
}

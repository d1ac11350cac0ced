#include "afxui/CFrameWnd.h"

#include <algorithm>
#include <cstring>

#include "DialogTemplateBytes.h"
#include "afxui/CCmdUI.h"
#include "afxui/CDocument.h"
#include "afxui/CPreviewView.h"
#include "afxui/CStatusBar.h"
#include "afxui/CommandIds.h"
#include "afxui/ResourceChain.h"
#include "afxui/CWinApp.h"

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)
IMPLEMENT_DYNAMIC(CView, CWnd)
IMPLEMENT_DYNAMIC(CScrollView, CView)
IMPLEMENT_DYNAMIC(CFormView, CScrollView)

namespace {

constexpr const char* kFrameClass = "AfxFrameOrView";

// The class of frames and plain views: the window objects handle everything.
void registerFrameClass() {
    WNDCLASS windowClass{};
    if (GetClassInfo(nullptr, kFrameClass, &windowClass)) return;
    windowClass.lpfnWndProc = &DefWindowProc;
    windowClass.lpszClassName = kFrameClass;
    windowClass.style = CS_DBLCLKS | CS_GLOBALCLASS;
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<ULONG_PTR>(COLOR_BTNFACE + 1));
    RegisterClass(&windowClass);
}

}  // namespace

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
    ON_WM_SIZE()
    ON_WM_CLOSE()
    ON_WM_INITMENUPOPUP()
    ON_WM_MENUSELECT()
    ON_MESSAGE(WM_SETMESSAGESTRING, OnSetMessageString)
END_MESSAGE_MAP()

BOOL CFrameWnd::LoadFrame(UINT resourceId, DWORD style, CWnd* parent, CCreateContext* context) {
    m_nIDResource = resourceId;
    CString strings;
    strings.LoadString(resourceId);
    const int newline = strings.Find('\n');
    m_strTitle = newline < 0 ? strings : strings.Left(newline);
    CREATESTRUCT cs{};
    cs.style = static_cast<LONG>(style);
    if (!PreCreateWindow(cs)) return FALSE;
    m_dwFrameStyle = static_cast<DWORD>(cs.style);
    cs.style &= ~static_cast<LONG>(FWS_ADDTOTITLE | FWS_PREFIXTITLE);
    // A frame opens in our own class where the layer puts new windows, as it
    // always has here; one that keeps its place moves there afterwards.
    cs.lpszClass = nullptr;
    cs.x = cs.y = cs.cx = cs.cy = CW_USEDEFAULT;
    cs.lpszName = m_strTitle.GetString();
    cs.hwndParent = AfxHwndOf(parent);
    // The menu is there when OnCreate runs, as it puts its bars on the frame.
    cs.hMenu = (cs.style & WS_CHILD) != 0 ? nullptr : loadResourceMenu(resourceId);
    m_hMenuDefault = cs.hMenu;
    cs.lpCreateParams = context;
    // A frame refused by its OnCreate may have deleted itself with its window.
    return createFrame(cs);
}

// A view that outlives its frame forgets it.
CFrameWnd::~CFrameWnd() {
    if (m_pViewActive != nullptr && m_pViewActive->m_pFrame == this) m_pViewActive->m_pFrame = nullptr;
}

// A top-level frame shows the menu of its resource id when there is one.
HMENU CFrameWnd::loadResourceMenu(UINT resourceId) {
    if (resourceId == 0) return nullptr;
    const HINSTANCE module = AfxFindResourceHandle(MAKEINTRESOURCE(resourceId), RT_MENU);
    if (::FindResource(module, MAKEINTRESOURCE(resourceId), RT_MENU) == nullptr) return nullptr;
    return ::LoadMenu(module, MAKEINTRESOURCE(resourceId));
}

void CFrameWnd::OnInitMenuPopup(CMenu* popup, UINT, BOOL sysMenu) {
    if (sysMenu || popup == nullptr) return;
    CCmdUI state;
    state.m_pMenu = popup;
    int count = static_cast<int>(popup->GetMenuItemCount());
    // The index lives in the CCmdUI: an update handler that puts items in
    // moves it to the last one it added, so those are not asked again.
    for (state.m_nIndex = 0; static_cast<int>(state.m_nIndex) < count; ++state.m_nIndex) {
        const int index = static_cast<int>(state.m_nIndex);
        state.m_nID = popup->GetMenuItemID(index);
        state.m_pSubMenu = nullptr;
        if (state.m_nID == 0) continue;  // a separator
        if (state.m_nID == static_cast<UINT>(-1)) {
            // A pop-up item takes its state from its first item's command
            // and is never disabled for want of a handler.
            const HMENU inner = ::GetSubMenu(popup->m_hMenu, index);
            state.m_nID = inner ? ::GetMenuItemID(inner, 0) : 0;
            if (state.m_nID == 0 || state.m_nID == static_cast<UINT>(-1)) continue;
            state.m_pSubMenu = CMenu::FromHandle(inner);
            state.DoUpdate(this, FALSE);
        } else {
            // Commands of the window's frame (0xF000 up) keep their state.
            state.DoUpdate(this, m_bAutoMenuEnable && state.m_nID < 0xF000);
        }
        // An update handler may have removed items: go on after the one
        // just updated.
        const int now = static_cast<int>(popup->GetMenuItemCount());
        if (now < count) {
            int at = static_cast<int>(state.m_nIndex) - (count - now);
            while (at + 1 < now && popup->GetMenuItemID(at + 1) == state.m_nID) ++at;
            state.m_nIndex = static_cast<UINT>(std::max(at, -1));
        }
        count = now;
    }
}

void CFrameWnd::OnMenuSelect(UINT item, UINT flags, HMENU menu) {
    const bool closed = flags == 0xFFFF && menu == nullptr;
    m_nIDTracking = closed || (flags & (MF_POPUP | MF_SEPARATOR)) != 0 ? 0 : item;
    if (::GetDlgItem(m_hWnd, AFX_IDW_STATUS_BAR) != nullptr)
        SendMessage(WM_SETMESSAGESTRING, m_nIDTracking != 0 ? m_nIDTracking : AFX_IDS_IDLEMESSAGE, 0);
}

LRESULT CFrameWnd::OnSetMessageString(WPARAM id, LPARAM text) {
    auto* bar = dynamic_cast<CStatusBar*>(CWnd::FromHandlePermanent(::GetDlgItem(m_hWnd, AFX_IDW_STATUS_BAR)));
    if (bar == nullptr) return 0;
    CString shown;
    if (text != 0) {
        shown = reinterpret_cast<LPCSTR>(text);
    } else if (char prompt[512] = {}; id != 0 && AfxLoadString(static_cast<UINT>(id), prompt, sizeof prompt)) {
        // The prompt is the command string's first line; the string may
        // live in any module of the resource chain.
        shown = prompt;
        const int newline = shown.Find('\n');
        if (newline >= 0) shown = shown.Left(newline);
    }
    bar->SetPaneText(0, shown.GetString());
    return 0;
}

LRESULT CFrameWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The frame's creation handler runs on its WM_CREATE, with the context
    // its creator passed as the creation parameter; -1 refuses the window.
    if (message == WM_CREATE && lParam != 0) {
        auto* cs = reinterpret_cast<LPCREATESTRUCT>(lParam);
        return OnCreate(cs, static_cast<CCreateContext*>(cs->lpCreateParams));
    }
    if (message == WM_NCDESTROY && m_hMenuDefault != nullptr && ::GetMenu(m_hWnd) != m_hMenuDefault)
        ::SetMenu(m_hWnd, m_hMenuDefault);
    return CWnd::WindowProc(message, wParam, lParam);
}

int CFrameWnd::OnCreate(LPCREATESTRUCT cs, CCreateContext* context) { return OnCreateClient(cs, context) ? 0 : -1; }

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* context) {
    if (context == nullptr || context->m_pNewViewClass == nullptr) return TRUE;
    CObject* made = context->m_pNewViewClass->CreateObject();
    auto* view = dynamic_cast<CView*>(made);
    if (view == nullptr) {
        delete made;
        return FALSE;
    }
    if (context->m_pCurrentDoc != nullptr) context->m_pCurrentDoc->AddView(view);
    if (!view->Create(this)) {
        delete view;
        return FALSE;
    }
    m_bOwnsView = TRUE;
    return TRUE;
}

CDocument* CFrameWnd::GetActiveDocument() { return m_pViewActive ? m_pViewActive->GetDocument() : nullptr; }

void CFrameWnd::OnUpdateFrameTitle(BOOL addToTitle) {
    CString caption = m_strTitle;
    CDocument* doc = GetActiveDocument();
    if (addToTitle && (m_dwFrameStyle & FWS_ADDTOTITLE) != 0 && doc != nullptr) {
        if (caption.IsEmpty()) {
            caption = doc->GetTitle();
        } else {
            caption += " - ";
            caption += doc->GetTitle();
        }
    }
    SetWindowText(caption.GetString());
}

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    if (m_pViewActive != nullptr && m_pViewActive->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    CWinApp* app = AfxGetApp();
    return app != nullptr && app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// Closing the main window asks to save the documents first; closing the
// last frame showing a document (one view or several) closes the document.
bool CFrameWnd::showsAllViewsOf(CDocument& doc) {
    const std::vector<CView*>& views = doc.GetViews();
    return std::all_of(views.begin(), views.end(), [this](CView* view) { return view->GetParentFrame() == this; });
}

void CFrameWnd::OnClose() {
    CWinApp* app = AfxGetApp();
    if (app != nullptr && app->m_pMainWnd == this) {
        if (!app->SaveAllModified()) return;
        app->CloseAllDocuments(FALSE);
        // Closing the documents may have taken the main window (and this
        // object) with them.
        if (app->m_pMainWnd == nullptr) return;
        DestroyWindow();
        return;
    }
    CDocument* doc = GetActiveDocument();
    if (doc != nullptr && showsAllViewsOf(*doc)) {
        if (!doc->SaveModified()) return;
        doc->OnCloseDocument();
        return;
    }
    DestroyWindow();
}

BOOL CFrameWnd::Create(LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent) {
    CRect at(rect);
    if (at.IsRectNull()) at = CRect(CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT);
    const int width = at.left == CW_USEDEFAULT ? CW_USEDEFAULT : at.Width();
    const int height = at.left == CW_USEDEFAULT ? CW_USEDEFAULT : at.Height();
    CREATESTRUCT cs{};
    cs.lpszClass = className;
    cs.lpszName = windowName;
    cs.style = static_cast<LONG>(style);
    cs.x = at.left;
    cs.y = at.top;
    cs.cx = width;
    cs.cy = height;
    cs.hwndParent = AfxHwndOf(parent);
    return createFrame(cs);
}

BOOL CFrameWnd::createFrame(CREATESTRUCT& cs) {
    registerFrameClass();
    if (cs.lpszClass == nullptr) cs.lpszClass = kFrameClass;
    return CreateFromStruct(cs);
}

// A shown status bar takes the bottom of the client area.
CRect CFrameWnd::layOutBars() {
    CRect client;
    GetClientRect(&client);
    const HWND bar = ::GetDlgItem(m_hWnd, AFX_IDW_STATUS_BAR);
    // Its own style tells, not whether the frame is on screen yet.
    if (bar == nullptr || (::GetWindowLong(bar, GWL_STYLE) & WS_VISIBLE) == 0) return client;
    auto* statusBar = dynamic_cast<CStatusBar*>(CWnd::FromHandlePermanent(bar));
    const int height = std::min(statusBar != nullptr ? statusBar->GetBarHeight() : 20, static_cast<int>(client.Height()));
    ::SetWindowPos(bar, nullptr, 0, client.bottom - height, client.Width(), height, SWP_NOZORDER | SWP_NOACTIVATE);
    client.bottom -= height;
    return client;
}

void CFrameWnd::RecalcLayout(BOOL) {
    // A print preview lies over the bars and views and takes the whole client area.
    if (const HWND preview = ::GetDlgItem(m_hWnd, CPreviewView::kPaneId); preview != nullptr) {
        CRect whole;
        GetClientRect(&whole);
        ::SetWindowPos(preview, nullptr, 0, 0, whole.Width(), whole.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    }
    const CRect client = layOutBars();
    if (m_pViewActive == nullptr || m_pViewActive->m_hWnd == nullptr) return;
    m_pViewActive->SetWindowPos(nullptr, 0, 0, client.Width(), client.Height(), SWP_NOZORDER);
}

void CFrameWnd::InitialUpdateFrame(BOOL makeVisible) {
    if (m_pViewActive != nullptr) m_pViewActive->OnInitialUpdate();
    if (makeVisible) ShowWindow(SW_SHOW);
    RecalcLayout();
}

void CFrameWnd::OnSize(UINT, int, int) {
    Default();
    RecalcLayout();
}

// A frame the program made with new goes with its window when it says so,
// and the view it made goes with it.
void CFrameWnd::PostNcDestroy() {
    if (m_bOwnsView && m_pViewActive != nullptr) {
        CView* view = m_pViewActive;
        m_pViewActive = nullptr;
        delete view;
    }
    if (m_bAutoDelete) delete this;
}

BOOL CView::Create(CFrameWnd* frame, UINT id) {
    CRect client;
    frame->GetClientRect(&client);
    if (!CreateChild(frame, frame, client, id)) return FALSE;
    frame->SetActiveView(this);
    return TRUE;
}

BOOL CView::CreateChild(CWnd* parent, CFrameWnd* frame, const RECT& rect, UINT id) {
    registerFrameClass();
    m_pFrame = frame;
    return CreateEx(0, kFrameClass, nullptr, WS_CHILD | WS_VISIBLE, rect, parent, id);
}

void CView::OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }

void CView::OnUpdate(CView*, LPARAM, CObject*) {
    if (m_hWnd != nullptr) Invalidate(TRUE);
}

BOOL CView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    return m_pDocument != nullptr && m_pDocument->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

LRESULT CView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    const LRESULT answer = CWnd::WindowProc(message, wParam, lParam);
    if (message != WM_MOUSEACTIVATE || answer == MA_NOACTIVATE || answer == MA_NOACTIVATEANDEAT) return answer;
    if (m_pFrame != nullptr && m_pFrame->GetActiveView() != this) m_pFrame->SetActiveView(this);
    return answer;
}

CView::~CView() {
    if (m_pDocument != nullptr) m_pDocument->RemoveView(this);
    if (m_pFrame != nullptr && m_pFrame->GetActiveView() == this) m_pFrame->SetActiveView(nullptr);
}

void CView::OnDraw(CDC*) {}

void CScrollView::ResizeParentToFit(BOOL) {
    if (m_pFrame == nullptr) return;
    CRect view;
    GetWindowRect(&view);
    CRect frameClient;
    m_pFrame->GetClientRect(&frameClient);
    CRect frame;
    m_pFrame->GetWindowRect(&frame);
    // The frame's border is what its window has beyond its client area.
    const int cx = frame.Width() - frameClient.Width() + view.Width();
    const int cy = frame.Height() - frameClient.Height() + view.Height();
    m_pFrame->SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER);
}

CFormView::CFormView(UINT templateId) : m_nIDTemplate(templateId) {}

INT_PTR CALLBACK CFormView::FormProc(HWND window, UINT message, WPARAM, LPARAM lParam) {
    if (message != WM_INITDIALOG) return FALSE;
    auto* form = reinterpret_cast<CFormView*>(lParam);
    if (form != nullptr) form->AttachDialogWindow(window);
    return FALSE;
}

// The template becomes a child dialog of the frame, whatever style it has;
// the form keeps the template's size.
BOOL CFormView::Create(CFrameWnd* frame, UINT id) {
    m_pFrame = frame;
    HINSTANCE module = nullptr;
    std::vector<BYTE> bytes = afxui::loadTemplate(MAKEINTRESOURCE(m_nIDTemplate), &module);
    afxui::TemplateHead head;
    if (!afxui::readTemplateHead(bytes, head)) return FALSE;
    const DWORD removed = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_MODALFRAME;
    const DWORD style = (head.style & ~removed) | WS_CHILD | WS_VISIBLE | DS_CONTROL;
    std::memcpy(bytes.data() + head.styleOffset, &style, sizeof style);
    AfxHookWindowCreate(this);
    const HWND window = ::CreateDialogIndirectParam(module, reinterpret_cast<LPCDLGTEMPLATE>(bytes.data()), frame->m_hWnd,
                                                    &FormProc, reinterpret_cast<LPARAM>(this));
    AfxUnhookWindowCreate();
    if (window == nullptr) return FALSE;
    ::SetWindowLong(window, GWL_ID, static_cast<LONG>(id));
    CRect rect;
    GetWindowRect(&rect);
    SetScrollSizes(0, rect.Size());
    frame->SetActiveView(this);
    return TRUE;
}

void CFormView::OnInitialUpdate() { UpdateData(FALSE); }

/*
 * Implements the main window: a toolbar, a status bar and a splitter with the device view on the
 * left and the tag view on the right. A 250 ms timer refreshes the bars, because the application's
 * message loop does no idle work. The exit command and the system menu's close go through
 * ConfirmExit before they lead to WM_CLOSE, whose handler asks nothing about clients; OnServerLock
 * posts WM_CLOSE directly. In service mode the window also has a tray icon, into which it
 * disappears when minimized and from which a click restores it.
 */
#include "opcapp/ServerFrame.h"

#include "opcapp/DeviceView.h"
#include "opcapp/MirNETOPCApp.h"
#include "opcapp/TagView.h"
#include "opcapp/resource.h"

#include <afxui/SECSplashWnd.h>
#include <opc/OPCGroup.h>
#include <opcserver/ComServer.h>
#include <opcserver/Doc.h>

#include <opccore/ServerState.h>

#include <afxui/CCmdUI.h>
#include <afxui/CDocument.h>
#include <afxui/CWinApp.h>
#include <afxui/CommandIds.h>
#include <win32/module.h>
#include <win32ui/messages.h>
#include <win32ui/shellapi.h>
#include <win32ui/window.h>

#include <algorithm>
#include <cstring>
#include <iterator>

IMPLEMENT_DYNCREATE(CMainFrame, CFrameWnd)

namespace {

constexpr char kQuestion[] = "OPC Clients are currently connected to this server, Exit anyway?";
constexpr char kTrayTip[] = "MirNET OPC server";
constexpr UINT_PTR kIdleTimer = 1;
constexpr UINT kIdleMs = 250;

// The first pane shows messages; the second gets its text from the tag view's handler for
// ID_INDICATOR_TAGS.
const UINT kIndicators[] = {ID_SEPARATOR, ID_INDICATOR_TAGS};
const UINT kToolbarButtons[] = {ID_NEW_DEVICE, ID_NEW_GROUP, ID_NEW_TAG, ID_SEPARATOR,
                                ID_EDIT_CUT,   ID_EDIT_COPY, ID_EDIT_PASTE};

}  // namespace

BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
    ON_MESSAGE(WM_SERVERLOCK, OnServerLock)
    ON_WM_CLOSE()
    ON_COMMAND(ID_APP_EXIT, OnAppExit)
    ON_COMMAND(ID_VIEW_STATUS_BAR, OnViewStatusBar)
    ON_UPDATE_COMMAND_UI(ID_VIEW_STATUS_BAR, OnUpdateViewStatusBar)
    ON_COMMAND(ID_NEXT_PANE, OnNextPane)
    ON_COMMAND(ID_PREV_PANE, OnPrevPane)
END_MESSAGE_MAP()

CMainFrame::~CMainFrame()
{
    if (m_hAccel)
        DestroyAcceleratorTable(m_hAccel);
}

bool CMainFrame::serviceMode() const
{
    const CMirNETOPCApp* app = CMirNETOPCApp::Get();
    return app && app->m_bServiceMode;
}

int CMainFrame::OnCreate(LPCREATESTRUCT cs, CCreateContext* context)
{
    if (CFrameWnd::OnCreate(cs, context) == -1)
        return -1;
    if (!m_wndToolBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_TOP, AFX_IDW_TOOLBAR) ||
        !m_wndToolBar.LoadBitmap(IDR_MAINFRAME_TOOLBAR) ||
        !m_wndToolBar.SetButtons(kToolbarButtons, static_cast<int>(std::size(kToolbarButtons))))
        return -1;
    m_wndToolBar.SetSizes(CSize(23, 22), CSize(16, 15));
    if (!m_wndStatusBar.Create(this) ||
        !m_wndStatusBar.SetIndicators(kIndicators, static_cast<int>(std::size(kIndicators))))
        return -1;
    // The tag count pane is as wide as its widest expected text.
    const CString widest = ServerString(ID_INDICATOR_TAGS);
    m_wndStatusBar.SetPaneInfo(1, ID_INDICATOR_TAGS, 0, widest.GetLength() * 6);
    m_wndStatusBar.SetPaneText(0, ServerString(AFX_IDS_IDLEMESSAGE));
    m_hAccel = LoadAccelerators(GetModuleHandle(nullptr), MAKEINTRESOURCE(IDR_MIRNETTYPE));

    SECSplashWnd::Show(this, FALSE);
    if (serviceMode()) {
        // The shell broadcasts this registered message when it has built its taskbar anew and lost
        // the icons; WindowProc then adds ours again. A failed registration gives 0, which
        // WindowProc excludes because it would match WM_NULL.
        m_nTaskbarCreated = RegisterWindowMessage("TaskbarCreated");
        addTrayIcon();
    }
    ::SetTimer(m_hWnd, kIdleTimer, kIdleMs, nullptr);
    RecalcLayout();
    return 0;
}

BOOL CMainFrame::OnCreateClient(LPCREATESTRUCT, CCreateContext* context)
{
    if (!m_wndSplitter.CreateStatic(this, 1, 2))
        return FALSE;
    CRect client;
    GetClientRect(&client);
    // The device view gets one third: a client area 900 wide is split into 300 and 600.
    const int third = client.Width() / 3;
    return m_wndSplitter.CreateView(0, 0, RUNTIME_CLASS(CDeviceView), CSize(third, client.Height()), context) &&
           m_wndSplitter.CreateView(0, 1, RUNTIME_CLASS(CTagView), CSize(2 * third, client.Height()), context);
}

void CMainFrame::RecalcLayout(BOOL)
{
    CRect client = layOutBars();
    if (m_wndToolBar.m_hWnd && (m_wndToolBar.GetStyle() & WS_VISIBLE)) {
        const CSize bar = m_wndToolBar.CalcFixedLayout(TRUE, TRUE);
        // Limited to the space there is, so that a window lower than the toolbar leaves the
        // splitter a height of 0 and not a negative one. With 600 pixels and a bar of 28, the
        // splitter starts 28 lower and gets 572.
        const int height = std::min(static_cast<int>(bar.cy), static_cast<int>(client.Height()));
        m_wndToolBar.SetWindowPos(nullptr, 0, 0, client.Width(), height, SWP_NOZORDER | SWP_NOACTIVATE);
        client.top += height;
    }
    if (m_wndSplitter.m_hWnd)
        m_wndSplitter.SetWindowPos(nullptr, client.left, client.top, client.Width(), client.Height(),
                                   SWP_NOZORDER | SWP_NOACTIVATE);
}

void CMainFrame::InitialUpdateFrame(BOOL makeVisible)
{
    for (int column = 0; column < m_wndSplitter.GetColumnCount(); ++column)
        if (auto* view = dynamic_cast<CView*>(m_wndSplitter.GetPane(0, column)))
            view->OnInitialUpdate();
    if (makeVisible)
        ShowWindow(SW_SHOW);
    RecalcLayout();
}

// The application calls this for messages the splash did not take. Nonzero means that an
// accelerator was turned into a command and the message is finished.
BOOL CMainFrame::PreTranslateMessage(MSG* message)
{
    return m_hAccel && message && TranslateAccelerator(m_hWnd, m_hAccel, message) != 0;
}

void CMainFrame::UpdateBars()
{
    if (m_wndToolBar.m_hWnd)
        m_wndToolBar.OnUpdateCmdUI(this, TRUE);
    if (m_wndStatusBar.m_hWnd)
        m_wndStatusBar.UpdatePanes(this);
}

// TRUE lets the exit go on. Without clients no question is asked; a Yes calls ReleaseAllTags
// before the window closes, and a No changes nothing.
BOOL CMainFrame::ConfirmExit(UINT icon)
{
    if (!CServerState::Get().ClientsHoldObjects())
        return TRUE;
    if (::MessageBox(m_hWnd, kQuestion, "MirNETOPC", MB_YESNO | icon) != IDYES)
        return FALSE;
    COPCGroup::ReleaseAllTags();
    return TRUE;
}

BOOL CMainFrame::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The question comes before the command is routed. TRUE marks the command as handled, so after
    // a No OnAppExit does not run.
    if (LOWORD(wParam) == ID_APP_EXIT && !ConfirmExit(MB_ICONEXCLAMATION))
        return TRUE;
    return CFrameWnd::OnCommand(wParam, lParam);
}

BOOL CMainFrame::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (!header || (header->code != TTN_NEEDTEXTA && header->code != TTN_NEEDTEXTW))
        return CFrameWnd::OnNotify(wParam, lParam, result);
    const CString prompt = ServerString(static_cast<UINT>(header->idFrom));
    // The string holds the status text, a line break and the tip. For "Creates a tag", a break and
    // "New tag", the break is at index 13 and the tip is "New tag"; without a break the tip is
    // empty.
    const int lineBreak = prompt.Find('\n');
    const CString tip = lineBreak < 0 ? CString() : prompt.Mid(lineBreak + 1);
    if (header->code == TTN_NEEDTEXTA) {
        auto* info = reinterpret_cast<NMTTDISPINFOA*>(lParam);
        std::strncpy(info->szText, tip.GetString(), sizeof info->szText - 1);
        info->szText[sizeof info->szText - 1] = '\0';
        info->lpszText = info->szText;
    } else {
        auto* info = reinterpret_cast<NMTTDISPINFOW*>(lParam);
        const int length = std::min(tip.GetLength(), static_cast<int>(std::size(info->szText)) - 1);
        // The cast to unsigned char keeps characters above 127 from being sign-extended: 0xE9 in a
        // signed char would widen to 0xFFE9.
        for (int k = 0; k < length; ++k)
            info->szText[k] = static_cast<WCHAR>(static_cast<unsigned char>(tip[k]));
        info->szText[length] = 0;
        info->lpszText = info->szText;
    }
    if (result)
        *result = 0;
    return TRUE;
}

// TRUE swallows the close after a No. The system uses the low four bits of the command itself, so
// they are masked off and 0xF063 still counts as SC_CLOSE, which is 0xF060.
BOOL CMainFrame::OnSysCommand(UINT id, LPARAM)
{
    return (id & 0xFFF0) == SC_CLOSE && !ConfirmExit(MB_ICONSTOP);
}

void CMainFrame::OnAppExit() { SendMessage(WM_CLOSE); }

// The document's frame is this one: closing the document destroys it, and
// then nothing of this object may be touched.
void CMainFrame::OnClose()
{
    CWinApp* app = AfxGetApp();
    if (app && !app->SaveAllModified())
        return;
    // The copied handle outlives the object and still tells whether the window remains to be
    // destroyed after the documents are closed.
    const HWND self = m_hWnd;
    if (app)
        app->CloseAllDocuments(FALSE);
    if (::IsWindow(self))
        ::DestroyWindow(self);
}

// The objects change the count themselves when they come and go; the notice
// only tells when the last one went.
LRESULT CMainFrame::OnServerLock(WPARAM wParam, LPARAM)
{
    const CMirNETOPCApp* app = CMirNETOPCApp::Get();
    // The close is posted, so the notice returns before the window goes. A program that COM did
    // not start stays open when its last client leaves.
    if (wParam != 0 && !CServerState::Get().ClientsHoldObjects() && app && app->m_bStartedByCom)
        PostMessage(WM_CLOSE);
    return 0;
}

void CMainFrame::OnViewStatusBar()
{
    m_wndStatusBar.ShowWindow((m_wndStatusBar.GetStyle() & WS_VISIBLE) ? SW_HIDE : SW_SHOW);
    RecalcLayout();
}

void CMainFrame::OnUpdateViewStatusBar(CCmdUI* ui) { ui->SetCheck((m_wndStatusBar.GetStyle() & WS_VISIBLE) ? 1 : 0); }

void CMainFrame::activatePane(int step)
{
    const int columns = m_wndSplitter.GetColumnCount();
    // If the active view is in neither pane, counting starts from pane 0. Adding the column count
    // below keeps the index from going negative: with two panes, step -1 from pane 0 gives (0 - 1
    // + 2) % 2 = 1.
    int current = 0;
    for (int column = 0; column < columns; ++column)
        if (m_wndSplitter.GetPane(0, column) == GetActiveView())
            current = column;
    if (auto* view = dynamic_cast<CView*>(m_wndSplitter.GetPane(0, (current + step + columns) % columns))) {
        SetActiveView(view);
        view->SetFocus();
    }
}

void CMainFrame::OnNextPane() { activatePane(1); }

void CMainFrame::OnPrevPane() { activatePane(-1); }

// Takes over the icon and destroys it once the shell has been told. The window and uID together
// identify the tray entry, so adding, changing and deleting must use the same pair.
void CMainFrame::trayIcon(DWORD action, HICON icon, LPCSTR tip)
{
    NOTIFYICONDATA data{};
    data.cbSize = sizeof data;
    data.hWnd = m_hWnd;
    data.uID = WM_TRAYNOTIFY;
    data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    data.uCallbackMessage = WM_TRAYNOTIFY;
    data.hIcon = icon;
    if (tip)
        std::strncpy(data.szTip, tip, sizeof data.szTip - 1);
    Shell_NotifyIcon(action, &data);
    if (icon)
        DestroyIcon(icon);
}

void CMainFrame::addTrayIcon()
{
    // If the icon is already there, adding fails and the change below still sets picture and tip.
    // The start, minimizing and a new taskbar can therefore share this method.
    trayIcon(NIM_ADD, nullptr, nullptr);
    // The tray's small icon; the tray keeps its own copy, so ours is destroyed after.
    const auto icon = static_cast<HICON>(
        LoadImage(GetModuleHandle(nullptr), MAKEINTRESOURCE(IDI_TRAY), IMAGE_ICON, 16, 16, 0));
    trayIcon(NIM_MODIFY, icon, kTrayTip);
}

LRESULT CMainFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_TIMER && wParam == kIdleTimer) {
        UpdateBars();
        return 0;
    }
    if (message == WM_SYSCOMMAND && OnSysCommand(static_cast<UINT>(wParam), lParam))
        return 0;
    if (serviceMode()) {
        if (message == WM_SIZE && wParam == SIZE_MINIMIZED) {
            addTrayIcon();
            ShowWindow(SW_HIDE);
        } else if (message == WM_TRAYNOTIFY && lParam == WM_LBUTTONDOWN) {
            ShowWindow(SW_RESTORE);
            trayIcon(NIM_DELETE, nullptr, nullptr);
            SetForegroundWindow(m_hWnd);
        } else if (m_nTaskbarCreated != 0 && message == m_nTaskbarCreated) {
            addTrayIcon();
        }
    }
    if (message == WM_NCDESTROY) {
        // The program's loop ends with its main window.
        CWinApp* app = AfxGetApp();
        if (app && app->m_pMainWnd == this) {
            app->m_pMainWnd = nullptr;
            PostQuitMessage(0);
        }
    }
    // The timer and the tray entry are tied to the window handle, so they are removed while it is
    // still valid.
    if (message == WM_DESTROY) {
        ::KillTimer(m_hWnd, kIdleTimer);
        if (serviceMode())
            trayIcon(NIM_DELETE, nullptr, nullptr);
    }
    return CFrameWnd::WindowProc(message, wParam, lParam);
}

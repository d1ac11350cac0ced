#include "afxui/CWnd.h"
#include "ModalOwner.h"

#include <memory>
#include <unordered_map>
#include <utility>

#include "afxui/CCmdUI.h"
#include "afxui/CWinApp.h"
#include "win32/module.h"
#include "win32/path.h"
#include "win32ui/application.h"
#include "win32ui/htmlhelp.h"
#include "win32ui/menus.h"

IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
END_MESSAGE_MAP()

namespace {

// One map per process: the window layer is shared by every module.
std::unordered_map<HWND, CWnd*>& permanentMap() {
    static std::unordered_map<HWND, CWnd*> map;
    return map;
}

// Temporary objects live per thread: a thread's modal loop ending clears its
// own, never another thread's still in use.
std::unordered_map<HWND, std::unique_ptr<CWnd>>& temporaryMap() {
    thread_local std::unordered_map<HWND, std::unique_ptr<CWnd>> map;
    return map;
}

std::unordered_map<HMENU, std::unique_ptr<CMenu>>& temporaryMenus() {
    thread_local std::unordered_map<HMENU, std::unique_ptr<CMenu>> map;
    return map;
}

// Reflected messages of a child: commands and notifications.
bool reflectsFromChild(UINT message) { return message == WM_COMMAND || message == WM_NOTIFY; }


// Offers a key press or queued message to the window objects from the window
// it is for up to its top-level window, as the framework's message pump does.
bool preTranslate(MSG* message) {
    for (HWND window = message->hwnd; window != nullptr; window = ::GetParent(window)) {
        if (CWnd* object = CWnd::FromHandlePermanent(window); object != nullptr && object->PreTranslateMessage(message))
            return true;
        if (!(::GetWindowLong(window, GWL_STYLE) & WS_CHILD)) break;
    }
    return false;
}

// The object whose window this thread is about to create. The window layer
// takes it as the creation starts and hands it back with the new window
// before its first message, so the object sees WM_NCCREATE and WM_CREATE.
CWnd*& windowBeingCreated() {
    thread_local CWnd* object = nullptr;
    return object;
}

void* claimWindowBeingCreated() { return std::exchange(windowBeingCreated(), nullptr); }

void adoptCreatedWindow(HWND window, void* claimed) { static_cast<CWnd*>(claimed)->AdoptCreatedWindow(window); }

}  // namespace

void AfxHookWindowCreate(CWnd* object) { windowBeingCreated() = object; }

bool AfxUnhookWindowCreate() { return std::exchange(windowBeingCreated(), nullptr) == nullptr; }

namespace {

// Window objects take part in pre-translation and creation from the moment
// this library loads.
const bool preTranslationInstalled = [] {
    win32::setInputFilter(&preTranslate);
    win32::setCreationHook({&claimWindowBeingCreated, &adoptCreatedWindow});
    return true;
}();

}  // namespace

LRESULT AfxWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    CWnd* object = CWnd::FromHandlePermanent(window);
    if (object == nullptr) return ::DefWindowProc(window, message, wParam, lParam);
    const MSG current{window, message, wParam, lParam, 0, {}};
    const MSG* outer = object->m_pCurrentMsg;
    object->m_pCurrentMsg = &current;
    const LRESULT result = object->WindowProc(message, wParam, lParam);
    // The object may be gone once the window was destroyed (PostNcDestroy).
    if (message != WM_NCDESTROY && CWnd::FromHandlePermanent(window) == object) object->m_pCurrentMsg = outer;
    return result;
}

CWnd::~CWnd() {
    if (m_hWnd != nullptr) {
        // A window that outlives its object goes back to its own procedure.
        if (m_pfnSuper != nullptr) UnsubclassWindow();
        else Detach();
    }
}

CWnd* CWnd::FromHandlePermanent(HWND window) {
    const auto found = permanentMap().find(window);
    return found == permanentMap().end() ? nullptr : found->second;
}

CWnd* CWnd::FromHandle(HWND window) {
    if (window == nullptr) return nullptr;
    if (CWnd* permanent = FromHandlePermanent(window)) return permanent;
    auto& temporaries = temporaryMap();
    auto& slot = temporaries[window];
    if (!slot) {
        slot = std::make_unique<CWnd>();
        slot->m_hWnd = window;
    }
    return slot.get();
}

void CWnd::DeleteTempMap() {
    for (auto& [window, object] : temporaryMap()) object->m_hWnd = nullptr;
    temporaryMap().clear();
    temporaryMenus().clear();
}

namespace {
int& modalDepth() {
    thread_local int depth = 0;
    return depth;
}
}  // namespace

void CWnd::EnterModalLoop() { ++modalDepth(); }

void CWnd::LeaveModalLoop() {
    if (modalDepth() > 0 && --modalDepth() == 0) DeleteTempMap();
}

namespace {

// The window that was active last among those the owner owns, else the owner.
HWND lastActivePopup(HWND owner) {
    const HWND active = ::GetActiveWindow();
    for (HWND window = active; window != nullptr; window = ::GetWindow(window, GW_OWNER))
        if (window == owner) return active;
    return owner;
}

}  // namespace

HWND afxui::modalOwner(HWND parent) {
    HWND owner = parent;
    if (owner == nullptr && win32::isGuiThread()) owner = AfxHwndOf(AfxGetMainWnd());
    // A popup is never owned by a child window.
    while (owner != nullptr && (::GetWindowLong(owner, GWL_STYLE) & WS_CHILD)) owner = ::GetParent(owner);
    if (owner == nullptr || !::IsWindow(owner)) return nullptr;
    return parent == nullptr ? lastActivePopup(owner) : owner;
}

BOOL CWnd::Attach(HWND window) {
    if (window == nullptr || m_hWnd != nullptr || FromHandlePermanent(window) != nullptr) return FALSE;
    m_hWnd = window;
    permanentMap()[window] = this;
    // A temporary object of the same window is no longer handed out.
    if (auto found = temporaryMap().find(window); found != temporaryMap().end()) {
        found->second->m_hWnd = nullptr;
        temporaryMap().erase(found);
    }
    return TRUE;
}

HWND CWnd::Detach() {
    const HWND window = m_hWnd;
    if (window != nullptr) {
        const auto found = permanentMap().find(window);
        if (found != permanentMap().end() && found->second == this) permanentMap().erase(found);
    }
    m_hWnd = nullptr;
    return window;
}

BOOL CWnd::SubclassWindow(HWND window) {
    if (!::IsWindow(window) || !Attach(window)) return FALSE;
    PreSubclassWindow();
    routeToObject();
    return TRUE;
}

BOOL CWnd::AdoptCreatedWindow(HWND window) {
    if (!::IsWindow(window) || !Attach(window)) return FALSE;
    routeToObject();
    return TRUE;
}

BOOL CWnd::AttachDialogWindow(HWND window) {
    if (m_hWnd == nullptr) return SubclassWindow(window);
    if (m_hWnd != window) return FALSE;
    // Adopted at WM_NCCREATE: the hooks that restyle controls wait for them.
    PreSubclassWindow();
    return TRUE;
}

void CWnd::routeToObject() {
    const auto previous = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtr(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
    if (previous != &AfxWndProc) m_pfnSuper = previous;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
    const HWND control = ::GetDlgItem(AfxHwndOf(parent), static_cast<int>(id));
    return control != nullptr && SubclassWindow(control);
}

HWND CWnd::UnsubclassWindow() {
    if (m_hWnd != nullptr && m_pfnSuper != nullptr && ::IsWindow(m_hWnd))
        ::SetWindowLongPtr(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    m_pfnSuper = nullptr;
    return Detach();
}

BOOL CWnd::PreCreateWindow(CREATESTRUCT&) { return TRUE; }

void CWnd::PreSubclassWindow() {}

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

// The application's help file, or the one the class library names after the
// program; there is no help viewer, so a missing file is said in a box.
void CWnd::WinHelp(DWORD_PTR data, UINT command) {
    const CWinApp* app = AfxGetApp();
    std::string file = app && !app->m_strHelpFilePath.IsEmpty() ? std::string(app->m_strHelpFilePath.GetString()) : std::string();
    if (file.empty()) {
        char program[260] = {};
        ::GetModuleFileName(nullptr, program, sizeof program);
        file = win32::joinPath(win32::programFolder(), win32::fileNameOf(program) + ".HLP");
    }
    ::WinHelp(m_hWnd, file.c_str(), command, data);
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                    UINT id, LPVOID param) {
    CREATESTRUCT cs{};
    cs.dwExStyle = exStyle;
    cs.lpszClass = className;
    cs.lpszName = windowName;
    cs.style = static_cast<LONG>(style);
    cs.x = rect.left;
    cs.y = rect.top;
    cs.cx = rect.right - rect.left;
    cs.cy = rect.bottom - rect.top;
    cs.hwndParent = AfxHwndOf(parent);
    cs.hMenu = reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id));
    cs.lpCreateParams = param;
    return PreCreateWindow(cs) && CreateFromStruct(cs);
}

BOOL CWnd::CreateFromStruct(CREATESTRUCT& cs) {
    if (m_hWnd != nullptr) return FALSE;
    AfxHookWindowCreate(this);
    const HWND window = ::CreateWindowEx(cs.dwExStyle, cs.lpszClass, cs.lpszName, static_cast<DWORD>(cs.style), cs.x,
                                         cs.y, cs.cx, cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
    AfxUnhookWindowCreate();
    if (window == nullptr || m_hWnd != window) return FALSE;
    // Hooks of our classes size or restyle the control they are given, so
    // they still run on the finished window.
    PreSubclassWindow();
    return TRUE;
}

BOOL CWnd::Create(LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id, void*) {
    return CreateEx(0, className, windowName, style | WS_CHILD, rect, parent, id);
}

BOOL CWnd::DestroyWindow() {
    if (m_hWnd == nullptr) return FALSE;
    const HWND window = m_hWnd;
    const BOOL destroyed = ::DestroyWindow(window);
    // Objects that delete themselves are gone now; others are detached.
    return destroyed;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result)) result = DefWindowProc(message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        // The main window gone ends the application's message loop, which
        // runs while there is one.
        if (CWinApp* app = AfxGetApp(); app != nullptr && app->m_pMainWnd == this) {
            app->m_pMainWnd = nullptr;
            // Wakes a loop waiting in GetMessage, so it sees the window gone.
            ::PostMessage(nullptr, WM_NULL, 0, 0);
        }
        // The window is gone: hand back the object.
        m_pfnSuper = nullptr;
        Detach();
        PostNcDestroy();
    }
    return result;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (m_pfnSuper != nullptr) return ::CallWindowProc(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProc(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default() {
    if (m_pCurrentMsg == nullptr) return 0;
    return DefWindowProc(m_pCurrentMsg->message, m_pCurrentMsg->wParam, m_pCurrentMsg->lParam);
}

void CWnd::PostNcDestroy() {}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (message == WM_COMMAND) {
        if (!OnCommand(wParam, lParam)) return FALSE;
        *result = 1;
        return TRUE;
    }
    if (message == WM_NOTIFY) {
        LRESULT answer = 0;
        if (!OnNotify(wParam, lParam, &answer)) return FALSE;
        *result = answer;
        return TRUE;
    }
    // An owner-drawn control draws itself when its object wants to.
    if (message == WM_DRAWITEM && lParam != 0) {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        LRESULT answer = 0;
        if (item->CtlType != ODT_MENU && ReflectLastMsg(item->hwndItem, message, wParam, lParam, &answer)) {
            *result = answer;
            return TRUE;
        }
    }
    // So does an owner-drawn control that measures its own items.
    if (message == WM_MEASUREITEM && lParam != 0) {
        const auto* item = reinterpret_cast<const MEASUREITEMSTRUCT*>(lParam);
        const HWND control = item->CtlType != ODT_MENU ? ::GetDlgItem(m_hWnd, static_cast<int>(item->CtlID)) : nullptr;
        LRESULT answer = 0;
        if (control != nullptr && ReflectLastMsg(control, message, wParam, lParam, &answer)) {
            *result = answer;
            return TRUE;
        }
    }
    const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(GetMessageMap(), message, 0, 0);
    if (entry == nullptr) return FALSE;
    LRESULT answer = 0;
    if (!entry->thunk(this, wParam, lParam, &answer)) return FALSE;
    *result = answer;
    return TRUE;
}

// The notification code of WM_COMMAND sent by TranslateAccelerator.
constexpr int kAcceleratorCode = 1;

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    int code = HIWORD(wParam);
    const auto control = reinterpret_cast<HWND>(lParam);
    if (control != nullptr) {
        LRESULT ignored = 0;
        if (ReflectLastMsg(control, WM_COMMAND, wParam, lParam, &ignored)) return TRUE;
    } else if (code == kAcceleratorCode) {
        // A key of an accelerator table is a command too, but it must not
        // run one that its menu item would show disabled (a menu never
        // sends a disabled item).
        CCmdUI state;
        state.m_nID = id;
        OnCmdMsg(id, static_cast<int>(CN_UPDATE_COMMAND_UI), &state, nullptr);
        if (!state.m_bEnabled) return FALSE;
        code = static_cast<int>(CN_COMMAND);
    }
    return OnCmdMsg(id, code, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* result) {
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (header == nullptr) return FALSE;
    if (header->hwndFrom != nullptr && ReflectLastMsg(header->hwndFrom, WM_NOTIFY, header->idFrom, lParam, result))
        return TRUE;
    AFX_NOTIFY notify{result, header};
    return OnCmdMsg(static_cast<UINT>(header->idFrom), MAKELONG(header->code, WM_NOTIFY), &notify, nullptr);
}

BOOL CWnd::ReflectLastMsg(HWND child, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    CWnd* object = FromHandlePermanent(child);
    return object != nullptr && object->OnChildNotify(message, wParam, lParam, result);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (!reflectsFromChild(message)) return FALSE;
    const UINT code = message == WM_NOTIFY ? reinterpret_cast<NMHDR*>(lParam)->code : HIWORD(wParam);
    const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(GetMessageMap(), WM_REFLECT_BASE + message, code, 0);
    if (entry == nullptr) return FALSE;
    LRESULT answer = 0;
    if (!entry->thunk(this, wParam, lParam, &answer)) return FALSE;
    if (result != nullptr) *result = answer;
    return TRUE;
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
    return ::SendMessage(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
    return ::PostMessage(m_hWnd, message, wParam, lParam);
}

CWnd* CWnd::GetDlgItem(int id) const { return FromHandle(::GetDlgItem(m_hWnd, id)); }

void CWnd::GetDlgItem(int id, HWND* window) const { *window = ::GetDlgItem(m_hWnd, id); }

CWnd* CWnd::GetTopLevelParent() const {
    HWND top = m_hWnd;
    for (HWND up = ::GetParent(top); up != nullptr && (::GetWindowLong(top, GWL_STYLE) & WS_CHILD); up = ::GetParent(top))
        top = up;
    return FromHandle(top);
}

void CWnd::GetWindowText(CString& text) const {
    const int length = ::GetWindowTextLength(m_hWnd);
    std::string buffer(static_cast<std::size_t>(length) + 1, '\0');
    ::GetWindowText(m_hWnd, buffer.data(), length + 1);
    text = buffer.c_str();
}

int CWnd::GetDlgItemText(int id, CString& text) const {
    const HWND control = ::GetDlgItem(m_hWnd, id);
    text.Empty();
    if (control == nullptr) return 0;
    const int length = ::GetWindowTextLength(control);
    std::string buffer(static_cast<std::size_t>(length) + 1, '\0');
    ::GetWindowText(control, buffer.data(), length + 1);
    text = buffer.c_str();
    return text.GetLength();
}

UINT CWnd::GetDlgItemInt(int id, BOOL* translated, BOOL isSigned) const {
    return ::GetDlgItemInt(m_hWnd, id, translated, isSigned);
}

LRESULT CWnd::SendDlgItemMessage(int id, UINT message, WPARAM wParam, LPARAM lParam) const {
    return ::SendDlgItemMessage(m_hWnd, id, message, wParam, lParam);
}

void CWnd::ScreenToClient(LPRECT rect) const {
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<LPPOINT>(rect), 2);
}

void CWnd::ClientToScreen(LPRECT rect) const {
    ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<LPPOINT>(rect), 2);
}

void CWnd::MoveWindow(const RECT* rect, BOOL repaint) {
    ::MoveWindow(m_hWnd, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, repaint);
}

BOOL CWnd::SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags) {
    return ::SetWindowPos(m_hWnd, AfxHwndOf(insertAfter), x, y, cx, cy, flags);
}

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT flags) {
    const DWORD style = GetStyle();
    const DWORD changed = (style & ~remove) | add;
    if (changed == style) return FALSE;
    ::SetWindowLong(m_hWnd, GWL_STYLE, static_cast<LONG>(changed));
    if (flags != 0) ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | flags);
    return TRUE;
}

BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT flags) {
    const DWORD style = GetExStyle();
    const DWORD changed = (style & ~remove) | add;
    if (changed == style) return FALSE;
    ::SetWindowLong(m_hWnd, GWL_EXSTYLE, static_cast<LONG>(changed));
    if (flags != 0) ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | flags);
    return TRUE;
}

CMenu* CWnd::GetSystemMenu(BOOL revert) const { return CMenu::FromHandle(::GetSystemMenu(m_hWnd, revert)); }

int CWnd::MessageBox(LPCSTR text, LPCSTR caption, UINT type) {
    // A window's box without a caption of its own bears the program's name,
    // as the class library gives it; the system's "Error" is for bare calls.
    if (caption == nullptr)
        if (const CWinApp* app = AfxGetApp(); app != nullptr && app->m_pszAppName && *app->m_pszAppName)
            caption = app->m_pszAppName;
    return ::MessageBox(m_hWnd, text, caption, type);
}

CMenu* CMenu::FromHandle(HMENU menu) {
    if (menu == nullptr) return nullptr;
    auto& slot = temporaryMenus()[menu];
    if (!slot) {
        slot = std::make_unique<CMenu>();
        slot->m_hMenu = menu;
    }
    return slot.get();
}

int CMenu::GetMenuString(UINT item, CString& text, UINT flags) const {
    char buffer[256] = {};
    const int length = ::GetMenuString(m_hMenu, item, buffer, sizeof buffer, flags);
    text = buffer;
    return length;
}

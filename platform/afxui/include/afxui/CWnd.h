// Window objects over the window layer's HWNDs.
//
// A permanent object is one the program made and attached (Attach,
// SubclassWindow, Create, a dialog): it receives the window's messages
// through its message map. FromHandle gives a temporary object for any other
// window; temporaries live until DeleteTempMap (after each modal dialog and
// whenever a program calls it), so they must not be kept.
//
// Commands and notifications from a child go first to the child's own object
// as reflected messages (ON_NOTIFY_REFLECT, ON_CONTROL_REFLECT), then to the
// parent's map.
#pragma once

#include "afxui/CCmdTarget.h"
#include "afxui/Gdi.h"
#include "afx/CString.h"
#include "win32ui/menus.h"
#include "platform_afxui_export.h"

class CMenu;
class CDataExchange;

// The handle of a window object that may be null.
inline HWND AfxHwndOf(const class CWnd* window);

LRESULT AfxWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The next window this thread creates belongs to `object` from its first
// message (WM_NCCREATE); unhooking after the creation call drops a claim no
// window took (a template that failed to load) and answers whether one did.
void AfxHookWindowCreate(class CWnd* object);
bool AfxUnhookWindowCreate();

class PLATFORM_AFXUI_EXPORT CWnd : public CCmdTarget {
    DECLARE_DYNCREATE(CWnd)

public:
    CWnd() = default;
    ~CWnd() override;

    HWND m_hWnd = nullptr;

    operator HWND() const { return m_hWnd; }
    HWND GetSafeHwnd() const { return m_hWnd; }

    // The permanent object of the window, or a temporary one; null for null.
    static CWnd* FromHandle(HWND window);
    static CWnd* FromHandlePermanent(HWND window);
    static void DeleteTempMap();
    // Marks a modal loop; the temporaries go when the outermost one ends,
    // since no handler can hold one then.
    static void EnterModalLoop();
    static void LeaveModalLoop();

    BOOL Attach(HWND window);
    HWND Detach();
    // Routes the window's messages through this object.
    BOOL SubclassWindow(HWND window);
    BOOL SubclassDlgItem(UINT id, CWnd* parent);
    HWND UnsubclassWindow();

    // Windows of a registered class (or a system class) made for this object.
    virtual BOOL CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect,
                          CWnd* parent, UINT id, LPVOID param = nullptr);
    virtual BOOL Create(LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                        void* context = nullptr);
    virtual BOOL DestroyWindow();
    // Makes the window cs describes, already past PreCreateWindow, with this
    // object receiving its messages from WM_NCCREATE on. FALSE when it was
    // not made or its WM_NCCREATE or WM_CREATE refused it.
    BOOL CreateFromStruct(CREATESTRUCT& cs);
    // Takes a window the layer is making for this object, before its first
    // message (the creation hook's part of CreateFromStruct).
    BOOL AdoptCreatedWindow(HWND window);
    // Takes a dialog's window at WM_INITDIALOG, once its controls exist: the
    // window adopted at its creation, else (a dialog the layer made on
    // another thread) the window subclassed now.
    BOOL AttachDialogWindow(HWND window);
    virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
    virtual void PreSubclassWindow();
    virtual BOOL PreTranslateMessage(MSG* message);
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual void PostNcDestroy();
    // Dialog data exchange between the window's controls and members.
    virtual void DoDataExchange(CDataExchange* exchange);
    // Shows a help topic (data: its context id) with a help command from the
    // application's help file (WinHelp, which says when the file is missing);
    // a program's main frame brings its own help.
    virtual void WinHelp(DWORD_PTR data, UINT command = 1);
    BOOL UpdateData(BOOL saveAndValidate = TRUE);

    // Sends the reflected form of a child's message to the child's object;
    // TRUE when it was handled there.
    static BOOL ReflectLastMsg(HWND child, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

    // Window operations.
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    LRESULT Default();
    CWnd* GetDlgItem(int id) const;
    void GetDlgItem(int id, HWND* window) const;
    int GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
    CWnd* GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
    CWnd* GetTopLevelParent() const;
    CWnd* GetWindow(UINT relation) const { return FromHandle(::GetWindow(m_hWnd, relation)); }
    void SetWindowText(LPCSTR text) { ::SetWindowText(m_hWnd, text); }
    void GetWindowText(CString& text) const;
    int GetWindowTextLength() const { return ::GetWindowTextLength(m_hWnd); }
    void SetDlgItemText(int id, LPCSTR text) { ::SetDlgItemText(m_hWnd, id, text); }
    int GetDlgItemText(int id, CString& text) const;
    void SetDlgItemInt(int id, UINT value, BOOL isSigned = TRUE) { ::SetDlgItemInt(m_hWnd, id, value, isSigned); }
    UINT GetDlgItemInt(int id, BOOL* translated = nullptr, BOOL isSigned = TRUE) const;
    void CheckDlgButton(int id, UINT check) { ::CheckDlgButton(m_hWnd, id, check); }
    UINT IsDlgButtonChecked(int id) const { return ::IsDlgButtonChecked(m_hWnd, id); }
    void CheckRadioButton(int first, int last, int checked) { ::CheckRadioButton(m_hWnd, first, last, checked); }
    LRESULT SendDlgItemMessage(int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    BOOL EnableWindow(BOOL enable = TRUE) { return ::EnableWindow(m_hWnd, enable); }
    BOOL IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
    BOOL ShowWindow(int command) { return ::ShowWindow(m_hWnd, command); }
    BOOL IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
    CWnd* SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
    void GetClientRect(LPRECT rect) const { ::GetClientRect(m_hWnd, rect); }
    void GetWindowRect(LPRECT rect) const { ::GetWindowRect(m_hWnd, rect); }
    void ScreenToClient(LPRECT rect) const;
    void ClientToScreen(LPRECT rect) const;
    void ScreenToClient(LPPOINT point) const { ::ScreenToClient(m_hWnd, point); }
    void ClientToScreen(LPPOINT point) const { ::ClientToScreen(m_hWnd, point); }
    void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE) { ::MoveWindow(m_hWnd, x, y, width, height, repaint); }
    void MoveWindow(const RECT* rect, BOOL repaint = TRUE);
    BOOL SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags);
    void Invalidate(BOOL erase = TRUE) { ::InvalidateRect(m_hWnd, nullptr, erase); }
    void InvalidateRect(const RECT* rect, BOOL erase = TRUE) { ::InvalidateRect(m_hWnd, rect, erase); }
    void UpdateWindow() { ::UpdateWindow(m_hWnd); }
    DWORD GetStyle() const { return static_cast<DWORD>(::GetWindowLong(m_hWnd, GWL_STYLE)); }
    DWORD GetExStyle() const { return static_cast<DWORD>(::GetWindowLong(m_hWnd, GWL_EXSTYLE)); }
    BOOL ModifyStyle(DWORD remove, DWORD add, UINT flags = 0);
    BOOL ModifyStyleEx(DWORD remove, DWORD add, UINT flags = 0);
    CMenu* GetSystemMenu(BOOL revert) const;
    HMENU GetSystemMenuHandle(BOOL revert) const { return ::GetSystemMenu(m_hWnd, revert); }
    BOOL GetWindowPlacement(WINDOWPLACEMENT* placement) const { return ::GetWindowPlacement(m_hWnd, placement); }
    BOOL SetWindowPlacement(const WINDOWPLACEMENT* placement) { return ::SetWindowPlacement(m_hWnd, placement); }
    int MessageBox(LPCSTR text, LPCSTR caption = nullptr, UINT type = MB_OK);
    HFONT GetFont() const { return reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)); }
    // The window's big (TRUE) or small icon; the window does not own it.
    HICON SetIcon(HICON icon, BOOL bigIcon) {
        return reinterpret_cast<HICON>(SendMessage(WM_SETICON, bigIcon ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(icon)));
    }
    HICON GetIcon(BOOL bigIcon) const {
        return reinterpret_cast<HICON>(SendMessage(WM_GETICON, bigIcon ? ICON_BIG : ICON_SMALL));
    }
    void SetFont(HFONT font, BOOL redraw = TRUE) { SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), redraw); }

    // Handlers the message-map macros of this level call.
    void OnSize(UINT type, int cx, int cy) { Default(); }
    void OnGetMinMaxInfo(MINMAXINFO* info) { Default(); }
    void OnDestroy() { Default(); }
    BOOL OnEraseBkgnd(HDC dc) { return static_cast<BOOL>(Default()); }
    BOOL OnSetCursor(HWND window, UINT hitTest, UINT message) { return static_cast<BOOL>(Default()); }
    void OnLButtonDblClk(UINT flags, POINT point) { Default(); }

protected:
    WNDPROC m_pfnSuper = nullptr;  // the procedure the window had before
    // The message being handled, for Default().
    const MSG* m_pCurrentMsg = nullptr;

    friend LRESULT AfxWndProc(HWND, UINT, WPARAM, LPARAM);

    DECLARE_MESSAGE_MAP()

private:
    // Sends the attached window's messages through AfxWndProc.
    void routeToObject();
};

inline HWND AfxHwndOf(const CWnd* window) { return window ? window->m_hWnd : nullptr; }

// Menus, as far as window objects hand them out.
class PLATFORM_AFXUI_EXPORT CMenu : public CObject {
public:
    HMENU m_hMenu = nullptr;
    static CMenu* FromHandle(HMENU menu);
    operator HMENU() const { return m_hMenu; }
    UINT GetMenuItemCount() const { return static_cast<UINT>(::GetMenuItemCount(m_hMenu)); }
    UINT GetMenuItemID(int position) const { return ::GetMenuItemID(m_hMenu, position); }
    int GetMenuString(UINT item, CString& text, UINT flags) const;
    BOOL InsertMenu(UINT position, UINT flags, UINT_PTR id = 0, LPCSTR text = nullptr) {
        return ::InsertMenu(m_hMenu, position, flags, id, text);
    }
    BOOL AppendMenu(UINT flags, UINT_PTR id = 0, LPCSTR text = nullptr) { return ::AppendMenu(m_hMenu, flags, id, text); }
    BOOL DeleteMenu(UINT position, UINT flags) { return ::DeleteMenu(m_hMenu, position, flags); }
};

/*
 * Runs dialog boxes from templates and moves data between their controls and variables. DoModal
 * and Create pass the object to DialogProc, which attaches it to the new window and calls
 * OnInitDialog; that loads the controls through UpdateData(FALSE), and OnOK reads them back
 * through UpdateData(TRUE). Both directions run the same DoDataExchange, whose DDX and DDV calls
 * share the CDataExchange object and the control it prepared last. A failed check throws a user
 * exception that ends the exchange, and UpdateData turns it into FALSE.
 */
#include "afxui/CDialog.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "afxui/CPropertySheet.h"
#include "DialogKeys.h"
#include "ModalOwner.h"

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_COMMAND(IDOK, OnOK)
    ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog() = default;

CDialog::CDialog(UINT templateId, CWnd* parent)
    : m_lpszTemplateName(MAKEINTRESOURCE(templateId)), m_nIDHelp(templateId), m_pParentWnd(parent) {}

CDialog::CDialog(LPCSTR templateName, CWnd* parent) : m_lpszTemplateName(templateName), m_pParentWnd(parent) {}

// Acts only on WM_INITDIALOG, whose lParam is the object that DoModal or Create passed. Returning
// TRUE lets the system set the focus; an OnInitDialog that sets it itself returns FALSE.
INT_PTR CALLBACK CDialog::DialogProc(HWND window, UINT message, WPARAM, LPARAM lParam) {
    if (message != WM_INITDIALOG) return FALSE;
    auto* dialog = reinterpret_cast<CDialog*>(lParam);
    if (dialog == nullptr || !dialog->AttachDialogWindow(window)) return TRUE;
    const MSG current{window, message, 0, lParam, 0, {}};
    dialog->m_pCurrentMsg = &current;
    const BOOL focusDefault = dialog->OnInitDialog();
    // OnInitDialog may already have destroyed the window, so the object is touched only while the
    // handle still belongs to it.
    if (CWnd::FromHandlePermanent(window) == dialog) dialog->m_pCurrentMsg = nullptr;
    return focusDefault;
}

// Returns the value given to EndDialog, such as IDOK from OnOK, once the dialog has closed.
INT_PTR CDialog::DoModal() {
    const HINSTANCE module = AfxFindResourceHandle(m_lpszTemplateName, RT_DIALOG);
    const HWND owner = afxui::modalOwner(AfxHwndOf(m_pParentWnd));
    EnterModalLoop();
    AfxHookWindowCreate(this);
    const INT_PTR result = ::DialogBoxParam(module, m_lpszTemplateName, owner, &DialogProc, reinterpret_cast<LPARAM>(this));
    AfxUnhookWindowCreate();
    LeaveModalLoop();
    // The window is destroyed; an object still attached lets go of it.
    if (m_hWnd != nullptr) {
        m_pfnSuper = nullptr;
        Detach();
    }
    return result;
}

BOOL CDialog::Create(UINT templateId, CWnd* parent) {
    m_lpszTemplateName = MAKEINTRESOURCE(templateId);
    m_pParentWnd = parent;
    const HINSTANCE module = AfxFindResourceHandle(m_lpszTemplateName, RT_DIALOG);
    AfxHookWindowCreate(this);
    const HWND window =
        ::CreateDialogParam(module, m_lpszTemplateName, AfxHwndOf(parent), &DialogProc, reinterpret_cast<LPARAM>(this));
    AfxUnhookWindowCreate();
    return window != nullptr;
}

// This ends a modal dialog only. It does not destroy a window made with Create, so such a dialog
// needs its own OnOK and OnCancel.
void CDialog::EndDialog(int result) { ::EndDialog(m_hWnd, result); }

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnSetFont(CFont*) {}

namespace afxui {

bool preTranslateDialogKey(HWND dialog, MSG* message) {
    if (dialog == nullptr || message->message < WM_KEYFIRST || message->message > WM_KEYLAST) return false;
    // A child dialog, such as a property page, does not consume the key here.
    if (::GetWindowLong(dialog, GWL_STYLE) & WS_CHILD) return false;
    return ::IsDialogMessage(dialog, message) != FALSE;
}

}  // namespace afxui

BOOL CDialog::PreTranslateMessage(MSG* message) {
    // As the class library's message filter does for dialog boxes: F1 asks
    // the dialog for help; a dialog that answers the request consumes the key.
    const bool help = message->message == WM_KEYDOWN && message->wParam == VK_F1 && GetKeyState(VK_SHIFT) >= 0 &&
                      GetKeyState(VK_CONTROL) >= 0;
    // GetKeyState is negative while a key is down, so F1 with Shift or Ctrl goes on as an ordinary
    // dialog key.
    if (help && SendMessage(WM_COMMANDHELP, 0, 0) != 0) return TRUE;
    return afxui::preTranslateDialogKey(m_hWnd, message) ? TRUE : FALSE;
}

void CDialog::OnOK() {
    // Input that fails its check keeps the dialog open.
    if (!UpdateData(TRUE)) return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::DoDataExchange(CDataExchange*) {}

void CWnd::DoDataExchange(CDataExchange*) {}

// Variables stored before a failing check keep their new values, as nothing is rolled back.
// Exceptions other than CUserException pass through to the caller.
BOOL CWnd::UpdateData(BOOL saveAndValidate) {
    CDataExchange exchange(this, saveAndValidate);
    try {
        DoDataExchange(&exchange);
    } catch (CUserException* failed) {
        failed->Delete();
        return FALSE;
    }
    return TRUE;
}

void CDialog::NextDlgCtrl() const { ::SetFocus(::GetNextDlgTabItem(m_hWnd, ::GetFocus(), FALSE)); }

void CDialog::GotoDlgCtrl(CWnd* control) {
    if (control != nullptr) ::SetFocus(control->m_hWnd);
}

// Remembers the control for Fail and for checks that follow. The result is null when the dialog
// has no control with this id.
HWND CDataExchange::PrepareCtrl(int id) {
    m_hWndLastControl = ::GetDlgItem(m_pDlgWnd->m_hWnd, id);
    m_bEditLastControl = FALSE;
    return m_hWndLastControl;
}

HWND CDataExchange::PrepareEditCtrl(int id) {
    const HWND control = PrepareCtrl(id);
    // Set after PrepareCtrl, which clears the flag.
    m_bEditLastControl = TRUE;
    return control;
}

void CDataExchange::Fail() {
    if (m_bSaveAndValidate && m_hWndLastControl != nullptr) {
        ::SetFocus(m_hWndLastControl);
        // Selects the whole text, so that typing replaces the refused input.
        if (m_bEditLastControl) ::SendMessage(m_hWndLastControl, EM_SETSEL, 0, -1);
    }
    // Thrown in either direction, so nothing after a call to Fail runs.
    AfxThrowUserException();
}

namespace {

CString windowText(HWND window) {
    CString text;
    if (window == nullptr) return text;
    const int length = ::GetWindowTextLength(window);
    // The reported length leaves out the terminating null, hence one more place.
    std::string buffer(static_cast<std::size_t>(length) + 1, '\0');
    ::GetWindowText(window, buffer.data(), length + 1);
    text = buffer.c_str();
    return text;
}

// A whole number of the edit box, as GetDlgItemInt reads one.
bool readNumber(CDataExchange* exchange, int id, long long& value) {
    const HWND control = exchange->PrepareEditCtrl(id);
    const CString text = windowText(control);
    char* end = nullptr;
    const char* start = text.GetString();
    while (*start == ' ') ++start;
    value = std::strtoll(start, &end, 10);
    while (end && *end == ' ') ++end;
    // The whole text must be a number: " 42 " passes, while "42x" and an empty box fail. A missing
    // control reads as empty text and fails too. Digits beyond long long give its limit, which the
    // callers' range checks refuse.
    return end != start && end != nullptr && *end == '\0';
}

void failWith(CDataExchange* exchange, const char* text) {
    ::MessageBox(exchange->m_pDlgWnd->m_hWnd, text, nullptr, MB_OK | MB_ICONEXCLAMATION);
    exchange->Fail();
}

}  // namespace

void DDX_Text(CDataExchange* exchange, int id, CString& value) {
    const HWND control = exchange->PrepareEditCtrl(id);
    if (control == nullptr) return;
    if (exchange->m_bSaveAndValidate) value = windowText(control);
    else ::SetWindowText(control, value.GetString());
}

void DDX_Text(CDataExchange* exchange, int id, int& value) {
    if (exchange->m_bSaveAndValidate) {
        long long number = 0;
        if (!readNumber(exchange, id, number) || number < INT32_MIN || number > INT32_MAX)
            failWith(exchange, "Please enter an integer.");
        // Reached only with a number in range, since failWith throws: 3000000000 is refused rather
        // than wrapped.
        value = static_cast<int>(number);
    } else {
        exchange->PrepareEditCtrl(id);
        ::SetDlgItemInt(exchange->m_pDlgWnd->m_hWnd, id, static_cast<UINT>(value), TRUE);
    }
}

void DDX_Text(CDataExchange* exchange, int id, UINT& value) {
    if (exchange->m_bSaveAndValidate) {
        long long number = 0;
        // Reading into a signed type lets "-1" arrive as -1 and be refused, not turned into
        // 4294967295.
        if (!readNumber(exchange, id, number) || number < 0 || number > UINT32_MAX)
            failWith(exchange, "Please enter a positive integer.");
        value = static_cast<UINT>(number);
    } else {
        exchange->PrepareEditCtrl(id);
        ::SetDlgItemInt(exchange->m_pDlgWnd->m_hWnd, id, value, FALSE);
    }
}

void DDX_Text(CDataExchange* exchange, int id, BYTE& value) {
    if (exchange->m_bSaveAndValidate) {
        long long number = 0;
        // The range is checked before the cast, which would turn 256 into 0.
        if (!readNumber(exchange, id, number) || number < 0 || number > 255)
            failWith(exchange, "Please enter an integer between 0 and 255.");
        value = static_cast<BYTE>(number);
    } else {
        exchange->PrepareEditCtrl(id);
        ::SetDlgItemInt(exchange->m_pDlgWnd->m_hWnd, id, value, FALSE);
    }
}

void DDX_Check(CDataExchange* exchange, int id, int& value) {
    const HWND control = exchange->PrepareCtrl(id);
    if (control == nullptr) return;
    // The value is the button's state, so a three-state box can also give 2 (BST_INDETERMINATE).
    if (exchange->m_bSaveAndValidate) value = static_cast<int>(::SendMessage(control, BM_GETCHECK, 0, 0));
    else ::SendMessage(control, BM_SETCHECK, static_cast<WPARAM>(value), 0);
}

// The radio buttons of the group that begins with the control: value is the
// index of the checked one, -1 for none.
void DDX_Radio(CDataExchange* exchange, int id, int& value) {
    HWND button = exchange->PrepareCtrl(id);
    if (button == nullptr) return;
    if (exchange->m_bSaveAndValidate) value = -1;
    int index = 0;
    while (button != nullptr) {
        if (exchange->m_bSaveAndValidate) {
            if (::SendMessage(button, BM_GETCHECK, 0, 0) == BST_CHECKED) value = index;
        } else {
            ::SendMessage(button, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED, 0);
        }
        button = ::GetWindow(button, GW_HWNDNEXT);
        // The next control with WS_GROUP ends the group. Each control before it takes an index,
        // whatever its kind, so a label between the buttons would shift the values. With the
        // second of three buttons checked, value becomes 1.
        if (button == nullptr || (::GetWindowLong(button, GWL_STYLE) & WS_GROUP)) break;
        ++index;
    }
}

// An index of -1 stands for no selection in both directions, here and in DDX_LBIndex.
void DDX_CBIndex(CDataExchange* exchange, int id, int& index) {
    const HWND control = exchange->PrepareCtrl(id);
    if (control == nullptr) return;
    if (exchange->m_bSaveAndValidate) index = static_cast<int>(::SendMessage(control, CB_GETCURSEL, 0, 0));
    else ::SendMessage(control, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void DDX_LBIndex(CDataExchange* exchange, int id, int& index) {
    const HWND control = exchange->PrepareCtrl(id);
    if (control == nullptr) return;
    if (exchange->m_bSaveAndValidate) index = static_cast<int>(::SendMessage(control, LB_GETCURSEL, 0, 0));
    else ::SendMessage(control, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

// Attaches the control object once, the first time data goes to the dialog.
void DDX_Control(CDataExchange* exchange, int id, CWnd& control) {
    if (control.m_hWnd != nullptr) return;
    const HWND window = exchange->PrepareCtrl(id);
    // When the control is missing, the object stays unattached and the next exchange tries again.
    if (window != nullptr) control.SubclassWindow(window);
}

void DDV_MinMaxInt(CDataExchange* exchange, int value, int minimum, int maximum) {
    // Call this right after the DDX call for the same control, because a failure puts the focus on
    // the control prepared last. Both limits are allowed values.
    if (!exchange->m_bSaveAndValidate || (value >= minimum && value <= maximum)) return;
    char text[128];
    std::snprintf(text, sizeof text, "Please enter an integer between %d and %d.", minimum, maximum);
    failWith(exchange, text);
}

void DDV_MinMaxByte(CDataExchange* exchange, BYTE value, BYTE minimum, BYTE maximum) {
    DDV_MinMaxUInt(exchange, value, minimum, maximum);
}

void DDV_MinMaxUInt(CDataExchange* exchange, UINT value, UINT minimum, UINT maximum) {
    if (!exchange->m_bSaveAndValidate || (value >= minimum && value <= maximum)) return;
    char text[128];
    std::snprintf(text, sizeof text, "Please enter an integer between %u and %u.", minimum, maximum);
    failWith(exchange, text);
}

void DDV_MaxChars(CDataExchange* exchange, const CString& value, int count) {
    // On saving, the length is checked: a count of 8 takes 8 characters and refuses 9. On loading,
    // the edit box prepared last is told to limit typing to that count.
    if (exchange->m_bSaveAndValidate) {
        if (value.GetLength() > count) {
            char text[128];
            std::snprintf(text, sizeof text, "Enter no more than %d characters.", count);
            failWith(exchange, text);
        }
    } else if (exchange->m_hWndLastControl != nullptr && exchange->m_bEditLastControl) {
        ::SendMessage(exchange->m_hWndLastControl, EM_LIMITTEXT, static_cast<WPARAM>(count), 0);
    }
}

// Dialogs made from a template of the resource chain, modal or modeless, with
// dialog data exchange between controls and members.
#pragma once

#include "afx/Exceptions.h"
#include "afxui/CWnd.h"
#include "platform_afxui_export.h"

class CDialog;

// The state of one UpdateData: the direction and the control last named, on
// which a failed validation puts the focus.
class PLATFORM_AFXUI_EXPORT CDataExchange {
public:
    CDataExchange(CWnd* dialog, BOOL saveAndValidate) : m_pDlgWnd(dialog), m_bSaveAndValidate(saveAndValidate) {}
    HWND PrepareCtrl(int id);
    HWND PrepareEditCtrl(int id);
    // Ends the exchange after a validation message: throws a CUserException
    // that UpdateData catches.
    [[noreturn]] void Fail();

    CWnd* m_pDlgWnd;
    BOOL m_bSaveAndValidate;
    HWND m_hWndLastControl = nullptr;
    BOOL m_bEditLastControl = FALSE;
};


PLATFORM_AFXUI_EXPORT void DDX_Text(CDataExchange* exchange, int id, CString& value);
PLATFORM_AFXUI_EXPORT void DDX_Text(CDataExchange* exchange, int id, int& value);
PLATFORM_AFXUI_EXPORT void DDX_Text(CDataExchange* exchange, int id, UINT& value);
PLATFORM_AFXUI_EXPORT void DDX_Text(CDataExchange* exchange, int id, BYTE& value);
PLATFORM_AFXUI_EXPORT void DDX_Check(CDataExchange* exchange, int id, int& value);
PLATFORM_AFXUI_EXPORT void DDX_Radio(CDataExchange* exchange, int id, int& value);
PLATFORM_AFXUI_EXPORT void DDX_CBIndex(CDataExchange* exchange, int id, int& index);
void DDX_LBIndex(CDataExchange* exchange, int id, int& index);
PLATFORM_AFXUI_EXPORT void DDX_Control(CDataExchange* exchange, int id, CWnd& control);
PLATFORM_AFXUI_EXPORT void DDV_MinMaxInt(CDataExchange* exchange, int value, int minimum, int maximum);
void DDV_MinMaxByte(CDataExchange* exchange, BYTE value, BYTE minimum, BYTE maximum);
PLATFORM_AFXUI_EXPORT void DDV_MinMaxUInt(CDataExchange* exchange, UINT value, UINT minimum, UINT maximum);
PLATFORM_AFXUI_EXPORT void DDV_MaxChars(CDataExchange* exchange, const CString& value, int count);

class PLATFORM_AFXUI_EXPORT CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)

public:
    CDialog();
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);
    explicit CDialog(LPCSTR templateName, CWnd* parent = nullptr);

    // Runs the dialog; IDOK, IDCANCEL or what EndDialog gave, -1 when it
    // could not be made.
    virtual INT_PTR DoModal();
    // A modeless dialog.
    virtual BOOL Create(UINT templateId, CWnd* parent = nullptr);
    void EndDialog(int result);
    void NextDlgCtrl() const;
    void GotoDlgCtrl(CWnd* control);
    void SetDefID(UINT id) { SendMessage(DM_SETDEFID, id); }

    UINT GetTemplateId() const { return static_cast<UINT>(reinterpret_cast<ULONG_PTR>(m_lpszTemplateName)); }

    // Virtual operations of dialogs, in their order.
    virtual BOOL OnInitDialog();
    virtual void OnSetFont(CFont* font);
    virtual void OnOK();
    virtual void OnCancel();
    void DoDataExchange(CDataExchange* exchange) override;
    // F1 asks the dialog for help with WM_COMMANDHELP.
    BOOL PreTranslateMessage(MSG* message) override;

protected:
    LPCSTR m_lpszTemplateName = nullptr;
    UINT m_nIDHelp = 0;
    CWnd* m_pParentWnd = nullptr;

    // The dialog procedure that attaches the object on WM_INITDIALOG.
    static INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    friend class CPropertySheet;

    DECLARE_MESSAGE_MAP()
};

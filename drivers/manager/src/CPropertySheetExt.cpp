#include "mec/CPropertySheetExt.h"

#include "MECModule.h"
#include "mec/resource.h"

IMPLEMENT_DYNAMIC(CPropertyPageExt, CPropertyPage)
IMPLEMENT_DYNAMIC(CPropertySheetExt, CPropertySheet)

CPropertyPageExt::CPropertyPageExt() { CDlgCtrlUtils::Attach(this); }

CPropertyPageExt::CPropertyPageExt(UINT templateId, UINT captionId) : CPropertyPage(templateId, captionId) {
    CDlgCtrlUtils::Attach(this);
}

unsigned long CPropertyPageExt::GetPageType() { return 0xFFFFFFFFul; }

BOOL CPropertyPageExt::IsValid() { return TRUE; }

LRESULT CPropertyPageExt::OnCommandHelp(WPARAM wParam, LPARAM lParam) {
    ::SendMessage(::GetParent(m_hWnd), WM_COMMANDHELP, wParam, lParam);
    return 1;
}

CPropertySheetExt::CPropertySheetExt(UINT captionId, CWnd* parent, UINT firstPage)
    : CPropertySheet(captionId, parent, firstPage) {}

CPropertySheetExt::CPropertySheetExt(const char* caption, CWnd* parent, UINT firstPage)
    : CPropertySheet(caption, parent, firstPage) {}

// A button that does not exist, or a text that does not load, stays as it is.
BOOL CPropertySheetExt::OnInitDialog() {
    const BOOL result = CPropertySheet::OnInitDialog();
    const struct {
        int button;
        UINT text;
    } buttons[] = {{IDOK, IDS_MEC_SHEET_OK},
                   {IDCANCEL, IDS_MEC_SHEET_CANCEL},
                   {ID_APPLY_NOW, IDS_MEC_SHEET_APPLY},
                   {IDHELP, IDS_MEC_SHEET_HELP}};
    for (const auto& b : buttons) {
        const HWND button = ::GetDlgItem(m_hWnd, b.button);
        CString text;
        if (button != nullptr && mec::loadOwnString(b.text, text)) ::SetWindowText(button, text);
    }
    return result;
}

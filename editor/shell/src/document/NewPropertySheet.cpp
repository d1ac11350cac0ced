/*
 * Hosts the page for a new project and keeps the template and path that the page hands over when
 * it is left. The page is added by a separate call, and a double click in its list is turned into
 * a press of OK.
 */
#include "shell/document/NewPropertySheet.h"

#include "shell/document/NewPage.h"

IMPLEMENT_DYNAMIC(CNewPropertySheet, CPropertySheetExt)

BEGIN_MESSAGE_MAP(CNewPropertySheet, CPropertySheetExt)
    ON_MESSAGE(WM_INITMENUPOPUP, OnInitMenuPopup)
END_MESSAGE_MAP()

CNewPropertySheet::CNewPropertySheet(CPavDocManager* docManager, UINT captionId, CWnd* parent, UINT firstPage)
    : CPropertySheetExt(captionId, parent, firstPage), m_pDocManager(docManager) {}

// The sheet created the page and frees it; deleting null is harmless if none was added.
CNewPropertySheet::~CNewPropertySheet() { delete m_pProjectPage; }

void CNewPropertySheet::AddProjectPage() {
    if (m_pProjectPage != nullptr) return;
    m_pProjectPage = new CNewProjectPage(m_pDocManager, this);
    AddPage(m_pProjectPage);
}

// The sheet has no Apply button.
BOOL CNewPropertySheet::OnInitDialog() {
    const BOOL result = CPropertySheetExt::OnInitDialog();
    if (const HWND apply = ::GetDlgItem(m_hWnd, ID_APPLY_NOW)) ::ShowWindow(apply, SW_HIDE);
    return result;
}

void CNewPropertySheet::SetChoice(CDocTemplate* docTemplate, const CString& path) {
    m_pTemplate = docTemplate;
    m_strPath = path;
}

void CNewPropertySheet::FinishByDoubleClick() {
    // Set before the message, because SendMessage returns only after OK has been handled.
    m_bDoubleClickFinish = TRUE;
    SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(m_hWnd, IDOK)));
}

LRESULT CNewPropertySheet::OnInitMenuPopup(WPARAM, LPARAM) { return Default(); }

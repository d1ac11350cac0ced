#include "reportdialogs/CProjectInfoFieldsPage.h"

#include "reporteditor/resource.h"

IMPLEMENT_DYNAMIC(CProjectInfoFieldsPage, CPropertyPage)

BEGIN_MESSAGE_MAP(CProjectInfoFieldsPage, CPropertyPage)
    ON_BN_CLICKED(IDC_SELECT_ALL_FIELDS, OnSelectAll)
    ON_BN_CLICKED(IDC_DESELECT_ALL_FIELDS, OnDeselectAll)
END_MESSAGE_MAP()

CProjectInfoFieldsPage::CProjectInfoFieldsPage() : CPropertyPage(IDD_PROJECT_INFO_FIELDS) {}

BOOL CProjectInfoFieldsPage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    // A page's window is made again each time its sheet opens.
    if (m_checkList.m_hWnd != nullptr) m_checkList.Detach();
    m_checkList.ReplaceDlgItem(this, IDC_INFO_FIELD_LIST);
    if (m_pFields != nullptr) {
        for (const auto& field : *m_pFields) {
            const int index = m_checkList.AddString((CString(" ") + field->m_strName).GetString());
            m_checkList.SetCheck(index, field->m_bIncluded);
        }
    }
    m_checkList.SetCurSel(0);
    if (CWnd* close = GetDlgItem(IDOK)) close->ShowWindow(SW_HIDE);
    return TRUE;
}

void CProjectInfoFieldsPage::OnOK() {
    // Only the entries that were shown: the list and the array agree unless the
    // array changed behind the page, and then the extra fields keep their flag.
    if (m_pFields != nullptr && m_checkList.m_hWnd != nullptr) {
        const size_t shown = static_cast<size_t>(std::max(0, m_checkList.GetCount()));
        for (size_t i = 0; i < m_pFields->size() && i < shown; ++i)
            (*m_pFields)[i]->m_bIncluded = m_checkList.GetCheck(static_cast<int>(i)) != FALSE;
    }
    CPropertyPage::OnOK();
}

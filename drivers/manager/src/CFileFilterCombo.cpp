#include "mec/CFileFilterCombo.h"

#include "mec/FileListIds.h"

IMPLEMENT_DYNAMIC(CFileFilterCombo, CComboBox)

BEGIN_MESSAGE_MAP(CFileFilterCombo, CComboBox)
    ON_CONTROL_REFLECT(CBN_SELCHANGE, OnSelChange)
END_MESSAGE_MAP()

void CFileFilterCombo::OnSelChange() {
    const int selected = GetCurSel();
    NMFILTERCOMBO record{};
    record.hdr.hwndFrom = m_hWnd;
    record.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    record.hdr.code = FFCN_SELCHANGE;
    record.data = selected < 0 ? 0 : GetItemData(selected);
    Notify(&record.hdr);
}

/*
 * Offers the reports of the current command host in a list and returns the chosen one as a number
 * in m_nReport. Opening fills the list and closes the dialog again when there is nothing to
 * choose; OK reads the number back from the entry.
 */
#include "macrodlg/CMacroDlgPrintReport.h"

#include "modelservices/MacroCommandHost.h"
#include "macrodlg/resource.h"

CMacroDlgPrintReport::CMacroDlgPrintReport(CWnd* parent) : CMacroParamDlgBase(IDD_MACRO_PRINT_REPORT, parent) {}

void CMacroDlgPrintReport::DoDataExchange(CDataExchange* exchange) {
    CMacroParamDlgBase::DoDataExchange(exchange);
    DDX_Control(exchange, IDC_MACRO_REPORT_LIST, m_list);
}

BOOL CMacroDlgPrintReport::OnInitDialog() {
    CMacroParamDlgBase::OnInitDialog();
    const model::MacroCommandHost& host = model::CurrentMacroCommandHost();
    if (!host.HasReportDefinitions()) {
        EndDialog(0);
        return FALSE;
    }
    // Each entry carries its report's number, so an empty slot of the set
    // shifts neither the selection nor the choice.
    const auto reportSlots = host.ReportSlots();
    for (std::size_t slot = 0; slot < reportSlots.size(); ++slot) {
        if (!reportSlots[slot]) continue;
        const int entry = m_list.AddString(reportSlots[slot]->c_str());
        // Report numbers count from 1. With slots 0 and 2 filled, entries 0 and 1 carry the
        // numbers 1 and 3.
        m_list.SetItemData(entry, slot + 1);
    }
    if (m_list.GetCount() <= 0) {
        MessageBox(LoadText(IDS_MACRO_NO_REPORTS), nullptr, MB_OK);
        // Ending with 0 differs from IDOK, so a caller that tests for IDOK keeps its old number.
        EndDialog(0);
        return FALSE;
    }
    for (int entry = 0; entry < m_list.GetCount(); ++entry)
        if (static_cast<int>(m_list.GetItemData(entry)) == m_nReport) m_list.SetCurSel(entry);
    return TRUE;
}

void CMacroDlgPrintReport::OnOK() {
    // Without a selection the number stays.
    const int entry = m_list.GetCurSel();
    if (entry >= 0) m_nReport = static_cast<int>(m_list.GetItemData(entry));
    EndDialog(IDOK);
}

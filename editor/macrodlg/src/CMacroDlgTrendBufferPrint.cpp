/*
 * Lists the trend buffers that fit the macro's context and returns the id of the chosen one in
 * m_nBufferId. Each entry carries its buffer's id, so OK does not need the buffer list again. When
 * no buffer fits, a message appears and the dialog ends as cancelled.
 */
#include "macrodlg/CMacroDlgTrendBufferPrint.h"

#include "macrodlg/MacroEditorIds.h"
#include "model/project/ModelStrings.h"
#include "modelservices/TrendCommandHost.h"

namespace {

constexpr UINT kNoBuffersText = 10154;

}  // namespace

CMacroDlgTrendBufferPrint::CMacroDlgTrendBufferPrint(CWnd* parent)
    : CMacroParamDlgBase(IDD_TREND_BUFFER_PRINT, parent) {}

void CMacroDlgTrendBufferPrint::DoDataExchange(CDataExchange* exchange) {
    CMacroParamDlgBase::DoDataExchange(exchange);
    DDX_Control(exchange, IDC_TREND_BUFFER_LIST, m_list);
}

BOOL CMacroDlgTrendBufferPrint::OnInitDialog() {
    CMacroParamDlgBase::OnInitDialog();
    m_list.ResetContent();
    int chosen = -1;
    // With context 3, buffers of pages 0 and 3 are listed and one of page 5 is skipped. Context 0
    // filters nothing.
    for (const model::TrendBufferEntry& buffer : model::CurrentTrendCommandHost().TrendBuffers()) {
        // A macro of a page offers the project's buffers and that page's.
        if (m_nContext != 0 && buffer.page != 0 && buffer.page != m_nContext) continue;
        const int entry = m_list.AddString(buffer.name.c_str());
        m_list.SetItemData(entry, static_cast<DWORD_PTR>(buffer.id));
        if (buffer.id == m_nBufferId) chosen = entry;
    }
    if (m_list.GetCount() <= 0) {
        MessageBox(model::LoadModelString(kNoBuffersText).c_str(), nullptr, MB_OK);
        EndDialog(IDCANCEL);
        return FALSE;
    }
    // An id that is not in the list falls back to the first entry, and a plain OK then stores that
    // entry's id.
    m_list.SetCurSel(chosen >= 0 ? chosen : 0);
    return TRUE;
}

void CMacroDlgTrendBufferPrint::OnOK() {
    const int entry = m_list.GetCurSel();
    if (entry >= 0) m_nBufferId = static_cast<LONG>(m_list.GetItemData(entry));
    EndDialog(IDOK);
}
